// The one formatter of the check's figures: amperes, volts, the limits and their words,
// with a point and with a comma, as the window, the details, the report and z9k-check use
// them.
#include "model/CheckRules.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace z9k {
namespace {

TEST(ResultFormat, FiguresWithTheirUnits) {
    struct Case {
        std::string got;
        const char* text;
    };
    const Case cases[] = {
        {AmpsText(0.5341, kImaxDecimals, "."), "0.534 A"},
        {AmpsText(1.4859, kImaxDecimals, ","), "1,486 A"},
        {AmpsText(4.25, kExactDecimals), "4.250 A"},
        {VoltsText(37.46, kVoltageLabelDecimals, ","), "37,5 V"},
        {VoltsText(31.9166, kExactDecimals, "."), "31.917 V"},
        {VoltsText(-0.0004, kExactDecimals, ","), "0,000 V"},
        {VoltsText(-2.5, kVoltageLabelDecimals, "."), "-2.5 V"},
        // a separator of more than one byte (U+066B, the Arabic decimal separator)
        {VoltsText(32.25, 2, "\u066b"), "32\u066b25 V"},
        {AmpsText(std::numeric_limits<double>::quiet_NaN(), 3), "NAN A"},
        // the labels are built from the same figures
        {ImaxText(4.0, ","), "I(max) = 4,000 A"},
        {UinText(31.96, "."), "U(in,min) = 32.0 V"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.text);
    }
}

TEST(ResultFormat, LimitsAndTheirWords) {
    struct Case {
        std::string got;
        const char* text;
    };
    const Case cases[] = {
        {MaxCurrentText(), "4.0 A"},
        {MaxCurrentText(","), "4,0 A"},
        {MinVoltageText(), "32.0 V"},
        {MinVoltageText(","), "32,0 V"},
        {CurrentLimitWords(true), "at most 4.0 A"},
        {CurrentLimitWords(false, ","), "above 4,0 A"},
        {CurrentLimitWords(true, ",", CurrentWording::Within), "within 4,0 A"},
        {CurrentLimitWords(false, ".", CurrentWording::Within), "above 4.0 A"},
        {VoltageLimitWords(true, "."), "at least 32.0 V"},
        {VoltageLimitWords(false, ","), "below 32,0 V"},
        {std::string(VerdictText(Verdict::WithinLimit)), "within limit"},
        {std::string(VerdictText(Verdict::OutOfLimit)), "out of limit"},
        {std::string(VerdictText(Verdict::NoPath)), "no path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.text);
    }
}

// The words of a margin follow its sign, which is the verdict's, also where the figure
// rounds to 0.000 V.
TEST(ResultFormat, MarginInWords) {
    const double justBelow = std::nextafter(32.0, 0.0);
    struct Case {
        double volts;
        const char* sep;
        const char* text;
    };
    const Case cases[] = {
        {31.917, ".", "0.083 V below 32.0 V"}, {33.25, ",", "1,250 V above 32,0 V"},
        {32.0, ".", "0.000 V above 32.0 V"},   {justBelow, ",", "0,000 V below 32,0 V"},
        {0.0, ".", "32.000 V below 32.0 V"},   {40.0, ".", "8.000 V above 32.0 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volts);
        EXPECT_EQ(MarginText(c.volts, c.sep), c.text);
        const bool above = std::string(c.text).find(" above ") != std::string::npos;
        EXPECT_EQ(above, VoltageWithinLimit(c.volts));
    }
}

// The words of a limit say the verdict at the limit itself: 4.0 A and 32.0 V are kept.
TEST(ResultFormat, WordsAtTheLimits) {
    EXPECT_EQ(CurrentLimitWords(CurrentWithinLimit(4.0)), "at most 4.0 A");
    EXPECT_EQ(CurrentLimitWords(CurrentWithinLimit(std::nextafter(4.0, 5.0))), "above 4.0 A");
    EXPECT_EQ(VoltageLimitWords(VoltageWithinLimit(32.0)), "at least 32.0 V");
    EXPECT_EQ(VoltageLimitWords(VoltageWithinLimit(std::nextafter(32.0, 0.0))), "below 32.0 V");
}

} // namespace
} // namespace z9k
