// The command-line checker, run as a program on project files.
#include "FileTestSupport.h"
#include "MiniJson.h"
#include "Process.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace z9k {
namespace {

using testing::Json;
using testing::JsonReader;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs z9k-check with these arguments, without a shell, so that thousands of arguments
// and any bytes in them pass unchanged.
RunResult RunCheck(const std::vector<std::string>& args) {
    std::vector<std::string> command = {Z9K_CHECK_EXE};
    command.insert(command.end(), args.begin(), args.end());
    RunResult run;
    run.status = test::RunProgram(command, &run.out, &run.err);
    if (run.status < 0) {
        ADD_FAILURE() << "cannot start " << Z9K_CHECK_EXE;
    }
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "output does not end with a line break";
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

Z9KModel SingleSpeaker(double watts) {
    Z9KModel m;
    m.cell(0, 0).laenge = 100.0;
    PlaceTestSpeaker(m, 0, watts);
    return m;
}

// The files the tests check, written into a fresh folder.
class CheckerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Save("ok.z9k", SingleSpeaker(20.0));       // 0.534 A, 37.5 V
        Save("low.z9k", ExampleBranchNetwork());   // slot 2 at 26.4 V
        Save("unstable.z9k", SingleSpeaker(85.0)); // does not settle
        Z9KModel zero;
        zero.cell(2, 2).querschnitt = 0.0; // the check divides by it
        Save("zero.z9k", zero);
        // A name with control characters and bytes that are not UTF-8, as a file from
        // elsewhere may hold it (our own writer would not write it so).
        Z9KModel odd = SingleSpeaker(20.0);
        odd.LautsprecherListe[0].ls_name = "ODD";
        std::string oddText = ProjectFileText(odd);
        oddText.replace(oddText.find(">ODD<"), 5, ">A&#1;\"\\\xff\xc3(B&#27;[31m<");
        WriteBytes(Path("odd.z9k"), oddText);

        const std::string ok = ReadBytes(Path("ok.z9k"));
        WriteBytes(Path("incomplete.z9k"),
                   ok.substr(0, ok.find("  <LAUTSPRECHER>")) + "</XML>\r\n");
        WriteBytes(Path("broken.z9k"),
                   "<?xml version=\"1.0\"?>\r\n<XML>\r\n  <LEITUNG>\r\n</XML>\r\n");
    }

    void Save(const char* name, const Z9KModel& model) { SaveProjectFile(model, Path(name)); }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // Each file's results as the "Load" command and the check give them in this process.
    static CheckResult Expected(const std::string& path, Z9KModel& model) {
        EXPECT_TRUE(LoadProjectFile(model, path));
        return RunSystemCheck(model);
    }

    TempDir m_dir;
};

TEST_F(CheckerFiles, TextReportsEachFile) {
    const RunResult run =
        RunCheck({Path("ok.z9k"), Path("low.z9k"), Path("unstable.z9k"), Path("incomplete.z9k")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::string& out = run.out;
    EXPECT_TRUE(Contains(out, Path("ok.z9k") +
                                  "\n"
                                  "  I(max) = 0.534 A             within limit (at most 4.0 A)\n"
                                  "  slot 0 Test speaker         U(in,min) = 37.5 V     "
                                  "within limit (at least 32.0 V)\n"))
        << out;
    EXPECT_TRUE(Contains(out, Path("low.z9k") + "\n  I(max) = 1.353 A")) << out;
    EXPECT_TRUE(Contains(out, "U(in,min) = 26.4 V     OUT OF LIMIT (below 32.0 V)")) << out;
    EXPECT_TRUE(Contains(out, Path("unstable.z9k") +
                                  "\n  WARNING: The Z9K system shown could become unstable!"))
        << out;
    EXPECT_TRUE(Contains(out, Path("incomplete.z9k") +
                                  "\n  WARNING: the load is incomplete (\"XML\" has no element "
                                  "\"LAUTSPRECHER\")"))
        << out;
}

TEST_F(CheckerFiles, ControlCharactersInNamesDoNotReachTheTerminal) {
    const RunResult run = RunCheck({Path("odd.z9k")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.out, "slot 0 A?\"\\\xff\xc3(B?[31m")) << run.out;
}

TEST_F(CheckerFiles, ExitStatus) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{Path("ok.z9k")}, 0},
        {{Path("ok.z9k"), Path("ok.z9k")}, 0},
        {{Path("ok.z9k"), Path("low.z9k")}, 1},
        {{Path("unstable.z9k")}, 1},
        {{Path("incomplete.z9k"), Path("ok.z9k")}, 1},
        {{Path("broken.z9k")}, 2},
        {{Path("low.z9k"), Path("broken.z9k"), Path("ok.z9k")}, 2},
        {{Path("missing.z9k")}, 2},
        {{Path("zero.z9k")}, 2},
        {{"--unknown-option"}, 2},
    };
    for (const auto& [args, status] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(RunCheck(args).status, status);
    }
}

