// The command-line checker's --size: the least copper that keeps every limit with the
// reserve, its JSON object and text table, --write, and the options it refuses.
#include "CheckerTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace z9k {
namespace {

using namespace checker_test;

class SizingCheckerFiles : public CheckerFolder {
protected:
    // One loudspeaker behind 100 m: the only run on a path. The status says whether the
    // sizing keeps the limits, whatever the network as it is gives.
    Json Sizing(double watts, std::vector<std::string> options, int expectedStatus = 0) {
        Save("one.z9k", SingleSpeaker(watts));
        std::vector<std::string> args = {"--json", "--size"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(Path("one.z9k"));
        const RunResult run = RunCheck(args);
        EXPECT_EQ(run.status, expectedStatus) << run.err;
        return Json::parse(run.out)["sizing"];
    }
};

// U = (E + sqrt(E^2 - 4 R P)) / 2 keeps 32.0 V while E^2 - 4 R P >= (64 - E)^2, with P the
// load times (1 + reserve); the loop resistance of 100 m is 0.2 km x the cable's ohm/km.
TEST_F(SizingCheckerFiles, TheSmallestCableThatKeepsTheReserveByHand) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* cable;
        double mm2;
    };
    const Case cases[] = {
        // 72 W at 40 V: R <= 3.556 ohm, 17.8 ohm/km; 1.0 mm² has 18.1, 1.5 mm² 12.1.
        {"reserve 20 %", {}, "IEC 60228 class 2, 1.5 mm²", 1.5},
        // 60 W: R <= 4.267 ohm, 21.3 ohm/km: 1.0 mm² will do.
        {"no reserve", {"--reserve", "0"}, "IEC 60228 class 2, 1 mm²", 1.0},
        // 72 W at 36 V: R <= 1.778 ohm, 8.9 ohm/km; 4 mm² has 4.61, 2.5 mm² 7.41.
        {"CCU at 36 V", {"--supply", "36"}, "IEC 60228 class 2, 2.5 mm²", 2.5},
        // Class 5 at 72 W and 40 V: 1.5 mm² has 13.3 ohm/km.
        {"class 5", {"--family", "iec-class5"}, "IEC 60228 class 5, 1.5 mm²", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json sizing = Sizing(60.0, c.options);
        ASSERT_TRUE(sizing.is_object());
        EXPECT_EQ(Keys(sizing),
                  (std::vector<std::string>{"feasible", "family", "reserve", "limit_factor_after",
                                            "copper_before_kg", "copper_after_kg", "runs", "proven",
                                            "exact_solves"}));
        EXPECT_TRUE(sizing["feasible"].get<bool>());
        EXPECT_TRUE(sizing["proven"].get<bool>());
        ASSERT_EQ(sizing["runs"].size(), 1u);
        const Json& run = sizing["runs"][0];
        EXPECT_EQ(run["index"], 0);
        EXPECT_EQ(run["length"], 100.0);
        EXPECT_EQ(run["from"], "custom"); // the start network's 0.75 mm² of copper
        EXPECT_EQ(run["to"], c.cable);
        EXPECT_EQ(run["to_mm2"], c.mm2);
        // Two conductors of 100 m at 8.96 g/cm³.
        EXPECT_NEAR(sizing["copper_before_kg"].get<double>(), 2 * 100 * 0.75 * 8.96e-3, 1e-12);
        EXPECT_NEAR(sizing["copper_after_kg"].get<double>(), 2 * 100 * c.mm2 * 8.96e-3, 1e-12);
        EXPECT_GE(sizing["limit_factor_after"].get<double>(),
                  1.0 + sizing["reserve"].get<double>());
    }
}

// 200 W with 20 % more draws at least 240 W / 40 V = 6 A: no cable keeps 4.0 A.
TEST_F(SizingCheckerFiles, NoCableIsLargeEnoughSaysWhichLimitStaysOut) {
    const Json sizing = Sizing(200.0, {}, 1);
    EXPECT_FALSE(sizing["feasible"].get<bool>());
    EXPECT_TRUE(sizing["limit_factor_after"].is_null());
    EXPECT_TRUE(sizing["copper_after_kg"].is_null());
    EXPECT_EQ(sizing["limit"], "I(max) stays above 4.0 A");
    EXPECT_LT(sizing["reachable_reserve"].get<double>(), 0.2);
    EXPECT_TRUE(sizing["proven"].get<bool>());

    const RunResult text = RunCheck({"--size", Path("one.z9k")});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(Contains(text.out, "no cable of the family keeps the limits: I(max) stays above"))
        << text.out;
    EXPECT_TRUE(Contains(text.out, "\n  proven: no plan of the family keeps the limits\n"))
        << text.out;
}

// A person reads the text: slots, rows and columns count from 1 there (the JSON's indexes
// count from 0). The branch example has its second speaker in slot index 2, behind a run at
// row index 2, column index 5.
TEST_F(SizingCheckerFiles, TextCountsSlotsRowsAndColumnsFromOne) {
    const RunResult run = RunCheck({"--size"});
    EXPECT_TRUE(Contains(run.out, "\n  slot 3 Test speaker         U(in,min) = 26.4 V")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n  row  column  length     cable now")) << run.out;
    EXPECT_TRUE(Contains(run.out, "\n  3    6       200.00 m   custom")) << run.out;
    EXPECT_FALSE(Contains(run.out, "slot 0 ")) << run.out;
}

// The time limit: one that has passed before the first exact solve leaves no plan and
// nothing proven; one long enough changes nothing. The text says which in one line.
TEST_F(SizingCheckerFiles, TimeLimitStopsTheSearchAndTheAnswerSaysItIsNotProven) {
    const Json stopped = Sizing(60.0, {"--time-limit", "0.000000001"}, 1);
    EXPECT_FALSE(stopped["feasible"].get<bool>());
    EXPECT_FALSE(stopped["proven"].get<bool>());
    EXPECT_FALSE(stopped.contains("limit")); // no limit was found to stay out
    EXPECT_EQ(stopped["exact_solves"], 0);

    const Json ample = Sizing(60.0, {"--time-limit", "60"});
    EXPECT_TRUE(ample["feasible"].get<bool>());
    EXPECT_TRUE(ample["proven"].get<bool>());
    EXPECT_EQ(ample["runs"][0]["to_mm2"], 1.5);

    const RunResult text = RunCheck({"--size", "--time-limit", "1e-9", Path("one.z9k")});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(Contains(text.out, "stopped before any plan kept the limits")) << text.out;
    EXPECT_TRUE(Contains(text.out, "\n  not proven: stopped by the time limit before any plan "
                                   "kept the limits\n"))
        << text.out;
    const RunResult proven = RunCheck({"--size", "--time-limit", "60", Path("one.z9k")});
    EXPECT_EQ(proven.status, 0);
    EXPECT_TRUE(Contains(proven.out, "\n  proven: no plan of the family has less copper\n"))
        << proven.out;
}

TEST_F(SizingCheckerFiles, WriteSavesTheSizedNetwork) {
    Save("one.z9k", SingleSpeaker(60.0));
    const std::string out = Path("sized.z9k");
    const RunResult run = RunCheck({"--size", "--write", out, Path("one.z9k")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "IEC 60228 class 2, 1.5 mm²")) << run.out;
    Z9KModel sized;
    ASSERT_TRUE(LoadProjectFile(sized, PathFromUtf8(out)));
    EXPECT_EQ(sized.cell(0, 0).querschnitt, 1.5);
    EXPECT_NEAR(sized.cell(0, 0).spezifisch, 12.1 * 1.5 / 1000, 1e-4); // the file's 0.0001 steps

    // Not written when no cable keeps the limits.
    Save("heavy.z9k", SingleSpeaker(200.0));
    const std::string refused = Path("refused.z9k");
    const RunResult heavy = RunCheck({"--size", "--write", refused, Path("heavy.z9k")});
    EXPECT_EQ(heavy.status, 1);
    EXPECT_TRUE(Contains(heavy.err, "is not written")) << heavy.err;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(refused)));
}

