/*
 * Tests that SaveProjectFile either writes the whole project or leaves the target exactly as it
 * was. Each test saves into a fresh TempDir and uses SaveError to collect the ProjectFileError
 * message. ExpectMentions then checks that the message names the file, the field or the system's
 * reason. FolderContents checks that no partial or temporary file is left beside the target. POSIX
 * builds provoke a failed write through the process file size limit and test replacing through a
 * symbolic link; Windows builds use a file held open by another stream instead.
 */
#include "FileTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Network.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace z9k {
namespace {

using testing::FolderContents;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The CRLF ending and this distinct text let a byte comparison catch any change to the old file,
// including a change of line ends.
const std::string kOldContent = "the previous project, which must survive\r\n";

// A save that returns normally records a test failure and yields an empty string, which then fails
// every later ExpectMentions check; exceptions of any other type are not caught here.
std::string SaveError(const Z9KModel& model, const std::filesystem::path& path) {
    try {
        SaveProjectFile(model, path);
    } catch (const ProjectFileError& e) {
        return e.what();
    }
    ADD_FAILURE() << "the save did not fail";
    return {};
}

// Each part gets its own EXPECT, so one run reports every missing part, and each failure prints
// the whole message.
void ExpectMentions(const std::string& message, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
    }
}

// One refused value: set writes it into a fresh model, and message lists substrings the error must
// contain; it needs at least two entries because the trace reads front() and [1].
struct RefusedCase {
    std::function<void(Z9KModel&)> set;
    std::vector<std::string> message;
};

// A value whose scaled integer would not read back, or that is not a number at all, is
// refused before anything is written.
TEST(ProjectFileSave, ValuesBeyondTheFileAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each bound is the 32-bit int range divided by the field's scale: laenge is scaled by 1000,
    // so it tops out at 2147483.647; spezifisch is scaled by 10000, so 214748.3648 becomes
    // 2147483648, one past the largest int. Cell indices are zero-based but appear one-based in
    // the message, so cell(3, 2) is reported as row 4, column 3.
    const RefusedCase cases[] = {
        {[](Z9KModel& m) { m.cell(3, 2).laenge = 3000000.0; },
         {"cell (row 4, column 3)", "(laenge)", "3000000 m", "2147483.647"}},
        {[](Z9KModel& m) { m.cell(0, 0).laenge = -3000000.0; },
         {"cell (row 1, column 1)", "(laenge)", "-3000000 m", "-2147483.648"}},
        {[nan](Z9KModel& m) { m.cell(5, 8).querschnitt = nan; },
         {"cell (row 6, column 9)", "(querschnitt)", "nan"}},
        {[inf](Z9KModel& m) { m.cell(1, 0).spezifisch = inf; },
         {"cell (row 2, column 1)", "(spezifisch)", "inf"}},
        {[](Z9KModel& m) { m.cell(1, 1).spezifisch = 214748.3648; },
         {"cell (row 2, column 2)", "(spezifisch)", "214748.3647"}},
        {[](Z9KModel& m) { m.LautsprecherListe[4].leistung_PA = 3000000.0; },
         {"loudspeaker slot 5", "(leistung_PA)"}},
        {[](Z9KModel& m) { m.LautsprecherListe[2].leitsung_DSP = 2147483.6475; },
         {"loudspeaker slot 3", "(leitsung_DSP)"}}, // rounds to 2^31
        {[inf](Z9KModel& m) { m.LautsprecherListe[0].gain = -inf; },
         {"loudspeaker slot 1", "(gain)", "-inf"}},
        {[](Z9KModel& m) { m.LautsprecherListe[5].wirkungsgrad = 2200000.0; },
         {"loudspeaker slot 6", "(wirkungsgrad)"}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message.front() + " " + c.message[1]);
        Z9KModel model;
        c.set(model);
        // The text builder throws on its own, so the refusal does not depend on any file being
        // opened.
        EXPECT_THROW(ProjectFileText(model), ProjectFileError);

        TempDir dir;
        ExpectMentions(SaveError(model, dir / "new.z9k"), c.message);
        // After a refused save to a new name, the folder stays empty: no partial target and no
        // temporary file.
        EXPECT_TRUE(FolderContents(dir.path()).empty());

        // With an old file present, a refused save must keep its bytes and leave it as the
        // folder's only entry.
        WriteBytes(dir / "old.z9k", kOldContent);
        ExpectMentions(SaveError(model, dir / "old.z9k"), c.message);
        EXPECT_EQ(ReadBytes(dir / "old.z9k"), kOldContent);
        EXPECT_EQ(FolderContents(dir.path()), std::set<std::string>{"old.z9k"});
    }
}

TEST(ProjectFileSave, MissingFolderNamesFileAndReason) {
    TempDir dir;
    const auto target = dir / "no such folder" / "hall.z9k";
    // The message carries the full target path together with the system's wording for a missing
    // folder.
    ExpectMentions(SaveError(Z9KModel{}, target), {target.string(), "No such file or directory"});
    EXPECT_TRUE(FolderContents(dir.path()).empty());
}