TEST_F(CheckerFiles, FilesThatCannotBeReadOrCheckedGoToStderr) {
    const RunResult run = RunCheck({Path("broken.z9k"), Path("ok.z9k"), Path("zero.z9k")});
    EXPECT_EQ(run.status, 2);
    const auto errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 2u) << run.err;
    EXPECT_TRUE(Contains(errors[0], "\"" + Path("broken.z9k") + "\"")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "not well-formed")) << errors[0];
    EXPECT_TRUE(Contains(errors[1], Path("zero.z9k"))) << errors[1];
    EXPECT_TRUE(Contains(errors[1], "cell (row 2, column 2)")) << errors[1];
    // The file between them is still checked.
    EXPECT_TRUE(Contains(run.out, Path("ok.z9k") + "\n  I(max) = 0.534 A")) << run.out;
    EXPECT_FALSE(Contains(run.out, "broken.z9k")) << run.out;
}

TEST_F(CheckerFiles, JsonLineForEachFile) {
    const std::vector<std::string> files = {Path("ok.z9k"),       Path("low.z9k"),
                                            Path("unstable.z9k"), Path("incomplete.z9k"),
                                            Path("broken.z9k"),   Path("odd.z9k")};
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), files.begin(), files.end());
    const RunResult run = RunCheck(args);
    EXPECT_EQ(run.status, 2);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), files.size());

    const std::vector<std::string> keys = {"file", "complete", "settled", "measure",
                                           "imax", "imax_ok",  "slots",   "error"};
    const std::vector<std::string> slotKeys = {"index",   "typ",   "name", "voltage",
                                               "current", "power", "ok"};
    for (std::size_t n = 0; n < files.size(); ++n) {
        SCOPED_TRACE(lines[n]);
        const auto json = JsonReader::Parse(lines[n]);
        ASSERT_TRUE(json.has_value()) << "not valid JSON";
        EXPECT_EQ(json->keys(), keys);
        EXPECT_EQ((*json)["file"].string, files[n]);
        if (files[n] == Path("broken.z9k")) {
            for (const char* key : {"complete", "settled", "measure", "imax", "imax_ok", "slots"}) {
                EXPECT_TRUE((*json)[key].isNull()) << key;
            }
            EXPECT_TRUE(Contains((*json)["error"].string, "not well-formed"));
            continue;
        }
        EXPECT_TRUE((*json)["error"].isNull());

        // The numbers are those of the check in full double precision.
        Z9KModel model;
        const bool complete = LoadProjectFile(model, files[n]);
        const CheckResult r = RunSystemCheck(model);
        EXPECT_EQ((*json)["complete"].boolean, complete);
        EXPECT_EQ((*json)["settled"].boolean, r.settled);
        EXPECT_EQ((*json)["measure"].number, r.measure);
        EXPECT_EQ((*json)["imax"].number, r.imax);
        EXPECT_EQ((*json)["imax_ok"].boolean, r.imaxOk);
        const Json& slots = (*json)["slots"];
        ASSERT_EQ(slots.items.size(), 6u);
        for (int k = 0; k < kSlotCount; ++k) {
            const Json& s = slots.items[std::size_t(k)];
            const TKR_XX& slot = model.LautsprecherListe[std::size_t(k)];
            EXPECT_EQ(s.keys(), slotKeys);
            EXPECT_EQ(s["index"].number, k);
            EXPECT_EQ(s["typ"].number, slot.typ);
            EXPECT_EQ(s["voltage"].number, slot.Spannung);
            EXPECT_EQ(s["current"].number, slot.Strom);
            EXPECT_EQ(s["power"].number, slot.Leistung);
            if (slot.typ > 0) {
                EXPECT_EQ(s["ok"].kind, Json::Kind::Bool);
                EXPECT_EQ(s["ok"].boolean, slot.Spannung >= 32.0);
            } else {
                EXPECT_TRUE(s["ok"].isNull());
            }
        }
    }
    // Spot checks against what the tests above read in the text.
    const auto low = JsonReader::Parse(lines[1]);
    EXPECT_FALSE((*low)["slots"].items[2]["ok"].boolean);
    EXPECT_TRUE((*low)["slots"].items[0]["ok"].boolean);
    EXPECT_FALSE((*JsonReader::Parse(lines[2]))["settled"].boolean);
    EXPECT_FALSE((*JsonReader::Parse(lines[3]))["complete"].boolean);
    const auto odd = JsonReader::Parse(lines[5]);
    EXPECT_EQ((*odd)["slots"].items[0]["name"].string,
              "A\x01\"\\\xEF\xBF\xBD\xEF\xBF\xBD(B\x1b[31m");
}

