// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// A text for the operator (a rejected job, a chart title, a motion setting at fault, a move
// that failed) as an English pattern and the values that go into it. The standard C++ parts
// speak English (the tool prints english()); the window shows the same text in the
// operator's language by translating the pattern and filling in the same values
// (kerf::translated, src/job).

#include <string>
#include <string_view>
#include <vector>

namespace kerf {

struct Text {
    // English, with %1 .. %9 where the values go; one of the patterns marked with
    // QT_TRANSLATE_NOOP("kerf::Text", ...), or empty.
    const char* pattern = "";
    // The values, written out as the English text shows them (numbers with their decimals).
    std::vector<std::string> args;

    std::string english() const;
    bool empty() const { return !pattern || !*pattern; }
};

// The translation context of every Text's pattern.
inline constexpr char kTextContext[] = "kerf::Text";

// pattern with each %1 .. %9 replaced by its value, in one pass: a value that holds "%2"
// stays as it is. A placeholder without a value stays too.
std::string fill_in(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace kerf
