// The command-line checker's exact operating point: the "exact" object of --json, and
// --exact, which judges by it.
#include "CheckerTestSupport.h"
#include "files/ProjectFile.h"
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace z9k {
namespace {

using namespace checker_test;

// Saves seven project files for the exact-check tests: a passing single speaker, the low branch
// network, one whose exact verdict differs from the eighth pass, one just below the nose, one
// beyond it, a branch network with a cut path, and an empty model.
class ExactCheckerFiles : public CheckerFolder {
protected:
    void SetUp() override {
        Save("ok.z9k", SingleSpeaker(20.0));
        Save("low.z9k", ExampleBranchNetwork());
        Save("differs.z9k", ExampleBlackButExactlyLow());
        Save("unsettled.z9k", SingleSpeaker(84.0)); // passes unsettled, exact point exists
        Save("beyond.z9k", SingleSpeaker(85.0));    // beyond the nose at 84.27 W
        // Setting cell (1, 4) to Leer cuts the path to a speaker; the headroom test later expects
        // a limit factor of exactly 0.0 for this file.
        Z9KModel broken = ExampleBranchNetwork();
        broken.cell(1, 4).typ = Leer;
        Save("broken-path.z9k", broken);
        // A default-constructed model is the start network; it draws no power, so both headroom
        // factors must come out null.
        Save("start.z9k", Z9KModel{});
    }
};

// All seven files go through one --json run, and one line is expected per file in argument order,
// so lines[n] belongs to cases[n].
TEST_F(ExactCheckerFiles, JsonCarriesTheExactPointOfEveryFile) {
    struct Case {
        const char* file;
        bool solvable;
        bool differs;
    };
    // Only beyond.z9k has no operating point, and "differs" is true only where the exact verdict
    // disagrees with the eighth pass.
    const Case cases[] = {
        {"ok.z9k", true, false},      {"low.z9k", true, false},
        {"differs.z9k", true, true},  {"unsettled.z9k", true, true},
        {"beyond.z9k", false, false}, {"broken-path.z9k", true, false},
        {"start.z9k", true, false},
    };
    std::vector<std::string> args = {"--json"};
    for (const Case& c : cases) {
        args.push_back(Path(c.file));
    }
    const RunResult run = RunCheck(args);
    std::vector<Json> lines;
    std::size_t start = 0;
    // Only newline-terminated lines are parsed, so a missing final newline drops a line and the
    // count check fails.
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(Json::parse(run.out.substr(start, end - start)));
    }
    ASSERT_EQ(lines.size(), std::size(cases));

    // The key list is compared as a whole vector, so both the set of keys and the order Keys
    // reports must match.
    const std::vector<std::string> keys = {"solvable",     "imax",   "imax_ok",
                                           "slots",        "cells",  "collapse_factor",
                                           "limit_factor", "differs"};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.file);
        const Json& exact = lines[n].at("exact");
        EXPECT_EQ(Keys(exact), keys);
        EXPECT_EQ(exact.at("solvable"), c.solvable);
        EXPECT_EQ(exact.at("differs"), c.differs);

        // The same numbers as the core gives, to the last bit.
        Z9KModel model;
        // Each file is reloaded and solved again by the core, so the checks below use exact
        // equality: any rounding in how the numbers are written would fail them.
        ASSERT_TRUE(LoadProjectFile(model, Path(c.file)));
        // No conditions are passed, matching the checker's default for files that store none.
        const ExactResult x = RunExactCheck(model);
        if (c.solvable) {
            EXPECT_EQ(exact.at("imax").get<double>(), x.imax);
            EXPECT_EQ(exact.at("imax_ok"), x.imaxOk);
        } else {
            EXPECT_TRUE(exact.at("imax").is_null());
            EXPECT_TRUE(exact.at("imax_ok").is_null());
        }
        const Json& slots = exact.at("slots");
        // Every one of the kSlotCount slots is listed even when the network cannot be solved; only
        // the values turn null.
        ASSERT_EQ(slots.size(), std::size_t(kSlotCount));
        for (int k = 0; k < kSlotCount; ++k) {
            SCOPED_TRACE("slot " + std::to_string(k));
            const Json& s = slots[std::size_t(k)];
            const ExactSlot& want = x.slots[std::size_t(k)];
            EXPECT_EQ(Keys(s), (std::vector<std::string>{"index", "voltage", "current", "ok"}));
            EXPECT_EQ(s.at("index"), k);
            // Voltage appears only for connected slots, current for every slot, and "ok" only for
            // shown slots, all of them only when solvable.
            if (c.solvable && want.connected) {
                EXPECT_EQ(s.at("voltage").get<double>(), want.voltage);
            } else {
                EXPECT_TRUE(s.at("voltage").is_null());
            }
            if (c.solvable) {
                EXPECT_EQ(s.at("current").get<double>(), want.current);
            } else {
                EXPECT_TRUE(s.at("current").is_null());
            }
            if (c.solvable && want.shown) {
                EXPECT_EQ(s.at("ok"), want.ok);
            } else {
                EXPECT_TRUE(s.at("ok").is_null());
            }
        }
        const Json& cells = exact.at("cells");
        ASSERT_EQ(cells.size(), std::size_t(kCellCount));
        for (int i = 0; i < kCellCount; ++i) {
            const Json& cell = cells[std::size_t(i)];
            EXPECT_EQ(Keys(cell), (std::vector<std::string>{"index", "current", "drop"}));
            EXPECT_EQ(cell.at("index"), i);
            // Drops are compared only when solvable; for an unsolvable file only the null current
            // is checked.
            if (c.solvable) {
                EXPECT_EQ(cell.at("current").get<double>(), x.cells[std::size_t(i)].current);
                EXPECT_EQ(cell.at("drop").get<double>(), x.cells[std::size_t(i)].drop);
            } else {
                EXPECT_TRUE(cell.at("current").is_null());
            }
        }
        for (const char* key : {"collapse_factor", "limit_factor"}) {
            const std::optional<double>& f = std::string(key) == "collapse_factor"
                                                 ? x.headroom.collapseFactor
                                                 : x.headroom.limitFactor;
            // A factor that is absent or not finite is written as null, since JSON has no
            // infinity.
            if (f && std::isfinite(*f)) {
                EXPECT_EQ(exact.at(key).get<double>(), *f) << key;
            } else {
                EXPECT_TRUE(exact.at(key).is_null()) << key;
            }
        }
    }
    // The network at start draws no power: no factors.
    EXPECT_TRUE(lines.back().at("exact").at("collapse_factor").is_null());
    // lines.back() is start.z9k, the last case; lines[5] below is broken-path.z9k.
    EXPECT_TRUE(lines.back().at("exact").at("limit_factor").is_null());
    // A speaker on a broken path: no room at all.
    EXPECT_EQ(lines[5].at("exact").at("limit_factor").get<double>(), 0.0);
}

