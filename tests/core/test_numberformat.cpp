/*
 * Tests FormatFixed, which turns a double into text with a given number of decimals and a given
 * separator string, and ParseDecimal, which reads such text back into an optional double and gives
 * nullopt for any text it rejects. The round-trip test ties the two together. The label tests
 * check the fixed texts built on the formatter.
 */
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace z9k {
namespace {

TEST(NumberFormat, FixedNotation) {
    struct Case {
        double value;
        int decimals;
        const char* sep;
        const char* text;
    };
    // 1.005 is stored in binary slightly below 1.005, so "1.01" shows that rounding starts from
    // the shortest decimal form. 12345678.125 has 11 significant digits: it is cut to 10 digits,
    // 12345678.13, and padded to three decimals with a zero.
    const Case cases[] = {
        {0.0, 3, ".", "0.000"},
        {0.5341, 3, ".", "0.534"},
        {37.46, 1, ",", "37,5"},
        {0.75, 2, ",", "0,75"},
        {2.0, 3, ".", "2.000"},
        {12.4, 0, ".", "12"},
        {12.6, 0, ".", "13"},
        {-4.5, 1, ",", "-4,5"},
        // halves go away from zero on the shortest decimal form of the value
        {0.125, 2, ".", "0.13"},
        {1.005, 2, ".", "1.01"},
        {-0.125, 2, ".", "-0.13"},
        {2.5, 0, ".", "3"},
        {9.995, 2, ".", "10.00"},
        // zero never has a sign
        {-0.0, 1, ".", "0.0"},
        {-0.0004, 3, ".", "0.000"},
        // no grouping
        {1234567.891, 2, ".", "1234567.89"},
        // at most 10 significant digits, the rest shown as zeros
        {12345678.125, 3, ".", "12345678.130"},
        {9999999999.4, 1, ".", "9999999999.0"},
        // more than 10 digits before the separator: scientific
        {12345678901.0, 2, ".", "1.23456789E+10"},
        {3e12, 0, ".", "3E+12"},
        {-2.5e15, 1, ",", "-2,5E+15"},
        {9999999999.6, 0, ".", "1E+10"},
        // a multi-byte separator is taken as it is
        {1.5, 1, "\xd9\xab",
         "1\xd9\xab"
         "5"},
    };
    for (const Case& c : cases) {
        // In scientific form, trailing zeros of the mantissa are dropped: 12345678901 at 10 digits
        // is 1.234567890, shown as 1.23456789E+10. 9999999999.6 rounds to 10000000000, which has
        // 11 digits before the separator and so becomes 1E+10.
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.sep), c.text)
            << c.value << " / " << c.decimals;
    }
}

TEST(NumberFormat, NotFiniteValues) {
    // Values that are not finite give upper-case words with no decimals or separator, and only
    // negative infinity carries a sign.
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "NAN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "INF");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST(NumberFormat, Parse) {
    struct Case {
        const char* text;
        const char* sep;
        std::optional<double> value;
    };
    // Whitespace around the number is accepted, as is a missing integer or fraction part. The
    // separator must be the one given: "0.75" with "," is refused. Trailing text, an exponent with
    // no digits, an out-of-range value and a doubled sign are all refused.
    const Case cases[] = {
        {"0,75", ",", 0.75},
        {"0.75", ".", 0.75},
        {"75", ",", 75.0},
        {",5", ",", 0.5},
        {"1,", ",", 1.0},
        {" 2,5 ", ",", 2.5},
        {"-4,5", ",", -4.5},
        {"1E3", ".", 1000.0},
        {"1,5e-1", ",", 0.15},
        {"", ",", std::nullopt},
        {",", ",", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"0.75", ",", std::nullopt},
        {"abc", ".", std::nullopt},
        {"1.5x", ".", std::nullopt},
        {"1e", ".", std::nullopt},
        {"1e999", ".", std::nullopt},
        {"--1", ".", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text, c.sep), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberFormat, FormatThenParseGivesTheShownValue) {
    // 1.005 and 99999.999 round at the second decimal, the second one up to 100000,00. The test
    // checks that formatting the parsed text gives the same text again, not that the parsed value
    // equals v.
    for (double v : {0.05, 0.75, 1.005, 123.456, 99999.999}) {
        const auto shown = FormatFixed(v, 2, ",");
        const auto back = ParseDecimal(shown, ",");
        ASSERT_TRUE(back.has_value()) << shown;
        EXPECT_EQ(FormatFixed(*back, 2, ","), shown);
    }
}

TEST(NumberFormat, LabelTexts) {
    // Gain texts show one decimal. The length label rounds to whole metres, as 12.4 and 12.6 show.
    EXPECT_EQ(GainText(-4.5, ","), "a(audio) = -4,5 dB");
    EXPECT_EQ(GainValueText(0.0, "."), "0.0 dB");
    EXPECT_EQ(LengthLabelText(12.4), "12 m");
    EXPECT_EQ(LengthLabelText(12.6), "13 m");
    EXPECT_EQ(LengthLabelText(0.0), "0 m");
}

} // namespace
} // namespace z9k