TEST_F(SizingCheckerFiles, BadOptionsExitWithTwoNamingTheOption) {
    Save("a.z9k", SingleSpeaker(20.0));
    Save("b.z9k", SingleSpeaker(20.0));
    const struct {
        std::vector<std::string> args;
        const char* option;
    } cases[] = {
        {{"--reserve", "10", Path("a.z9k")}, "--reserve"},
        {{"--family", "awg", Path("a.z9k")}, "--family"},
        {{"--size", "--reserve", "-1", Path("a.z9k")}, "--reserve"},
        {{"--size", "--reserve", "ten", Path("a.z9k")}, "--reserve"},
        {{"--size", "--family", Path("no-such-types.json"), Path("a.z9k")}, "--family"},
        {{"--size", "--write", Path("o.z9k"), Path("a.z9k"), Path("b.z9k")}, "--write"},
        {{"--time-limit", "5", Path("a.z9k")}, "--time-limit"},
        {{"--size", "--time-limit", "0", Path("a.z9k")}, "--time-limit"},
        {{"--size", "--time-limit", "-1", Path("a.z9k")}, "--time-limit"},
        {{"--size", "--time-limit", "soon", Path("a.z9k")}, "--time-limit"},
        {{"--size", "--time-limit", "86401", Path("a.z9k")}, "--time-limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const RunResult run = RunCheck(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.err, std::string("z9k-check: ") + c.option)) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
} // namespace z9k