// A cross-section of 0.0 in cell (2, 2) makes the file uncheckable: exit status 2, a non-null
// "error" and no "exact" object.
TEST_F(ExactCheckerFiles, NoExactObjectForAFileThatCannotBeChecked) {
    Z9KModel zero = SingleSpeaker(20.0);
    zero.cell(2, 2).querschnitt = 0.0;
    Save("zero.z9k", zero);
    const RunResult run = RunCheck({"--json", "--exact", Path("zero.z9k")});
    EXPECT_EQ(run.status, 2);
    const Json line = Json::parse(run.out);
    EXPECT_TRUE(line.at("exact").is_null());
    EXPECT_FALSE(line.at("error").is_null());
}

TEST_F(ExactCheckerFiles, ExitStatusFollowsTheExactVerdictsOnlyWithExact) {
    struct Case {
        const char* file;
        int status;      // by the eighth pass
        int exactStatus; // with --exact
    };
    const Case cases[] = {
        {"ok.z9k", 0, 0},     {"differs.z9k", 0, 1}, {"unsettled.z9k", 1, 1},
        {"beyond.z9k", 1, 1}, {"start.z9k", 0, 0},   {"low.z9k", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RunCheck({Path(c.file)}).status, c.status);
        EXPECT_EQ(RunCheck({"--json", Path(c.file)}).status, c.status);
        EXPECT_EQ(RunCheck({"--exact", Path(c.file)}).status, c.exactStatus);
        EXPECT_EQ(RunCheck({"--exact", "--json", Path(c.file)}).status, c.exactStatus);
    }
}

