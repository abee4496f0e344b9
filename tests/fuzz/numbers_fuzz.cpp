// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
// Any text in an entry field: what the number rules accept, the program writes in a form
// they accept again, as the same number.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_file.h"
#include "settings/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kerf::fuzz::property_failed;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto value = kerf::parse_decimal(text)) {
        if (!std::isfinite(*value)) property_failed("parse_decimal gave a value that is not finite");
        // The settings file's form reads back, and is a fixed point after one round.
        const std::string written = kerf::format_general(*value);
        const auto back = kerf::parse_decimal(written);
        if (!back) property_failed("format_general wrote what parse_decimal refuses");
        if (kerf::format_general(*back) != written) property_failed("format_general not stable");
        if (std::fabs(*back - *value) > std::fabs(*value) * 1e-14) {
            property_failed("format_general moved the value by more than its 15 digits");
        }
        // The two-decimal form of the messages: finite text, never empty.
        if (kerf::format_fixed2(*value).empty()) property_failed("format_fixed2 empty");
    }
    if (const auto whole = kerf::parse_whole(text)) {
        const auto back = kerf::parse_whole(std::to_string(*whole));
        if (!back || *back != *whole) property_failed("parse_whole round trip");
        const auto as_decimal = kerf::parse_decimal(std::to_string(*whole));
        if (!as_decimal || *as_decimal != double(*whole)) property_failed("whole as decimal");
    }
    return 0;
}
