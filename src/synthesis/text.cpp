// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "text.h"

namespace kerf {

// Only a single digit counts, so "%10" is %1 followed by "0". Each replaced placeholder skips both
// of its bytes. "%0", "%%", a trailing "%" and a placeholder past the last value are copied
// unchanged; "%1: %2" with {"a"} gives "a: %2".
std::string fill_in(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = std::size_t(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += args[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A null pattern is filled in as an empty one.
std::string Text::english() const { return fill_in(pattern ? pattern : "", args); }

}  // namespace kerf
