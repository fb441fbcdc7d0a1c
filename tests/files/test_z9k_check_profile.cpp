// The command-line checker's pictures as figures: the "profile" object of --json --profile.
#include "CheckerTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/VoltageProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace z9k {
namespace {

using namespace checker_test;

// Parses stdout as one JSON object per newline-terminated line; text after the last newline is
// ignored.
std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(Json::parse(out.substr(start, end - start)));
    }
    return lines;
}

// Saves five files; worst.z9k stores its own conditions of 36.0 V and 50 °C, which the profile
// must use in place of the defaults.
class ProfileCheckerFiles : public CheckerFolder {
protected:
    void SetUp() override {
        Save("branch.z9k", ExampleBranchNetwork());
        Save("dense.z9k", ExampleDenseNetwork());
        Save("beyond.z9k", SingleSpeaker(85.0)); // beyond the nose at 84.27 W
        Z9KModel broken = ExampleBranchNetwork();
        broken.cell(1, 4).typ = Leer;
        Save("broken-path.z9k", broken);
        Z9KModel worst = ExampleBranchNetwork();
        worst.WorstCase = {36.0, 50.0};
        Save("worst.z9k", worst);
    }
};

// The expectation is built the same way the checker must build it: exact point and load curve at
// the file's stored conditions, and the eight passes run on a copy so that model stays as loaded
// for the describe calls.
TEST_F(ProfileCheckerFiles, ProfileHasTheCoresFiguresOfEveryFile) {
    const char* files[] = {"branch.z9k", "dense.z9k", "beyond.z9k", "broken-path.z9k", "worst.z9k"};
    std::vector<std::string> args = {"--json", "--profile"};
    for (const char* f : files) {
        args.push_back(Path(f));
    }
    const RunResult run = RunCheck(args);
    const std::vector<Json> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), std::size(files));
    for (std::size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(files[n]);
        Z9KModel model;
        ASSERT_TRUE(LoadProjectFile(model, Path(files[n])));
        const ExactResult exact = RunExactCheck(model, model.WorstCase);
        Z9KModel checked = model;
        const CheckResult eight = RunSystemCheck(checked);
        const VoltageProfile profile =
            DescribeVoltageProfile(model, model.WorstCase, exact, &eight);
        const LoadCurve curve = DescribeLoadCurve(model, model.WorstCase);

        const Json& p = lines[n].at("profile");
        EXPECT_EQ(Keys(p), (std::vector<std::string>{"paths", "load_curve", "limit_factor",
                                                     "collapse_factor"}));
        const Json& paths = p.at("paths");
        // One path is expected per speaker, in the same order as the core's profile.
        ASSERT_EQ(paths.size(), profile.speakers.size());
        for (std::size_t s = 0; s < paths.size(); ++s) {
            const SpeakerProfile& want = profile.speakers[s];
            SCOPED_TRACE("slot " + std::to_string(want.slot));
            EXPECT_EQ(paths[s].at("slot"), want.slot);
            const Json& points = paths[s].at("points");
            // An empty point list becomes null rather than a line drawn at 0 V.
            if (want.points.empty()) {
                // No path, or no operating point: no line at 0 V.
                EXPECT_TRUE(points.is_null());
                continue;
            }
            ASSERT_EQ(points.size(), want.points.size());
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(points[i].at("distance_m").get<double>(), want.points[i].distanceM);
                EXPECT_EQ(points[i].at("voltage").get<double>(), want.points[i].voltage);
            }
            // Each path ends at its speaker, so its last voltage must equal that slot's exact
            // voltage.
            EXPECT_EQ(points.back().at("voltage").get<double>(),
                      exact.slots[std::size_t(want.slot)].voltage);
        }

        const Json& samples = p.at("load_curve");
        ASSERT_EQ(samples.size(), curve.points.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(Keys(samples[i]),
                      (std::vector<std::string>{"factor", "min_voltage", "imax"}));
            EXPECT_EQ(samples[i].at("factor").get<double>(), curve.points[i].factor);
            EXPECT_EQ(samples[i].at("imax").get<double>(), curve.points[i].imax);
            // Neighbouring load-curve samples are at most 0.02 apart in factor, with a relative
            // allowance of 1e-12 for rounding.
            if (i > 0) {
                EXPECT_LE(samples[i].at("factor").get<double>() -
                              samples[i - 1].at("factor").get<double>(),
                          0.02 * (1.0 + 1e-12));
            }
        }
        // The factors are those of "exact", which the headroom gives.
        EXPECT_EQ(p.at("collapse_factor"), lines[n].at("exact").at("collapse_factor"));
        // These are compared as JSON values, so a null factor in "exact" must also be null here.
        EXPECT_EQ(p.at("limit_factor"), lines[n].at("exact").at("limit_factor"));
        // Only a solvable file must have a sample at exactly factor 1.0, and that sample's imax
        // must equal the exact imax.
        if (exact.solvable) {
            // The curve holds the planned load with the exact figures.
            bool planned = false;
            for (const Json& sample : samples) {
                if (sample.at("factor").get<double>() == 1.0) {
                    planned = true;
                    EXPECT_EQ(sample.at("imax").get<double>(), exact.imax);
                }
            }
            EXPECT_TRUE(planned);
        }
    }
}

// --profile without --json is a usage error: exit status 2, and the option is named on stderr.
TEST_F(ProfileCheckerFiles, ProfileGoesWithJsonOnly) {
    const RunResult plain = RunCheck({"--profile", Path("branch.z9k")});
    EXPECT_EQ(plain.status, 2);
    EXPECT_TRUE(Contains(plain.err, "--profile")) << plain.err;

    // Without --profile the object is not there.
    const std::vector<Json> lines = Lines(RunCheck({"--json", Path("branch.z9k")}).out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].contains("profile"));
}

// A file that cannot be read still yields one line, with the "profile" key present and null.
TEST_F(ProfileCheckerFiles, ProfileIsNullForAFileThatCannotBeRead) {
    const RunResult run = RunCheck({"--json", "--profile", Path("missing.z9k")});
    const std::vector<Json> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].contains("profile"));
    EXPECT_TRUE(lines[0].at("profile").is_null());
}

} // namespace
} // namespace z9k
