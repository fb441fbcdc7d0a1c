// The command-line checker under worst-case conditions: --supply and --temperature, the
// conditions a file stores, the "conditions" object, --exact judging by them, and the
// output without them as it always was.
#include "CheckerTestSupport.h"
#include "files/ProjectFile.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace z9k {
namespace {

using namespace checker_test;

class ConditionsCheckerFiles : public CheckerFolder {
protected:
    void SetUp() override {
        Save("ok.z9k", SingleSpeaker(20.0)); // 37.466 V at 40.0 V and 20 °C
        Save("low.z9k", ExampleBranchNetwork());
        Z9KModel stored = SingleSpeaker(20.0);
        stored.WorstCase = {36.0, 70.0};
        Save("stored.z9k", stored);
    }
};

std::string Without(std::string text, const std::string& part) {
    for (std::size_t at; (at = text.find(part)) != std::string::npos;) {
        text.erase(at, part.size());
    }
    return text;
}

// Explicit default conditions add the "conditions" object and the line of the text, and
// change no other byte: the figures are those without conditions to the last bit. Without
// options and without conditions in the file neither is there.
TEST_F(ConditionsCheckerFiles, WithoutConditionsTheOutputIsAsItWas) {
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--json"}, {"--json", "--exact"}, {}, {"--exact"}}) {
        SCOPED_TRACE(::testing::PrintToString(mode));
        std::vector<std::string> plainArgs = mode;
        plainArgs.push_back(Path("ok.z9k"));
        plainArgs.push_back(Path("low.z9k"));
        std::vector<std::string> defaultArgs = plainArgs;
        defaultArgs.insert(defaultArgs.begin(), {"--supply", "40", "--temperature", "20"});
        const RunResult plain = RunCheck(plainArgs);
        const RunResult defaults = RunCheck(defaultArgs);
        EXPECT_EQ(plain.status, defaults.status);
        EXPECT_FALSE(Contains(plain.out, "conditions")) << plain.out;
        const std::string added =
            mode.empty() || mode[0] != "--json"
                ? "  worst-case conditions of the exact figures: lowest CCU output voltage "
                  "40.0 V, conductors at 20 \u00b0C\n"
                : "\"conditions\":{\"supply_voltage\":40.0,\"temperature\":20.0},";
        EXPECT_TRUE(Contains(defaults.out, added)) << defaults.out;
        EXPECT_EQ(Without(defaults.out, added), plain.out);
    }
}