TEST_F(ExactCheckerFiles, TextShowsExactFiguresBesideTheEighthPassAndTheHeadroom) {
    const RunResult differs = RunCheck({"--exact", Path("differs.z9k")});
    EXPECT_TRUE(Contains(differs.out, "  I(max) = 0.000 A             exact 0.000 A     within "
                                      "limit (at most 4.0 A)\n"))
        << differs.out;
    EXPECT_TRUE(Contains(differs.out, "U(in,min) = 32.1 V     exact 31.917 V    OUT OF LIMIT "
                                      "(below 32.0 V)\n"))
        << differs.out;

    // 20 W behind 100 m: the voltage reaches 32.0 V at 2.70 times the load, the line
    // collapses at 4.21 times.
    const RunResult ok = RunCheck({"--exact", Path("ok.z9k")});
    // Worked numbers: the limit factor 2.70 is printed as growth of (2.70 - 1) * 100 = 170 %, and
    // the collapse factor 4.21 as 321 %.
    EXPECT_TRUE(Contains(ok.out, "  the load may grow by 170 % before a limit is broken; the "
                                 "line collapses if the load grows by 321 %\n"))
        << ok.out;

    const RunResult low = RunCheck({"--exact", Path("low.z9k")});
    // A limit factor below 1, here about 0.69, is printed as a shrink of 31 %; the collapse factor
    // of about 1.16 appears as growth of 16 %.
    EXPECT_TRUE(Contains(low.out, "  the load must shrink by 31 % to keep every limit; the line "
                                  "collapses if the load grows by 16 %\n"))
        << low.out;

    const RunResult unsettled = RunCheck({"--exact", Path("unsettled.z9k")});
    EXPECT_TRUE(
        Contains(unsettled.out, "  eight passes: The Z9K system shown could become unstable!"))
        << unsettled.out;
    // Even when the eight passes do not settle, the exact figure is still printed after "I(max)
    // unsettled".
    EXPECT_TRUE(Contains(unsettled.out, "I(max) unsettled             exact ")) << unsettled.out;

    const RunResult beyond = RunCheck({"--exact", Path("beyond.z9k")});
    // With no operating point the headroom is still given: the collapse factor lies below 1, at
    // 99.x % of the planned load.
    EXPECT_TRUE(Contains(beyond.out, "  NO OPERATING POINT: the load is more than the line can "
                                     "carry\n  the load must shrink by"))
        << beyond.out;
    EXPECT_TRUE(Contains(beyond.out, "the line cannot carry this load: it collapses at 99."))
        << beyond.out;

    const RunResult start = RunCheck({"--exact", Path("start.z9k")});
    EXPECT_TRUE(Contains(start.out, "  the network draws no power\n")) << start.out;

    // Without --exact the text stays as it was.
    const RunResult plain = RunCheck({Path("differs.z9k")});
    // Without --exact the word "exact" appears nowhere in the text output.
    EXPECT_FALSE(Contains(plain.out, "exact")) << plain.out;
    EXPECT_TRUE(Contains(plain.out, "U(in,min) = 32.1 V     within limit")) << plain.out;
}

} // namespace
} // namespace z9k