// Thousands of files in one call: each is opened, read and released in turn.
TEST_F(CheckerFiles, ThousandsOfFiles) {
#ifdef _WIN32
    // Windows takes at most 32,767 characters on a command line.
    const std::size_t count = 30000 / (Path("ok.z9k").size() + 1);
#else
    const std::size_t count = 3000;
#endif
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), count, Path("ok.z9k"));
    const RunResult run = RunCheck(args);
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 500);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines.front(), lines.back());
}

// Names beyond ASCII reach the program unchanged; Windows would hand main() only what the
// ANSI code page can hold.
TEST_F(CheckerFiles, FileNamesBeyondAscii) {
    for (const char* name :
         {"Hall\xC3\xA9.z9k", "\xC5\x81\xC3\xB3" "d\xC5\xBA.z9k", "\xE4\xBC\x9A\xE5\xA0\xB4.z9k"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = m_dir.path() / PathFromUtf8(name);
        std::filesystem::copy_file(m_dir / "ok.z9k", file);
        const std::string utf8 = PathToUtf8(file);

        const RunResult json = RunCheck({"--json", utf8});
        EXPECT_EQ(json.status, 0) << json.err;
        const auto lines = Lines(json.out);
        ASSERT_EQ(lines.size(), 1u) << json.out;
        const auto parsed = JsonReader::Parse(lines[0]);
        ASSERT_TRUE(parsed.has_value()) << lines[0];
        EXPECT_EQ((*parsed)["file"].string, utf8);
        EXPECT_TRUE((*parsed)["error"].isNull()) << lines[0];

        const RunResult text = RunCheck({utf8});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(Contains(text.out, utf8 + "\n  I(max) = 0.534 A")) << text.out;
    }
}

TEST_F(CheckerFiles, HelpAndExamples) {
    const RunResult help = RunCheck({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Contains(help.out, "Usage: z9k-check [--json] [FILE...]")) << help.out;

    const RunResult examples = RunCheck({});
    EXPECT_EQ(examples.status, 1); // slot 2 of the branch network is below 32 V
    EXPECT_TRUE(Contains(examples.out, "Example: the network at start\n  I(max) = 0.000 A"))
        << examples.out;
}

} // namespace
} // namespace z9k
