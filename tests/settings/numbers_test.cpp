// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kerfplanner developers
#include "numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kerf {
namespace {

// One row of the parse_decimal table: the input text and the expected double, with an empty
// optional meaning the text must be refused.
struct DecimalCase {
    std::string text;
    std::optional<double> value;  // nothing: the text is refused
};

// gtest finds this overload by argument-dependent lookup and names each parameterised case by its
// quoted text, so a failure shows which input broke.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DecimalTexts : public testing::TestWithParam<DecimalCase> {};

// The ASSERT stops before *got is read when acceptance differs, so an empty result is never
// dereferenced. EXPECT_EQ compares doubles exactly, so an accepted text must give the nearest
// double: "0.1" must equal the literal 0.1, and the long text of pi must equal the double literal
// that follows it.
TEST_P(DecimalTexts, ConvertExactlyTheGrammar) {
    const auto& c = GetParam();
    const auto got = parse_decimal(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "text \"" << c.text << '"';
    if (c.value) {
        EXPECT_EQ(*got, *c.value) << "text \"" << c.text << '"';
    }
}

// Used as expected results for the extreme texts; kTrueMin is the smallest positive subnormal
// double.
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTrueMin = std::numeric_limits<double>::denorm_min();

// The accepted texts trace the grammar. Space characters may surround the number. One optional
// sign is allowed, followed by digits with an optional point, where either side of the point may
// be empty but not both. An optional e or E exponent with its own sign may follow. Values below
// the smallest subnormal become zero, even with exponents too long for any integer type, as long
// as the result stays in range.
INSTANTIATE_TEST_SUITE_P(
    Accepted, DecimalTexts,
    testing::Values(DecimalCase{"0", 0.0}, DecimalCase{"3.2", 3.2}, DecimalCase{"3.20", 3.2},
                    DecimalCase{" 3.2 ", 3.2}, DecimalCase{"   3.2", 3.2},
                    DecimalCase{"3.2   ", 3.2}, DecimalCase{"+1.5", 1.5}, DecimalCase{"-2", -2.0},
                    DecimalCase{" -0.25 ", -0.25}, DecimalCase{"1e3", 1000.0},
                    DecimalCase{"1E3", 1000.0}, DecimalCase{"1e+3", 1000.0},
                    DecimalCase{"2.5e-3", 0.0025}, DecimalCase{".5", 0.5}, DecimalCase{"5.", 5.0},
                    DecimalCase{"1.e2", 100.0}, DecimalCase{"-.5E1", -5.0}, DecimalCase{"007", 7.0},
                    DecimalCase{"0.1", 0.1},
                    DecimalCase{"3.14159265358979323846264338327950288", 3.141592653589793},
                    DecimalCase{"1.7976931348623157e308", kMax},
                    DecimalCase{"-1.7976931348623157e308", -kMax},
                    DecimalCase{"4.9406564584124654e-324", kTrueMin},
                    // Too small to tell from zero: zero, the nearest double.
                    DecimalCase{"1e-400", 0.0}, DecimalCase{"-1e-99999999999999999999", 0.0},
                    DecimalCase{"0.000001e-320", 0.0}, DecimalCase{"0e99999999999999999999", 0.0},
                    DecimalCase{"000000000000000000000000000001e-3", 0.001}));

// Tabs and newlines count as foreign characters, not spaces. Overflow is refused even when the
// digits look small: "0.0000001e316" is 1e309. The NUL case is built with an explicit length of 3,
// so the string keeps the NUL instead of ending at it, and it must not read as "3".
INSTANTIATE_TEST_SUITE_P(
    Refused, DecimalTexts,
    testing::Values(DecimalCase{"", {}}, DecimalCase{" ", {}}, DecimalCase{"3,2", {}},
                    DecimalCase{"1,000.5", {}}, DecimalCase{"1.2.3", {}}, DecimalCase{".", {}},
                    DecimalCase{"-.", {}}, DecimalCase{"e5", {}}, DecimalCase{".e5", {}},
                    DecimalCase{"1e", {}}, DecimalCase{"1e+", {}}, DecimalCase{"1e5.5", {}},
                    DecimalCase{"1e3e3", {}}, DecimalCase{"inf", {}}, DecimalCase{"-inf", {}},
                    DecimalCase{"infinity", {}}, DecimalCase{"nan", {}}, DecimalCase{"NaN", {}},
                    DecimalCase{"0x10", {}}, DecimalCase{"0x1p3", {}}, DecimalCase{"$10", {}},
                    DecimalCase{"1e309", {}}, DecimalCase{"-1e309", {}}, DecimalCase{"1.8e308", {}},
                    DecimalCase{"1e99999999999999999999", {}}, DecimalCase{"0.0000001e316", {}},
                    DecimalCase{"- 1", {}}, DecimalCase{"+-1", {}}, DecimalCase{"--1", {}},
                    DecimalCase{"1 2", {}}, DecimalCase{"1-", {}}, DecimalCase{"\t3.2", {}},
                    DecimalCase{"3.2\t", {}}, DecimalCase{"3.2\n", {}}, DecimalCase{"3.2x", {}},
                    DecimalCase{"1_000", {}}, DecimalCase{"3.2 mm", {}},
                    DecimalCase{"\xEF\xBC\x91", {}},
                    DecimalCase{std::string("3\0"
                                            "2",
                                            3),
                                {}}));

// EXPECT_EQ cannot tell -0.0 from 0.0 because they compare equal, so the sign is checked on its
// own with signbit.
TEST(DecimalText, MinusZeroKeepsItsSign) {
    const auto value = parse_decimal(" -0 ");
    ASSERT_TRUE(value);
    EXPECT_TRUE(std::signbit(*value));
}

// One row of the parse_whole table, shaped like DecimalCase but with a 32-bit signed result.
struct WholeCase {
    std::string text;
    std::optional<std::int32_t> value;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WholeTexts : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeTexts, ConvertExactlyTheGrammar) {
    const auto& c = GetParam();
    const auto got = parse_whole(c.text);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << "text \"" << c.text << '"';
    if (c.value) {
        EXPECT_EQ(*got, *c.value) << "text \"" << c.text << '"';
    }
}

// The ends of the int32_t range, used as expected values for the boundary texts.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Leading spaces are accepted, but "5000 " is refused further down, so only leading spaces pass.
// Hexadecimal is marked by $, x, X, 0x or 0X, and its digits may be in either case. The sign comes
// before the prefix. "-$80000000" reaches kIntMin while "$80000000" alone is refused, so the range
// is checked after the sign is applied.
INSTANTIATE_TEST_SUITE_P(
    Accepted, WholeTexts,
    testing::Values(WholeCase{"0", 0}, WholeCase{"5000", 5000}, WholeCase{" 5000", 5000},
                    WholeCase{"   5000", 5000}, WholeCase{"+5", 5}, WholeCase{"-3", -3},
                    WholeCase{"050", 50}, WholeCase{"000000000000000000000012", 12},
                    WholeCase{"2147483647", kIntMax}, WholeCase{"-2147483648", kIntMin},
                    WholeCase{"$10", 16}, WholeCase{"x10", 16}, WholeCase{"X10", 16},
                    WholeCase{"0x10", 16}, WholeCase{"0X10", 16}, WholeCase{"$ff", 255},
                    WholeCase{"0xFf", 255}, WholeCase{"$7FFFFFFF", kIntMax},
                    // The sign applies to the hexadecimal form as to the decimal one.
                    WholeCase{"-$10", -16}, WholeCase{"+0x1f", 31}, WholeCase{" -x10", -16},
                    WholeCase{"-$80000000", kIntMin}, WholeCase{"$0000000000000010", 16}));

// A prefix with no digits is refused, as are a sign after the prefix, spaces inside the number,
// other bases or suffixes, and any fraction or exponent.
INSTANTIATE_TEST_SUITE_P(
    Refused, WholeTexts,
    testing::Values(WholeCase{"", {}}, WholeCase{" ", {}}, WholeCase{"5000 ", {}},
                    WholeCase{"50.5", {}}, WholeCase{"50.", {}}, WholeCase{"1e3", {}},
                    WholeCase{"2147483648", {}}, WholeCase{"-2147483649", {}},
                    WholeCase{"99999999999999999999", {}},
                    // Above the signed range in hex too: $FFFFFFFF is 4294967295, not -1.
                    WholeCase{"$80000000", {}}, WholeCase{"$FFFFFFFF", {}},
                    WholeCase{"-$80000001", {}}, WholeCase{"0x100000000", {}}, WholeCase{"$", {}},
                    WholeCase{"x", {}}, WholeCase{"0x", {}}, WholeCase{"-", {}}, WholeCase{"+", {}},
                    WholeCase{"two", {}}, WholeCase{"0x1G", {}}, WholeCase{"$-10", {}},
                    WholeCase{"- 5", {}}, WholeCase{"--5", {}}, WholeCase{"5-", {}},
                    WholeCase{"0x 10", {}}, WholeCase{"$ 10", {}}, WholeCase{"\t5", {}},
                    WholeCase{"5\n", {}}, WholeCase{"1,000", {}}, WholeCase{"0b101", {}},
                    WholeCase{"10h", {}}, WholeCase{"\xEF\xBC\x91", {}},
                    WholeCase{std::string("5\0"
                                          "0",
                                          3),
                              {}}));

// "%f" of the program's messages, which the old program printed with printf: every
// value must come out exactly as printf("%.2f") gives it, ties and all.
TEST(FormatFixed2, MatchesPrintf) {
    // The list includes exact binary ties such as 0.125 and 0.375, and near-ties such as 0.005 and
    // 1.005 whose doubles lie just off the half. format_fixed2 must therefore round the exact
    // binary value as printf does, not the decimal text. -0.0 checks that the sign is kept.
    std::vector<double> values = {0.0,   -0.0,   2.5,    6.8 / 3, 0.125, 0.375,      0.005,
                                  1.005, -1.005, -0.001, 1e6,     1e300, -123456.785};
    // Every thousandth from -3 to 3 adds 6001 values. These cover each third-decimal ending and
    // the small negatives, such as -0.001, that round to zero while keeping their sign.
    for (int k = -3000; k <= 3000; ++k) values.push_back(k / 1000.0);
    // A fixed seed makes reruns draw the same 2000 values, so a failure can be repeated.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int k = 0; k < 2000; ++k) values.push_back(any(random));
    for (const double v : values) {
        // 1e300 prints with 301 integer digits plus ".00", so the buffer must be far longer than
        // usual.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.2f", v);
        EXPECT_EQ(format_fixed2(v), expected) << "value " << v;
    }
    // This pins one result to literal text, not only to whatever printf gives.
    EXPECT_EQ(format_fixed2(6.8 / 3), "2.27");
}

// "%.15g" keeps 15 significant digits, drops trailing zeros and switches to exponent form when the
// exponent is below -4 or at least 15. For example, 1e15 gives "1e+15" and 1e-5 gives "1e-05". The
// widened 1.1f shows its float error at 15 digits.
TEST(FormatGeneral, MatchesPrintfAndReadsBack) {
    EXPECT_EQ(format_general(0), "0");
    EXPECT_EQ(format_general(2.5), "2.5");
    EXPECT_EQ(format_general(static_cast<double>(1.1f)), "1.10000002384186");
    std::vector<double> values = {1.0, 1e20, 1e-5, 123456789012345678.0, 1e15, 1e16, -7.25};
    // The values 1.00 through 2.00 in hundredths, most of which are not exact in binary.
    for (int k = 0; k <= 100; ++k) values.push_back(1.0 + k / 100.0);
    for (const double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", v);
        EXPECT_EQ(format_general(v), expected) << "value " << v;
    }
}

// What is written must read: the largest doubles, whose 15 digits would round beyond the
// double range, are written in full; their neighbours keep the 15-digit form.
TEST(FormatGeneral, LargestDoublesReadBack) {
    // Both max and its lower neighbour round at 15 digits to 1.79769313486232e+308. That is above
    // max, so parse_decimal would refuse it as it refuses "1.8e308", and both must therefore be
    // written with 17 digits. 1.79769313486231e308 lies below max and keeps its 15 digits.
    const double max = std::numeric_limits<double>::max();
    const struct {
        double value;
        const char* text;
    } cases[] = {{max, "1.7976931348623157e+308"},
                 {-max, "-1.7976931348623157e+308"},
                 {std::nextafter(max, 0.0), "1.7976931348623155e+308"},
                 {1.79769313486231e308, "1.79769313486231e+308"},
                 {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
                 {std::numeric_limits<double>::lowest(), "-1.7976931348623157e+308"}};
    for (const auto& c : cases) {
        EXPECT_EQ(format_general(c.value), c.text);
        // The optional compares equal to the double only when it holds a value equal to it.
        EXPECT_EQ(parse_decimal(format_general(c.value)), c.value) << c.text;
    }
}

// The viewing scale is a single-precision value stored through a double: every slider
// position must read back as the same float.
TEST(FormatGeneral, ScaleValuesSurviveTheFile) {
    // These are 1001 float scales from 1.0 to 2.0. Since 15 digits are more than a float needs,
    // widening, formatting, parsing and narrowing must give back the identical float.
    for (int k = 0; k <= 1000; ++k) {
        const float scale = 1.0f + static_cast<float>(k) / 1000.0f;
        const auto back = parse_decimal(format_general(static_cast<double>(scale)));
        ASSERT_TRUE(back) << format_general(scale);
        EXPECT_EQ(static_cast<float>(*back), scale);
    }
}

}  // namespace
}  // namespace kerf

// ---- Lengths in millimetres and inches --------------------------------------------------

namespace kerf {
namespace {

struct LengthCase {
    std::string text;
    std::optional<double> mm;    // the value in millimetre mode; nothing: refused
    std::optional<double> inch;  // the value in inch mode; nothing: refused
};

// Decimals read the same in both units, while fractions and mixed numbers are accepted only in
// inches. The whole part is separated by spaces or one hyphen, and the sign goes only at the
// front. Numerator and denominator must be whole numbers, and a zero denominator is refused.
const LengthCase kLengthCases[] = {
    // Decimals: the same in both units.
    {"0.125", 0.125, 0.125},
    {" 3.2 ", 3.2, 3.2},
    {"-2", -2.0, -2.0},
    {"1e-1", 0.1, 0.1},
    // Fractions and mixed numbers: inches only.
    {"1/8", {}, 0.125},
    {" 1/8 ", {}, 0.125},
    {"-1/8", {}, -0.125},
    {"+3/16", {}, 0.1875},
    {"1 3/8", {}, 1.375},
    {"1   3/8", {}, 1.375},
    {"1-3/8", {}, 1.375},
    {"-1 3/8", {}, -1.375},
    {"-1-3/8", {}, -1.375},
    {"2 1/2", {}, 2.5},
    {"007/8", {}, 0.875},
    // Refused in both.
    {"1/0", {}, {}},
    {"1 3/0", {}, {}},
    {"1/", {}, {}},
    {"/8", {}, {}},
    {"1//8", {}, {}},
    {"1/8/2", {}, {}},
    {"1.5/2", {}, {}},
    {"1/2.5", {}, {}},
    {"1.5 1/2", {}, {}},
    {"1 -3/8", {}, {}},
    {"1--3/8", {}, {}},
    {"1 - 3/8", {}, {}},
    {"1 3", {}, {}},
    {"1,5", {}, {}},
    {"1 3/8 x", {}, {}},
    {"-", {}, {}},
    {"", {}, {}},
    {"1e400/2", {}, {}},
};

// Shared by two tests, so the same table runs in the default and in a comma locale. The ASSERTs
// leave only this helper, ending the loop at the first wrong acceptance.
void expect_lengths() {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE('"' + c.text + '"');
        const auto mm = parse_length(c.text, LengthUnit::mm);
        const auto inch = parse_length(c.text, LengthUnit::inch);
        ASSERT_EQ(mm.has_value(), c.mm.has_value());
        ASSERT_EQ(inch.has_value(), c.inch.has_value());
        if (c.mm) {
            EXPECT_EQ(*mm, *c.mm);
        }
        if (c.inch) {
            EXPECT_EQ(*inch, *c.inch);
        }
        // Millimetres take exactly the decimal grammar.
        EXPECT_EQ(mm, parse_decimal(c.text));
    }
}

TEST(LengthText, MillimetresAndInchesByTable) { expect_lengths(); }

TEST(LengthText, TheRegionalSettingsChangeNothing) {
    // The name is copied into a std::string because the next setlocale call may overwrite the
    // returned buffer. A failed setlocale leaves the locale unchanged, so the skip needs no
    // restore.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    expect_lengths();
    EXPECT_EQ(format_length(3.2, LengthUnit::mm), "3.2");
    EXPECT_EQ(format_length(0.1, LengthUnit::inch), "0.1");
    std::setlocale(LC_ALL, before.c_str());
}

// Millimetres show at most four decimals with trailing zeros dropped: 10/3 gives "3.3333". Inches
// show a fraction when the value is one, even one that is only nearly exact, such as 3.175/25.4.
// Otherwise they show six decimals.
TEST(LengthText, FormattedLengthsReadBackInTheirUnit) {
    struct Case {
        double value;
        LengthUnit unit;
        const char* text;
    };
    const Case cases[] = {
        {3.2, LengthUnit::mm, "3.2"},
        {3.175, LengthUnit::mm, "3.175"},
        {10.0 / 3, LengthUnit::mm, "3.3333"},
        {0, LengthUnit::mm, "0"},
        {0.125, LengthUnit::inch, "1/8"},
        {1.375, LengthUnit::inch, "1 3/8"},
        {-0.375, LengthUnit::inch, "-3/8"},
        {2, LengthUnit::inch, "2"},
        {3.2 / 25.4, LengthUnit::inch, "0.125984"},
        {3.175 / 25.4, LengthUnit::inch, "1/8"},  // a typed 1/8 in, converted there and back
        {0, LengthUnit::inch, "0"},
    };
    for (const Case& c : cases) {
        const std::string text = format_length(c.value, c.unit);
        EXPECT_EQ(text, c.text);
        const auto back = parse_length(text, c.unit);
        ASSERT_TRUE(back.has_value()) << text;
        // Each tolerance is half a unit of the last digit shown in that unit.
        EXPECT_NEAR(*back, c.value, c.unit == LengthUnit::mm ? 5e-5 : 5e-7) << text;
    }
    // Millimetres to inches and back keep what was typed.
    for (const char* typed : {"3.2", "10", "0.5", "12.7", "25"}) {
        const double mm = *parse_decimal(typed);
        const double inch = *parse_length(format_length(from_mm(mm, LengthUnit::inch), LengthUnit::inch),
                                          LengthUnit::inch);
        EXPECT_EQ(format_length(to_mm(inch, LengthUnit::inch), LengthUnit::mm), typed);
    }
}

// An entry field's comma is its decimal mark ("3,2" is 3.2), in millimetres and inches;
// it never joins a whole number and a fraction or separates thousands.
TEST(LengthText, ACommaIsTheDecimalMarkOfAField) {
    struct Case {
        const char* typed;
        LengthUnit unit;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"3,2", LengthUnit::mm, 3.2},     {" -0,5 ", LengthUnit::mm, -0.5},
        {",5", LengthUnit::mm, 0.5},      {"1,5e1", LengthUnit::mm, 15},
        {"0,125", LengthUnit::inch, 0.125}, {"1 3/8", LengthUnit::inch, 1.375},
        {"1 3,5", LengthUnit::inch, {}},  {"1 3,5", LengthUnit::mm, {}},
        {"1,000.5", LengthUnit::mm, {}},  {"1.000,5", LengthUnit::mm, {}},
        {"1,000,5", LengthUnit::mm, {}},  {"3,", LengthUnit::mm, 3},
        {",", LengthUnit::mm, {}},        {"1,3/8", LengthUnit::inch, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The comma text passes through decimal_point_text before parse_length. Only a single
        // comma as the decimal mark is read. Thousands separators, a second mark, or a comma next
        // to a fraction are refused.
        const auto value = parse_length(decimal_point_text(c.typed), c.unit);
        EXPECT_EQ(value.has_value(), c.value.has_value());
        if (value && c.value) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, unlike the exact comparisons
            // above.
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
    // What the settings file keeps: the point.
    EXPECT_EQ(decimal_point_text("3,2"), "3.2");
    EXPECT_EQ(decimal_point_text("1/8"), "1/8");
}

// Only the exact short names are accepted, and unit_name returns those same names, so a name
// written from a unit reads back as that unit.
TEST(LengthText, UnitNames) {
    EXPECT_EQ(parse_unit("mm"), LengthUnit::mm);
    EXPECT_EQ(parse_unit("in"), LengthUnit::inch);
    EXPECT_FALSE(parse_unit("inch").has_value());
    EXPECT_FALSE(parse_unit("").has_value());
    EXPECT_STREQ(unit_name(LengthUnit::inch), "in");
    EXPECT_STREQ(unit_name(LengthUnit::mm), "mm");
}

}  // namespace
}  // namespace kerf
