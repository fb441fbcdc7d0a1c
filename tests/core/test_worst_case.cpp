// The worst-case verdict of the main window's status line: the broken limit and where it
// is, or the reserve left, under the project's conditions.
#include "model/CableCatalog.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "plan/WorstCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace z9k {
namespace {

TEST(WorstCase, NamesTheBrokenLimitAndWhereItIs) {
    struct Case {
        const char* name;
        Z9KModel model;
        const char* expected;
    };
    // The branch example: slot 3, 300 m away, gets 26.374 V at the exact point.
    const Z9KModel branch = ExampleBranchNetwork();
    Z9KModel heavy;
    heavy.cell(0, 0).laenge = 10.0;
    PlaceTestSpeaker(heavy, 0, 170.0); // about 4.3 A from 40 V
    Z9KModel far;
    far.cell(0, 0).laenge = 5000.0;
    PlaceTestSpeaker(far, 0, 20.0);
    Z9KModel cut;
    cut.cell(0, 0).laenge = 10.0;
    PlaceTestSpeaker(cut, 0, 5.0);
    PlaceTestSpeaker(cut, 1, 5.0); // row 2 has no line to the trunk
    Z9KModel unusable = ExampleBranchNetwork();
    unusable.WorstCase = Conditions{70.0, 20.0}; // as only a file can hold it
    const Case cases[] = {
        {"voltage", branch,
         "Worst case (40.0 V, 20 \u00b0C): out of limits: U(in,min) 26.37 V at slot 3"},
        {"current", heavy, "Worst case (40.0 V, 20 \u00b0C): out of limits: I(max) "},
        {"collapse", far,
         "Worst case (40.0 V, 20 \u00b0C): out of limits: no operating point, the load is more "
         "than the line can carry"},
        {"no path", cut,
         "Worst case (40.0 V, 20 \u00b0C): out of limits: slot 2 has no path to the CCU"},
        {"conditions", unusable,
         "Worst case (70.0 V, 20 \u00b0C): no figures: The worst-case conditions cannot be used: "
         "the lowest CCU output voltage 70 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorstCaseVerdict v = JudgeWorstCase(c.model);
        EXPECT_FALSE(v.within);
        EXPECT_EQ(v.text.rfind(c.expected, 0), 0u) << v.text;
        EXPECT_EQ(v.conditions, c.model.WorstCase);
    }
}

TEST(WorstCase, WithinTheLimitsItGivesTheReserveThatIsLeft) {
    for (const Conditions& conditions : {Conditions{}, Conditions{38.0, 30.0}}) {
        Z9KModel m = ExampleDenseNetwork(); // 151 % of reserve at 40 V and 20 °C
        m.WorstCase = conditions;
        SCOPED_TRACE(m.WorstCase.supplyVoltage);
        const WorstCaseVerdict v = JudgeWorstCase(m, ",");
        ASSERT_TRUE(v.within) << v.text;
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(v.text, match,
                             std::regex("Worst case \\((40,0|38,0) V, (20|30) \u00b0C\\): within "
                                        "limits, reserve ([0-9]+) %")))
            << v.text;
        // Whole per cent, never more than the network has: the limit factor keeps the
        // reserve said and does not reach one per cent more.
        const double factor = *RunExactCheck(m, conditions).headroom.limitFactor;
        const double reserve = std::stod(match[3].str()) / 100.0;
        EXPECT_GE(factor + 1e-12, 1.0 + reserve);
        EXPECT_LT(factor, 1.0 + reserve + 0.01);
    }
    // A network that draws nothing keeps every limit at any load.
    EXPECT_EQ(JudgeWorstCase(Z9KModel{}).text,
              "Worst case (40.0 V, 20 \u00b0C): within limits, no load breaks a limit");
}

// The report judges the schedule it has built rather than solving again: the same verdict
// in the same words, whatever the schedule found.
TEST(WorstCase, AScheduleGivesTheVerdictOfItsNetwork) {
    Z9KModel hot = ExampleBranchNetwork();
    hot.cell(2, 5).laenge = 20.0; // within the limits at 40.0 V and 20 °C
    hot.WorstCase = Conditions{36.0, 60.0};
    Z9KModel heavy;
    heavy.cell(0, 0).laenge = 10.0;
    PlaceTestSpeaker(heavy, 0, 170.0);
    Z9KModel dense = ExampleDenseNetwork();
    dense.WorstCase = Conditions{38.0, 30.0};
    Z9KModel unusable = ExampleBranchNetwork();
    unusable.WorstCase = Conditions{70.0, 20.0};
    Z9KModel zero = ExampleBranchNetwork();
    zero.cell(0, 0).querschnitt = 0.0;
    const struct {
        const char* name;
        Z9KModel model;
    } cases[] = {{"voltage", hot},         {"current", heavy},           {"reserve", dense},
                 {"conditions", unusable}, {"zero cross section", zero}, {"no load", Z9KModel{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorstCaseVerdict expected = JudgeWorstCase(c.model, ",");
        const WorstCaseVerdict v =
            JudgeWorstCase(BuildCableSchedule(c.model, c.model.WorstCase, CableCatalog()), ",");
        EXPECT_EQ(v.text, expected.text);
        EXPECT_EQ(v.within, expected.within);
        EXPECT_EQ(v.conditions, c.model.WorstCase);
    }
}

} // namespace
} // namespace z9k