TEST(ProjectFileSave, TargetThatIsAFolderStaysAndNoTemporaryFileRemains) {
    TempDir dir;
    std::filesystem::create_directory(dir / "hall.z9k");
    WriteBytes(dir / "hall.z9k" / "inside", kOldContent);
    // The folder and the file inside it survive, and the parent ends up holding nothing but that
    // folder.
    ExpectMentions(SaveError(Z9KModel{}, dir / "hall.z9k"), {"hall.z9k", "directory"});
    EXPECT_EQ(FolderContents(dir.path()), std::set<std::string>{"hall.z9k"});
    EXPECT_EQ(ReadBytes(dir / "hall.z9k" / "inside"), kOldContent);
}

#ifndef _WIN32
// A write that fails half-way (here: the file size limit of the process, which stops
// writes even for root) leaves the old file as it was.
TEST(ProjectFileSave, WriteFailingHalfWayKeepsTheOldFile) {
    TempDir dir;
    WriteBytes(dir / "hall.z9k", kOldContent);

    // The limit is lowered only around the save, with no ASSERT between lowering and restoring it,
    // so the restore always runs before the reads and checks that follow. SIGXFSZ is ignored so
    // that exceeding the limit makes the write fail with "File too large" instead of ending the
    // test process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes lies below the size of the written file, so the write stops part way through.
    small.rlim_cur = 4096; // a project file takes about 11 KiB
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = SaveError(Z9KModel{}, dir / "hall.z9k");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ExpectMentions(message, {"hall.z9k", "File too large"});
    EXPECT_EQ(ReadBytes(dir / "hall.z9k"), kOldContent);
    EXPECT_EQ(FolderContents(dir.path()), std::set<std::string>{"hall.z9k"});
}

// The second save goes through the symlink. Afterwards hall.z9k must hold the second model's text,
// link.z9k must still be a link rather than a file that replaced it, and hall.z9k must keep mode
// 0640.
TEST(ProjectFileSave, ReplacesTheOldFileKeepingItsPermissionsAndLinks) {
    namespace fs = std::filesystem;
    TempDir dir;
    WriteBytes(dir / "hall.z9k", kOldContent);
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "hall.z9k", mode);
    fs::create_symlink("hall.z9k", dir / "link.z9k");

    Z9KModel model;
    model.cell(0, 0).laenge = 12.0;
    SaveProjectFile(model, dir / "hall.z9k");
    model.cell(0, 0).laenge = 13.0;
    SaveProjectFile(model, dir / "link.z9k");

    EXPECT_EQ(ReadBytes(dir / "hall.z9k"), ProjectFileText(model));
    EXPECT_TRUE(fs::is_symlink(dir / "link.z9k"));
    EXPECT_EQ(fs::status(dir / "hall.z9k").permissions(), mode);
    EXPECT_EQ(FolderContents(dir.path()), (std::set<std::string>{"hall.z9k", "link.z9k"}));
}
#else
// Windows has neither a file size limit nor, for a plain user, symbolic links. A file it
// will not replace (here: one that another program holds open) stands for a save that
// fails, and the old file stays as it was.
TEST(ProjectFileSave, FileThatCannotBeReplacedIsKept) {
    TempDir dir;
    WriteBytes(dir / "hall.z9k", kOldContent);
    std::string message;
    {
        // The stream stays open only for the save inside this block and is closed before the old
        // file is read back.
        std::ifstream held(dir / "hall.z9k", std::ios::binary);
        ASSERT_TRUE(held);
        message = SaveError(Z9KModel{}, dir / "hall.z9k");
    }
    // The reason in the platform's own words ("Access is denied").
    std::string reason = std::system_category().message(ERROR_ACCESS_DENIED);
    // Trims the period and line break that system messages end with, so only the wording itself
    // must appear in the save's message.
    reason.erase(reason.find_last_not_of(" .\r\n") + 1);
    ExpectMentions(message, {"hall.z9k", reason});
    EXPECT_EQ(ReadBytes(dir / "hall.z9k"), kOldContent);
    EXPECT_EQ(FolderContents(dir.path()), std::set<std::string>{"hall.z9k"});
}

// A save that succeeds replaces the contents in place and leaves no second file behind.
TEST(ProjectFileSave, ReplacesTheOldFile) {
    TempDir dir;
    WriteBytes(dir / "hall.z9k", kOldContent);
    Z9KModel model;
    model.cell(0, 0).laenge = 12.0;
    SaveProjectFile(model, dir / "hall.z9k");
    EXPECT_EQ(ReadBytes(dir / "hall.z9k"), ProjectFileText(model));
    EXPECT_EQ(FolderContents(dir.path()), std::set<std::string>{"hall.z9k"});
}
#endif

} // namespace
} // namespace z9k
