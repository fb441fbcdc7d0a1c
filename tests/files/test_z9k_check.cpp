// The command-line checker, run as a program on project files.
#include "CheckerTestSupport.h"
#include "base/Errors.h"
#include "base/ProgramInfo.h"
#include "files/ProjectFile.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace z9k {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

using namespace checker_test;

std::optional<Json> ParseJson(const std::string& line) {
    try {
        return Json::parse(line);
    } catch (const Json::parse_error& e) {
        ADD_FAILURE() << "not valid JSON (" << e.what() << "): " << line;
        return std::nullopt;
    }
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

// The files the tests check, written into a fresh folder.
class CheckerFiles : public CheckerFolder {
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

    // Each file's results as the "Load" command and the check give them in this process.
    static CheckResult Expected(const std::string& path, Z9KModel& model) {
        EXPECT_TRUE(LoadProjectFile(model, path));
        return RunSystemCheck(model);
    }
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
                                  "  slot 1 Test speaker         U(in,min) = 37.5 V     "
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
    EXPECT_TRUE(Contains(run.out, "slot 1 A?\"\\\xff\xc3(B?[31m")) << run.out;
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
    EXPECT_TRUE(Contains(errors[1], "cell (row 3, column 3)")) << errors[1];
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

    const std::vector<std::string> keys = {"file",    "complete", "settled", "measure", "imax",
                                           "imax_ok", "slots",    "error",   "exact"};
    const std::vector<std::string> slotKeys = {"index",   "typ",   "name", "voltage",
                                               "current", "power", "ok"};
    for (std::size_t n = 0; n < files.size(); ++n) {
        SCOPED_TRACE(lines[n]);
        const auto json = ParseJson(lines[n]);
        ASSERT_TRUE(json.has_value()) << "not valid JSON";
        EXPECT_EQ(Keys(*json), keys);
        EXPECT_EQ(json->at("file"), files[n]);
        if (files[n] == Path("broken.z9k")) {
            for (const char* key : {"complete", "settled", "measure", "imax", "imax_ok", "slots"}) {
                EXPECT_TRUE(json->at(key).is_null()) << key;
            }
            EXPECT_TRUE(Contains(json->at("error").get<std::string>(), "not well-formed"));
            continue;
        }
        EXPECT_TRUE(json->at("error").is_null());

        // The numbers are those of the check in full double precision.
        Z9KModel model;
        const bool complete = LoadProjectFile(model, files[n]);
        const CheckResult r = RunSystemCheck(model);
        EXPECT_EQ(json->at("complete"), complete);
        EXPECT_EQ(json->at("settled"), r.settled);
        EXPECT_EQ(json->at("measure").get<double>(), r.measure);
        EXPECT_EQ(json->at("imax").get<double>(), r.imax);
        EXPECT_EQ(json->at("imax_ok"), r.imaxOk);
        const Json& slots = json->at("slots");
        ASSERT_TRUE(slots.is_array());
        ASSERT_EQ(slots.size(), 6u);
        for (int k = 0; k < kSlotCount; ++k) {
            const Json& s = slots[std::size_t(k)];
            const TKR_XX& slot = model.LautsprecherListe[std::size_t(k)];
            EXPECT_EQ(Keys(s), slotKeys);
            EXPECT_EQ(s.at("index").get<double>(), k);
            EXPECT_EQ(s.at("typ").get<double>(), slot.typ);
            EXPECT_EQ(s.at("voltage").get<double>(), slot.Spannung);
            EXPECT_EQ(s.at("current").get<double>(), slot.Strom);
            EXPECT_EQ(s.at("power").get<double>(), slot.Leistung);
            if (slot.typ > 0) {
                EXPECT_TRUE(s.at("ok").is_boolean());
                EXPECT_EQ(s.at("ok"), slot.Spannung >= 32.0);
            } else {
                EXPECT_TRUE(s.at("ok").is_null());
            }
        }
    }
    // Spot checks against what the tests above read in the text.
    const auto low = ParseJson(lines[1]);
    ASSERT_TRUE(low.has_value());
    EXPECT_EQ(low->at("slots").at(2).at("ok"), false);
    EXPECT_EQ(low->at("slots").at(0).at("ok"), true);
    EXPECT_EQ(ParseJson(lines[2])->at("settled"), false);
    EXPECT_EQ(ParseJson(lines[3])->at("complete"), false);
    const auto odd = ParseJson(lines[5]);
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->at("slots").at(0).at("name"), "A\x01\"\\\xEF\xBF\xBD\xEF\xBF\xBD(B\x1b[31m");
}

// Thousands of files in one call: each is opened, read and released in turn.
TEST_F(CheckerFiles, ThousandsOfFiles) {
    const std::size_t count = 3000;
#ifdef _WIN32
    // Windows takes at most 32,767 characters on a command line: the names come on stdin.
    std::string names;
    for (std::size_t n = 0; n < count; ++n) {
        names += Path("ok.z9k") + "\n";
    }
    const RunResult run = RunCheck({"--json", "-"}, {names, {}});
#else
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), count, Path("ok.z9k"));
    const RunResult run = RunCheck(args);
#endif
    EXPECT_EQ(run.status, 0) << run.err.substr(0, 500);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines.front(), lines.back());
}

