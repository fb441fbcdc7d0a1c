// Creating the update's files: a file of the same name is replaced, never written into.
#include "update/FileIo.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace z9k {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(RawFileCreate, ReplacesAFileOfThatNameWithAnEmptyOne) {
    TempDir dir;
    const std::filesystem::path target = dir / "Setup.exe";
    WriteBytes(target, "stale bytes of an older file");
    RawFile file;
    ASSERT_EQ(file.create(target), 0);
    ASSERT_TRUE(file.writeAll("new", 3));
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(ReadBytes(target), "new");
}

// In a folder where the file cannot be removed, the exclusive create is all that stands
// between the routine and a file that someone else left there: it must refuse, not open
// that file and write over part of it.
TEST(RawFileCreate, RefusesAFileItCannotRemoveAndLeavesItAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only folder does not keep its files on Windows";
#else
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root removes a file from a read-only folder";
    }
    TempDir dir;
    const std::filesystem::path target = dir / "Setup.exe";
    WriteBytes(target, "stale bytes of another file");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    RawFile file;
    const int error = file.create(target);
    const bool opened = file.isOpen();
    if (opened) {
        file.writeAll("new", 3);
        file.close();
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(error, EEXIST);
    EXPECT_FALSE(opened);
    EXPECT_EQ(ReadBytes(target), "stale bytes of another file");
#endif
}

} // namespace
} // namespace z9k
