#include "FileBytes.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/FileAccess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace z9k {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr std::size_t kCap = std::size_t(64) << 20; // the project file's cap

// Bytes that differ from block to block, so that a block lost or read twice shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + i / kFileBlockSize) & 0xFF);
    }
    return bytes;
}

// A sparse file: far larger than the cap without using the disk.
std::filesystem::path SparseFile(const TempDir& dir, std::uintmax_t size) {
    const std::filesystem::path file = dir / "huge.z9k";
    WriteBytes(file, "<XML>");
    std::filesystem::resize_file(file, size);
    return file;
}

// The error ReadFileBytes gives, or none.
std::optional<std::error_code> ReadError(const std::filesystem::path& file, std::size_t cap) {
    try {
        ReadFileBytes(file, cap);
    } catch (const std::system_error& e) {
        return e.code();
    }
    return std::nullopt;
}

// The bytes this process has read so far through read calls; none where the system does
// not count them.
std::optional<std::uint64_t> BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return std::nullopt;
}

TEST(FileAccessRead, ReturnsTheWholeFileUpToTheCapAndRefusesOneByteMore) {
    TempDir dir;
    const std::size_t cap = 3 * kFileBlockSize + 5;
    struct Case {
        std::size_t size;
        bool refused;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{kFileBlockSize, false},
                         Case{cap, false}, Case{cap + 1, true}, Case{4 * kFileBlockSize, true}}) {
        SCOPED_TRACE(c.size);
        const std::string bytes = Pattern(c.size);
        WriteBytes(dir / "file", bytes);
        if (c.refused) {
            try {
                ReadFileBytes(dir / "file", cap);
                ADD_FAILURE() << "not refused";
            } catch (const std::system_error& e) {
                EXPECT_EQ(e.code(), std::errc::file_too_large);
                EXPECT_EQ(e.code().message(), std::strerror(EFBIG));
            }
        } else {
            EXPECT_EQ(ReadFileBytes(dir / "file", cap), bytes);
        }
    }
}

TEST(FileAccessRead, NamesTheReasonOfAFileThatCannotBeRead) {
    TempDir dir;
    EXPECT_EQ(ReadError(dir / "missing", kCap), std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReadError(dir.path(), kCap), std::errc::is_a_directory);
}

// A 70 MiB file is refused by its size alone: the refusal costs no read of its content
// (before, the whole file was read, 1.1 s and 135 MB, and then refused).
TEST(FileAccessRead, RefusesAFileAboveTheCapWithoutReadingIt) {
    TempDir dir;
    const std::filesystem::path huge = SparseFile(dir, std::uintmax_t(70) << 20);
    const std::optional<std::uint64_t> before = BytesReadByThisProcess();
    if (!before) {
        GTEST_SKIP() << "this system does not count the bytes a process reads";
    }
    try {
        ReadFileBytes(huge, kCap);
        ADD_FAILURE() << "not refused";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_too_large);
        EXPECT_STREQ(e.what(), std::strerror(EFBIG));
    }
    const std::optional<std::uint64_t> after = BytesReadByThisProcess();
    ASSERT_TRUE(after);
    // What the counter counts besides: its own file, read twice.
    EXPECT_LT(*after - *before, 64u * 1024u) << "the file was read";
}

// A file above the cap that nobody may read still gets the size error: the refusal comes
// before the file is opened.
TEST(FileAccessRead, RefusesAnUnreadableFileAboveTheCapByItsSize) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits that keep the owner from reading";
#else
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file without read permission";
    }
    TempDir dir;
    const std::filesystem::path huge = SparseFile(dir, std::uintmax_t(70) << 20);
    std::filesystem::permissions(huge, std::filesystem::perms::none);
    EXPECT_EQ(ReadError(huge, kCap), std::errc::file_too_large);
    // Within the cap the same file cannot be read, which shows the permission holds.
    EXPECT_EQ(ReadError(huge, std::size_t(80) << 20), std::errc::permission_denied);
#endif
}

TEST(FileAccessBlocks, HandsOverEveryByteInOrderInBlocks) {
    TempDir dir;
    const std::string bytes = Pattern(5 * kFileBlockSize + 123);
    WriteBytes(dir / "file", bytes);
    FileHandle in;
    ASSERT_EQ(in.openRead(dir / "file"), 0);
    // Whatever was read before stays read: the blocks start where the file stands.
    char first[10];
    ASSERT_EQ(in.readFull(first, sizeof first), 10);
    std::string seen;
    std::vector<std::size_t> sizes;
    EXPECT_EQ(ReadBlocks(in,
                         [&](const unsigned char* data, std::size_t size) {
                             seen.append(reinterpret_cast<const char*>(data), size);
                             sizes.push_back(size);
                         }),
              0);
    EXPECT_EQ(seen, bytes.substr(10));
    for (std::size_t size : sizes) {
        EXPECT_GT(size, 0u);
        EXPECT_LE(size, kFileBlockSize);
    }
}

TEST(FileAccessBlocks, GivesTheReasonOfAReadThatFails) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows does not open a folder for reading";
#else
    TempDir dir;
    FileHandle in;
    ASSERT_EQ(in.openRead(dir.path()), 0); // a folder opens, but cannot be read
    int calls = 0;
    EXPECT_EQ(ReadBlocks(in, [&](const unsigned char*, std::size_t) { ++calls; }), EISDIR);
    EXPECT_EQ(calls, 0);
#endif
}

// The temporary file of a save is created only where nothing is: an existing file is
// neither opened nor changed. The new file can be written again afterwards (a missing
// permission argument on Windows would leave it read-only).
TEST(FileAccessCreate, RefusesAnExistingFileAndMakesAWritableNewOne) {
    const std::string oldContent = "the previous project, which must survive\r\n";
    TempDir dir;
    WriteBytes(dir / "there", oldContent);
    FileHandle file;
    EXPECT_EQ(file.createNew(dir / "there"), EEXIST);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(ReadBytes(dir / "there"), oldContent);

    ASSERT_EQ(file.createNew(dir / "new"), 0) << std::strerror(file.error());
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(FileHandle().createNew(dir / "new"), EEXIST);
    WriteBytes(dir / "new", "written again");
    EXPECT_EQ(ReadBytes(dir / "new"), "written again");
}

// A dangling symbolic link is something: the create neither follows it nor makes the file
// it points to.
TEST(FileAccessCreate, RefusesADanglingSymbolicLink) {
    TempDir dir;
    if (!test::TryCreateSymlink(dir / "elsewhere", dir / "link")) {
        GTEST_SKIP() << test::kNoSymlinks;
    }
    FileHandle file;
    EXPECT_EQ(file.createNew(dir / "link"), EEXIST);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// Text from the window or the command line names the file it spells, also beyond ASCII.
TEST(FileAccessPaths, Utf8TextNamesTheFileItSpells) {
    TempDir dir;
    const std::string name = "Hall\xC3\xA9 \xC5\x81\xC3\xB3"
                             "d\xC5\xBA.z9k";
    WriteBytes(dir.path() / PathFromUtf8(name), "x");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::u8string u8 = entry.path().filename().u8string();
        names.insert(std::string(u8.begin(), u8.end()));
    }
    EXPECT_EQ(names, std::set<std::string>{name});
    EXPECT_EQ(DisplayPath(PathFromUtf8(name)), name);
}

} // namespace
} // namespace z9k
