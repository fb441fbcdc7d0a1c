#include "base/Errors.h"
#include "update/UpdateFolder.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace z9k {
namespace {

using test::TempDir;

#ifndef _WIN32
// Here the temporary folder is shared by every user: the update gets a private one in it.

mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CreateUpdateFolder, EveryUpdateGetsANewFolderForTheUserOnly) {
    TempDir base;
    const mode_t oldMask = ::umask(0);
    const std::filesystem::path first = CreatePrivateFolder(base.path(), UpdateFolderPrefix());
    const std::filesystem::path second = CreatePrivateFolder(base.path(), UpdateFolderPrefix());
    ::umask(oldMask);
    EXPECT_NE(first, second);
    for (const auto& folder : {first, second}) {
        EXPECT_EQ(folder.parent_path(), base.path());
        EXPECT_EQ(
            folder.filename().string().rfind("z9k-update-" + std::to_string(::geteuid()) + "-", 0),
            0u)
            << folder;
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    }
}

// Only what earlier updates of this user left goes: their folders, with what is in them,
// but not what a link among them points to, nor anything else in the temporary folder.
TEST(CreateUpdateFolder, RemovesOnlyTheUsersOwnLeftovers) {
    TempDir base;
    TempDir elsewhere;
    test::WriteBytes(elsewhere / "target", "kept");
    const std::string prefix = UpdateFolderPrefix();
    const auto leftover = base / (prefix + "abc123");
    std::filesystem::create_directory(leftover);
    test::WriteBytes(leftover / "Z9K_Setup_1V2.exe", "old installer");
    std::filesystem::create_symlink(elsewhere / "target", leftover / "link");
    std::filesystem::create_directory(base / prefix.substr(0, prefix.size() - 1)); // older form
    std::filesystem::create_directory_symlink(elsewhere.path(), base / (prefix + "linked"));
    std::filesystem::create_directory(base / "z9k-update-other");
    std::filesystem::create_directory(base / (prefix + "toolongname"));
    test::WriteBytes(base / (prefix + "afile1"), "a file of that name");

    const std::filesystem::path fresh = CreateUpdateFolder(base.path());
    std::vector<std::string> expected = {fresh.filename().string(), prefix + "afile1",
                                         prefix + "linked", prefix + "toolongname",
                                         "z9k-update-other"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(base.path()), expected);
    EXPECT_EQ(test::ReadBytes(elsewhere / "target"), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(fresh));
}

TEST(CreateUpdateFolder, FolderOfAnotherUserIsLeftAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempDir base;
    const auto foreign = base / (UpdateFolderPrefix() + "xyz789");
    std::filesystem::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    CreateUpdateFolder(base.path());
    EXPECT_TRUE(std::filesystem::is_directory(foreign));
}

TEST(CreateUpdateFolder, LiesUnderTheSystemsTemporaryFolder) {
    TempDir base;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", base.path().c_str(), 1);
    const std::filesystem::path folder = CreateUpdateFolder();
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(folder.parent_path(), base.path());
}

