// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#pragma once
// The number rules of every entry field, the settings file and the command-line tool.
// A text that passes a check here converts to the same value wherever it is used.
// "." is the decimal separator whatever the locale; entry fields also take a comma
// (decimal_point_text).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kerf {

// Decimal: optional spaces, optional "+"/"-", digits with at most one "." (at least one
// digit), optional exponent "E"/"e" with optional sign and digits, optional spaces.
// Nothing else: no ",", no "inf"/"nan", no hex floats, no value outside the double range.
std::optional<double> parse_decimal(std::string_view text);

// An entry field's decimal with a comma as its decimal mark, in any language: the fields
// have no thousands separators, so one comma in a text without a point is the decimal
// mark ("3,2" is 3.2). Returns the text with that comma as a point, for the parsers and
// the settings file (which keeps the point); any other text unchanged.
std::string decimal_point_text(std::string_view text);

// Whole number: optional leading spaces, optional sign, decimal digits, nothing after
// them (a trailing space fails); or a hexadecimal number after "$", "x", "X", "0x", "0X".
// The value must lie in the signed 32-bit range.
std::optional<std::int32_t> parse_whole(std::string_view text);

// "%f" of the program's messages: fixed notation, exactly two decimals, "." (6.8/3 -> "2.27").
std::string format_fixed2(double value);

// The "scale" value of the settings file: shortest general form, up to 15 significant
// digits, "." (0 -> "0", 2.5 -> "2.5"). A finite value always reads back with
// parse_decimal: the few next to the largest double, whose 15 digits would round beyond
// it, are written with all the digits they need (1.7976931348623157e+308).
std::string format_general(double value);

// ---- Lengths in millimetres or inches -----------------------------------------------

enum class LengthUnit { mm, inch };

inline constexpr double kMmPerInch = 25.4;

// "mm" or "in": the unit's short name, as labels, the settings file and the tool write it.
const char* unit_name(LengthUnit unit);
// The unit of a short name ("mm", "in"), or nothing for any other text.
std::optional<LengthUnit> parse_unit(std::string_view text);

// A length as typed, in the unit (not converted). Millimetres take exactly parse_decimal's
// grammar. Inches also take fractions: optional spaces and sign, then a decimal, a
// fraction "3/8", or a whole number and a fraction joined by spaces or one "-" ("1 3/8",
// "1-3/8"), then optional spaces. Numerator, denominator and whole part are digits only;
// a zero denominator is refused.
std::optional<double> parse_length(std::string_view text, LengthUnit unit);

// value (in unit) in millimetres, and back.
double to_mm(double value, LengthUnit unit);
double from_mm(double mm, LengthUnit unit);

// A length for an entry field after the unit changed: millimetres with up to four
// decimals, inches with up to six; trailing zeros dropped ("3.2", "0.125984"). Inches that
// are a whole number of 64ths (within a millionth) are written as a fraction ("1/8",
// "1 3/8"). The text reads back with parse_length.
std::string format_length(double value, LengthUnit unit);

}  // namespace kerf
