#include "base/Errors.h"
#include "update/UpdateFolder.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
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

std::filesystem::path Expected(const TempDir& base) {
    return base / ("z9k-update-" + std::to_string(::geteuid()));
}

std::string RefusalOf(const std::filesystem::path& base) {
    try {
        PrivateUpdateFolder(base);
    } catch (const FileError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(PrivateUpdateFolder, CreatedForTheUserOnlyWithMode0700) {
    TempDir base;
    const mode_t oldMask = ::umask(0);
    const std::filesystem::path folder = PrivateUpdateFolder(base.path());
    ::umask(oldMask);
    EXPECT_EQ(folder, Expected(base));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A second call uses the same folder and keeps what is in it.
    test::WriteBytes(folder / "kept", "x");
    EXPECT_EQ(PrivateUpdateFolder(base.path()), folder);
    EXPECT_TRUE(test::Exists(folder / "kept"));
}

TEST(PrivateUpdateFolder, RightsOfOthersAreTakenAway) {
    for (mode_t mode : {0777u, 0755u, 0722u, 0500u}) {
        TempDir base;
        const auto folder = Expected(base);
        std::filesystem::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        EXPECT_EQ(PrivateUpdateFolder(base.path()), folder) << std::oct << mode;
        EXPECT_EQ(ModeOf(folder), 0700u) << std::oct << mode;
    }
}

TEST(PrivateUpdateFolder, SymbolicLinkIsRefused) {
    TempDir base;
    TempDir elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), Expected(base));
    const std::string refusal = RefusalOf(base.path());
    EXPECT_NE(refusal.find("symbolic link"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(Expected(base).string()), std::string::npos) << refusal;
    // The folder behind the link was not touched.
    EXPECT_EQ(ModeOf(elsewhere.path()), 0700u);
}

TEST(PrivateUpdateFolder, SymbolicLinkToNothingIsRefused) {
    TempDir base;
    std::filesystem::create_directory_symlink(base / "nowhere", Expected(base));
    EXPECT_NE(RefusalOf(base.path()).find("symbolic link"), std::string::npos);
    EXPECT_FALSE(test::Exists(base / "nowhere"));
}

TEST(PrivateUpdateFolder, FileInItsPlaceIsRefused) {
    TempDir base;
    test::WriteBytes(Expected(base), "not a folder");
    EXPECT_NE(RefusalOf(base.path()).find("not a folder"), std::string::npos);
}

TEST(PrivateUpdateFolder, FolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    TempDir base;
    const auto folder = Expected(base);
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const std::string refusal = RefusalOf(base.path());
    EXPECT_NE(refusal.find("belongs to user 65534"), std::string::npos) << refusal;
}

TEST(PrivateUpdateFolder, BaseThatCannotTakeTheFolderIsAFileError) {
    TempDir base;
    EXPECT_THROW(PrivateUpdateFolder(base / "missing" / "deeper"), FileError);
}

TEST(UpdateTempFolder, LiesUnderTheSystemsTemporaryFolder) {
    TempDir base;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", base.path().c_str(), 1);
    const std::filesystem::path folder = UpdateTempFolder();
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_EQ(folder, Expected(base));
    EXPECT_EQ(ModeOf(folder), 0700u);
}

#else
// Windows gives each user a temporary folder of their own (TMP); the update uses it, in the
// long form of its name even when TMP holds the short one.
TEST(UpdateTempFolder, IsTheUsersTemporaryFolderInItsLongForm) {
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
        result = UpdateTempFolder();
    } catch (const FileError& e) {
        ADD_FAILURE() << e.what();
    }
    SetEnvironmentVariableW(L"TMP", savedSize > 0 ? saved.c_str() : nullptr);

    EXPECT_EQ(result, folder / "");
}
#endif

} // namespace
} // namespace z9k