// A temporary folder that everyone may write in must have its sticky bit: without it
// another user could rename the update's folder away and put their own in its place.
TEST(CreateUpdateFolder, ABaseEveryoneMayWriteInNeedsItsStickyBit) {
    TempDir base;
    const struct {
        mode_t mode;
        bool refused;
    } cases[] = {{0777, true}, {0773, true}, {01777, false}, {0775, false}, {0700, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(base.path().c_str(), c.mode), 0);
        try {
            const std::filesystem::path folder = CreateUpdateFolder(base.path());
            EXPECT_FALSE(c.refused) << "created " << folder;
            RemoveUpdateFolder(folder);
        } catch (const FileError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            const std::string start =
                "Cannot create a folder for the update in \"" + DisplayPath(base.path()) + "\": ";
            EXPECT_EQ(std::string(e.what()).substr(0, start.size()), start) << e.what();
            EXPECT_NE(std::string(e.what()).find("sticky bit"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(Names(base.path()).empty());
    }
    ::chmod(base.path().c_str(), 0700);
}

// A second instance that opens its update check cleans only folders no one holds: the
// folder the first instance is working in stays, with its files, until it lets go.
TEST(CreateUpdateFolder, AFolderInUseByAnotherInstanceIsLeftAlone) {
    TempDir base;
    const std::filesystem::path inUse = CreateUpdateFolder(base.path());
    test::WriteBytes(inUse / "Z9K_RovezaRudud_Setup.htm", "downloading");
    EXPECT_TRUE(UpdateFolderInUse(inUse));
    const auto otherInstance = [&] {
        // A process of its own, as a second instance of the program is.
        const pid_t child = ::fork();
        if (child == 0) {
            const std::filesystem::path own = CreateUpdateFolder(base.path());
            ::_exit(test::Exists(inUse / "Z9K_RovezaRudud_Setup.htm") && own != inUse ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(otherInstance(), 0);
    EXPECT_EQ(test::ReadBytes(inUse / "Z9K_RovezaRudud_Setup.htm"), "downloading");
    // Once the first lets go (the program has ended), its folder is a leftover.
    ReleaseUpdateFolder(inUse);
    EXPECT_FALSE(UpdateFolderInUse(inUse));
    EXPECT_EQ(otherInstance(), 1);
    EXPECT_FALSE(test::Exists(inUse));
}

// Other instances that clean the temporary folder at the moment this one makes its new
// folder (here threads of their own, cleaning without a pause) never take the new folder
// away: what CreateUpdateFolder hands out is there and held.
TEST(CreateUpdateFolder, ANewFolderIsHeldWhileOtherInstancesClean) {
    TempDir base;
    std::atomic<bool> stop{false};
    std::vector<std::thread> otherInstances;
    for (int i = 0; i < 8; ++i) {
        otherInstances.emplace_back([&] {
            while (!stop) {
                RemoveLeftoverUpdateFolders(base.path());
            }
        });
    }
    int lost = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::filesystem::path folder = CreateUpdateFolder(base.path());
        if (!std::filesystem::is_directory(folder) || !UpdateFolderInUse(folder)) {
            ++lost;
        }
        RemoveUpdateFolder(folder);
    }
    stop = true;
    for (std::thread& t : otherInstances) {
        t.join();
    }
    EXPECT_EQ(lost, 0);
}

TEST(RemoveUpdateFolder, RemovesAnUpdateFolderAndNothingElse) {
    TempDir base;
    TempDir elsewhere;
    test::WriteBytes(elsewhere / "target", "kept");
    const std::filesystem::path folder = CreateUpdateFolder(base.path());
    test::WriteBytes(folder / "Setup.exe", "x");
    std::filesystem::create_symlink(elsewhere / "target", folder / "link");
    RemoveUpdateFolder(folder);
    EXPECT_FALSE(test::Exists(folder));
    EXPECT_EQ(test::ReadBytes(elsewhere / "target"), "kept");

    // A folder that is not an update folder is never removed.
    RemoveUpdateFolder(elsewhere.path());
    EXPECT_TRUE(test::Exists(elsewhere / "target"));
    std::filesystem::create_directory_symlink(elsewhere.path(),
                                              base / (UpdateFolderPrefix() + "linkto"));
    RemoveUpdateFolder(base / (UpdateFolderPrefix() + "linkto"));
    EXPECT_TRUE(test::Exists(elsewhere / "target"));
}

#else
// Each update gets a new, empty folder, and the one an earlier update left goes with it.
TEST(CreateUpdateFolder, EveryUpdateGetsANewFolderThatRemoveTakesAway) {
    TempDir base;
    test::WriteBytes(base / "kept.txt", "kept");
    const std::filesystem::path first = CreateUpdateFolder(base.path());
    test::WriteBytes(first / "Z9K_Setup_1V2.exe", "old installer");
    ReleaseUpdateFolder(first); // the earlier update has ended
    const std::filesystem::path second = CreateUpdateFolder(base.path());
    EXPECT_NE(first, second);
    EXPECT_FALSE(test::Exists(first));
    EXPECT_EQ(second.parent_path(), base.path());
    EXPECT_EQ(second.filename().string().rfind(UpdateFolderPrefix(), 0), 0u) << second;
    EXPECT_TRUE(std::filesystem::is_empty(second));
    test::WriteBytes(second / "Setup.exe", "x");
    RemoveUpdateFolder(second);
    EXPECT_FALSE(test::Exists(second));
    RemoveUpdateFolder(base.path()); // not an update folder: left alone
    EXPECT_EQ(test::ReadBytes(base / "kept.txt"), "kept");
}

// Windows gives each user a temporary folder of their own (TMP); the update uses it, in the
// long form of its name even when TMP holds the short one.
TEST(TemporaryFolder, IsTheUsersOwnInItsLongForm) {
    TempDir base;
    const std::filesystem::path folder = base / "Update folder with a long name";
    std::filesystem::create_directory(folder);
    std::wstring shortForm(MAX_PATH + 1, L'\0');
    const DWORD n = GetShortPathNameW(folder.c_str(), shortForm.data(), DWORD(shortForm.size()));
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, shortForm.size());
    shortForm.resize(n);
    ASSERT_NE(shortForm, folder.wstring()) << "no short name to test with";

    std::wstring saved(32767, L'\0');
    const DWORD savedSize = GetEnvironmentVariableW(L"TMP", saved.data(), DWORD(saved.size()));
    saved.resize(savedSize);
    ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", shortForm.c_str()));
    std::filesystem::path result;
    try {
        result = TemporaryFolder();
    } catch (const FileError& e) {
        ADD_FAILURE() << e.what();
    }
    SetEnvironmentVariableW(L"TMP", savedSize > 0 ? saved.c_str() : nullptr);

    EXPECT_EQ(result, folder / "");
}
#endif

// A write that failed says a full disk is full and names the folder either way.
TEST(UpdateWriteFailureText, AFullDiskIsNamedWithTheFolder) {
    const std::filesystem::path folder = std::filesystem::path("tmp") / "z9k-update-1-abcdef";
    const std::string shown = DisplayPath(folder);
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {ENOSPC, "The disk is full: the update does not fit into \"" + shown + "\"."},
        {EFBIG, "The update cannot be written into \"" + shown +
                    "\": " + std::generic_category().message(EFBIG)},
        {EIO, "The update cannot be written into \"" + shown +
                  "\": " + std::generic_category().message(EIO)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(UpdateWriteFailureText(folder, c.error), c.text);
        EXPECT_EQ(IsDiskFull(c.error), c.error == ENOSPC);
    }
}

TEST(CreateUpdateFolder, BaseThatCannotTakeTheFolderIsAFileError) {
    TempDir base;
    const std::filesystem::path missing = base / "missing" / "deeper";
    try {
        CreateUpdateFolder(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        const std::string start =
            "Cannot create a folder for the update in \"" + DisplayPath(missing) + "\": ";
        EXPECT_EQ(std::string(e.what()).substr(0, start.size()), start) << e.what();
        EXPECT_GT(std::string(e.what()).size(), start.size()) << "no reason";
    }
}

} // namespace
} // namespace z9k