// Names beyond ASCII reach the program unchanged; Windows would hand main() only what the
// ANSI code page can hold.
TEST_F(CheckerFiles, FileNamesBeyondAscii) {
    for (const char* name : {"Hall\xC3\xA9.z9k",
                             "\xC5\x81\xC3\xB3"
                             "d\xC5\xBA.z9k",
                             "\xE4\xBC\x9A\xE5\xA0\xB4.z9k"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = m_dir.path() / PathFromUtf8(name);
        std::filesystem::copy_file(m_dir / "ok.z9k", file);
        const std::string utf8 = DisplayPath(file);

        const RunResult json = RunCheck({"--json", utf8});
        EXPECT_EQ(json.status, 0) << json.err;
        const auto lines = Lines(json.out);
        ASSERT_EQ(lines.size(), 1u) << json.out;
        const auto parsed = ParseJson(lines[0]);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->at("file"), utf8);
        EXPECT_TRUE(parsed->at("error").is_null()) << lines[0];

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

// The command line: what the checker cannot take is refused with a message naming it and
// exit status 2, before any file is read.
TEST_F(CheckerFiles, CommandLinesItCannotTake) {
    struct Case {
        std::vector<std::string> args;
        std::string named; // the message names this
    };
    const Case cases[] = {
        {{"--unknown-option"}, "--unknown-option"},
        {{"--json", Path("ok.z9k"), "--unknown-option"}, "--unknown-option"},
        {{"-x", Path("ok.z9k")}, "-x"},
        {{"--json=maybe"}, "--json"},     // a flag's value is true or false
        {{"--", "--json"}, "\"--json\""}, // a file of that name, and there is none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult run = RunCheck(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, c.named)) << run.err;
        EXPECT_EQ(run.err.rfind("z9k-check: ", 0), 0u) << run.err;
    }
}

TEST_F(CheckerFiles, DoubleDashEndsTheOptions) {
    std::filesystem::copy_file(Path("ok.z9k"), m_dir / "--json");
    const RunResult run = RunCheck({"--", "--json"}, {{}, m_dir.path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The text report of the file "--json", not JSON.
    EXPECT_EQ(run.out.rfind("--json\n  I(max) = 0.534 A", 0), 0u) << run.out;
}

TEST_F(CheckerFiles, VersionIsTheProjectsVersion) {
    const RunResult run = RunCheck({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "z9k-check " + std::string(kProgramVersion) + "\n");
}

// "-" reads the names of the files from stdin, one a line, where it stands among the others.
TEST_F(CheckerFiles, FileNamesFromStdin) {
    const RunResult run =
        RunCheck({"--json", Path("unstable.z9k"), "-", Path("incomplete.z9k")},
                 {Path("ok.z9k") + "\r\n\n" + Path("low.z9k") + "\n" + Path("missing.z9k"), {}});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, Path("missing.z9k"))) << run.err;
    const auto lines = Lines(run.out);
    const std::vector<std::string> expected = {Path("unstable.z9k"), Path("ok.z9k"),
                                               Path("low.z9k"), Path("missing.z9k"),
                                               Path("incomplete.z9k")};
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto json = ParseJson(lines[n]);
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(json->at("file"), expected[n]);
    }

    const RunResult empty = RunCheck({"-"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, ""); // no names: nothing checked, not the examples
}

// Not on Windows: its file names are UTF-16 text without quotes or control characters, and
// FileNamesBeyondAscii tests the names it can have.
#ifndef _WIN32
// File names come from outside and may hold any bytes but "/" and NUL: the JSON line stays
// valid, bytes that are not UTF-8 become U+FFFD (one for each maximal invalid part) and
// everything else passes unchanged.
TEST_F(CheckerFiles, JsonFileNamesWhateverTheBytes) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"Gr\u00f6\u00dfe \xe2\x82\xac \xf0\x9f\x94\x8a.z9k",
         "Gr\u00f6\u00dfe \xe2\x82\xac \xf0\x9f\x94\x8a.z9k"},
        {"quote \" backslash \\ tab \t esc \x1b.z9k", "quote \" backslash \\ tab \t esc \x1b.z9k"},
        {"caf\xe9.z9k", "caf" + fffd + ".z9k"},
        {"\xc0\xaf.z9k", fffd + fffd + ".z9k"},            // an overlong "/"
        {"\xed\xa0\x80.z9k", fffd + fffd + fffd + ".z9k"}, // a surrogate
        {"\xe2\x82(.z9k", fffd + "(.z9k"},                 // cut short before another character
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(::testing::PrintToString(name));
        const std::filesystem::path file = m_dir / name;
        std::filesystem::copy_file(Path("ok.z9k"), file);
        const RunResult run = RunCheck({"--json", file.string(), file.string() + "-missing"});
        EXPECT_EQ(run.status, 2);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 2u) << run.out;
        const auto found = ParseJson(lines[0]);
        const auto missing = ParseJson(lines[1]);
        ASSERT_TRUE(found.has_value() && missing.has_value());
        EXPECT_EQ(found->at("file"), (m_dir / "").string() + shown);
        EXPECT_TRUE(found->at("error").is_null());
        EXPECT_EQ(missing->at("file"), (m_dir / "").string() + shown + "-missing");
        // The message quotes the name in its own way; it is valid UTF-8 all the same.
        EXPECT_TRUE(Contains(missing->at("error").get<std::string>(), ".z9k-missing"));
    }
}

#endif
} // namespace
} // namespace z9k
