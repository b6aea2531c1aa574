/*
 * Tests the number text helpers. FormatDouble must write printf-style formats as C99 specifies,
 * and ParseNumber must accept a number only when it fills the whole text. DecimalText must write
 * unsigned 32-bit values as wide digits, and the two double functions must round-trip at 17
 * significant digits. Each test walks a table of cases and streams the failing input into the
 * message.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lirvo {
namespace {

// As C99's printf writes them, whatever library does the writing.
TEST(NumberTextTest, FormatsAsC99PrintfDoes) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%g", 0.5, "0.5"},
        {"%g", 1e20, "1e+20"},            // two exponent digits, not three
        {"%g", 1e-5, "1e-05"},
        {"%g", -2.5e-100, "-2.5e-100"},   // three when there are three
        {"%g", 1e300, "1e+300"},
        {"%g", 123456789.0, "1.23457e+08"},
        {"%.13g", 1.0 / 3.0, "0.3333333333333"},
        {"%.13g", 2.0, "2"},
        {"%.6g", 100000.0, "100000"},
        {"%.6g", 1000000.0, "1e+06"},
        {"%.3f", 2.5, "2.500"},
        {"%.3f", 1234.56789, "1234.568"},
        {"%.3f", -0.0004, "-0.000"},
        {"%g", kInfinity, "inf"},
        {"%g", -kInfinity, "-inf"},
        {"%.3f", std::nan(""), "nan"},
    };
    // Streaming the format and value into the failure message names the row that broke, since the
    // table has no labels.
    for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.format, c.value), c.expected) << c.format << " " << c.value;
}

// Leading spaces are accepted, as in "  7", but trailing ones are not, as in "1.5 ". A bare dot, a
// missing exponent, a doubled sign, hexadecimal and a decimal comma all give nullopt, as do empty
// or blank texts.
TEST(NumberTextTest, ReadsAWholeNumberOrNothing) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"1.5", 1.5},         {"-3e2", -300.0},  {"+.5", 0.5},        {"5.", 5.0},
        {"  7", 7.0},         {"1E-3", 0.001},   {"0.1", 0.1},        {"1e+20", 1e20},
        {"", std::nullopt},   {"  ", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt},
        {"1.5 ", std::nullopt}, {".", std::nullopt}, {"e5", std::nullopt}, {"1e", std::nullopt},
        {"1e+", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << '"' << c.text << '"';

    // Infinity and NaN are read in more than one capitalisation and with a sign; NaN is checked
    // with isnan because NaN never compares equal, not even to itself.
    EXPECT_EQ(ParseNumber("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseNumber("-Infinity"), -std::numeric_limits<double>::infinity());
    const std::optional<double> notANumber = ParseNumber("NaN");
    ASSERT_TRUE(notANumber.has_value());
    EXPECT_TRUE(std::isnan(*notANumber));
}

// 2147483648 is one above the largest signed 32-bit value and 4294967295 is the largest unsigned
// one, so a signed conversion on the way would show as a minus sign or wrong digits.
TEST(NumberTextTest, WholeNumbersInWideDigits) {
    const struct {
        std::uint32_t value;
        const wchar_t* expected;
    } cases[] = {
        {0, L"0"}, {7, L"7"}, {10, L"10"}, {2147483648u, L"2147483648"}, {4294967295u, L"4294967295"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.expected) << c.value;
}

// What FormatDouble writes, ParseNumber reads back to the same double.
TEST(NumberTextTest, SeventeenDigitsReadBackExactly) {
    // Seventeen significant digits are enough to tell any two doubles apart. The list therefore
    // covers repeating fractions, a very small value, the largest finite double, the smallest
    // subnormal and a negative value.
    for (const double value : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 1.7976931348623157e308, 4.9e-324, -123.456})
        EXPECT_EQ(ParseNumber(FormatDouble("%.17g", value)), value) << FormatDouble("%.17g", value);
}

}  // namespace
}  // namespace lirvo