TEST_F(ConditionsCheckerFiles, OptionsAndStoredConditionsGiveTheExactPointUnderThem) {
    struct Case {
        std::vector<std::string> options;
        const char* file;
        Conditions expected;
    };
    const Case cases[] = {
        {{"--supply", "36", "--temperature", "70"}, "ok.z9k", {36.0, 70.0}},
        {{"--supply=34.5"}, "ok.z9k", {34.5, 20.0}},
        {{}, "stored.z9k", {36.0, 70.0}},                 // the file's own
        {{"--supply", "38"}, "stored.z9k", {38.0, 70.0}}, // one replaced
        {{"--temperature", "-10.5"}, "stored.z9k", {36.0, -10.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options) + " " + c.file);
        std::vector<std::string> args = c.options;
        args.push_back("--json");
        args.push_back(Path(c.file));
        const RunResult run = RunCheck(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json line = Json::parse(run.out);
        EXPECT_EQ(Keys(line),
                  (std::vector<std::string>{"file", "complete", "settled", "measure", "imax",
                                            "imax_ok", "slots", "error", "conditions", "exact"}));
        EXPECT_EQ(line.at("conditions").at("supply_voltage").get<double>(),
                  c.expected.supplyVoltage);
        EXPECT_EQ(line.at("conditions").at("temperature").get<double>(), c.expected.temperature);

        Z9KModel model;
        ASSERT_TRUE(LoadProjectFile(model, Path(c.file)));
        const ExactResult x = RunExactCheck(model, c.expected);
        const Json& exact = line.at("exact");
        EXPECT_EQ(exact.at("imax").get<double>(), x.imax);
        EXPECT_EQ(exact.at("slots").at(0).at("voltage").get<double>(), x.slots[0].voltage);
        EXPECT_EQ(exact.at("cells").at(0).at("drop").get<double>(), x.cells[0].drop);
        EXPECT_EQ(exact.at("limit_factor").get<double>(), *x.headroom.limitFactor);
        // The eight passes as without conditions.
        EXPECT_EQ(line.at("imax").get<double>(), RunSystemCheck(model).imax);
    }
}

// 20 W behind 100 m: 37.466 V at 40.0 V and 20 °C; at 34.0 V and 70 °C
// U = (34 + sqrt(1156 - 4 * 5.67939 * 20)) / 2 = (34 + 26.4887) / 2 = 30.244 V, out of limit.
TEST_F(ConditionsCheckerFiles, ExactJudgesUnderTheConditions) {
    const std::vector<std::string> worst = {"--supply", "34", "--temperature", "70"};
    std::vector<std::string> args = worst;
    args.push_back(Path("ok.z9k"));
    EXPECT_EQ(RunCheck(args).status, 0); // the eight passes never use them

    args.insert(args.begin(), "--exact");
    const RunResult run = RunCheck(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "  worst-case conditions of the exact figures: lowest CCU output "
                                  "voltage 34.0 V, conductors at 70 \u00b0C\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "exact 30.244 V    OUT OF LIMIT (below 32.0 V)")) << run.out;

    // The file's own conditions judge as well: 32.506 V at 36.0 V and 70 °C.
    const RunResult stored = RunCheck({"--exact", Path("stored.z9k")});
    EXPECT_EQ(stored.status, 0);
    EXPECT_TRUE(Contains(stored.out, "exact 32.506 V    within limit")) << stored.out;
}

TEST_F(ConditionsCheckerFiles, ExamplesAndUnreadableFilesUnderOptions) {
    const RunResult examples = RunCheck({"--json", "--supply", "36"});
    for (const std::string& text : {examples.out}) {
        std::size_t lines = 0;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const Json line = Json::parse(text.substr(start, end - start));
            EXPECT_EQ(line.at("conditions").at("supply_voltage").get<double>(), 36.0);
            ++lines;
        }
        EXPECT_EQ(lines, 3u);
    }
    // A file that cannot be read: the key is there, without a value, as "exact".
    const RunResult missing = RunCheck({"--json", "--supply", "36", Path("none.z9k")});
    EXPECT_EQ(missing.status, 2);
    const Json line = Json::parse(missing.out);
    EXPECT_TRUE(line.at("conditions").is_null());
    EXPECT_TRUE(line.at("exact").is_null());
}

TEST_F(ConditionsCheckerFiles, BadValuesExitWithTwoNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string message; // stderr holds it
    };
    const Case cases[] = {
        {{"--supply", "abc"}, "z9k-check: --supply: \"abc\" is not a number"},
        {{"--supply", "70"},
         "z9k-check: --supply: the lowest CCU output voltage 70 V lies outside 24.0 to 60.0 V"},
        {{"--supply", "23.9"}, "--supply: the lowest CCU output voltage 23.9 V lies outside"},
        {{"--temperature", "-41"},
         "z9k-check: --temperature: the conductor temperature -41 \u00b0C lies outside -40.0 to "
         "120.0 \u00b0C"},
        {{"--temperature", "20,5"}, "--temperature: \"20,5\" is not a number"},
        {{"--temperature", ""}, "--temperature: \"\" is not a number"},
        {{"--supply", "36", "--temperature", "nan"}, "--temperature: "},
        {{"--supply"}, "--supply"}, // no value at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.push_back(Path("ok.z9k"));
        if (c.args.size() == 1) {
            args.pop_back(); // "--supply" would take the file for its value
        }
        const RunResult run = RunCheck(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_EQ(run.err.rfind("z9k-check: ", 0), 0u) << run.err;
    }
    // A file whose conditions are out of bounds cannot be read.
    testing::WriteBytes(m_dir / "hot.z9k",
                        "<XML><PARAMETER><leitertemperatur>2000</leitertemperatur></PARAMETER>"
                        "<LEITUNG/><LAUTSPRECHER/></XML>");
    const RunResult hot = RunCheck({Path("hot.z9k")});
    EXPECT_EQ(hot.status, 2);
    EXPECT_TRUE(Contains(hot.err, "the conductor temperature 200 \u00b0C lies outside")) << hot.err;
}

} // namespace
} // namespace z9k
