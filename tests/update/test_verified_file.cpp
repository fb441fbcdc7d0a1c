// The installer as it was verified: its sums come from the one read of the one open file,
// and before the start its name must still lead to that file with that content.
#include "base/Errors.h"
#include "update/Minisign.h"
#include "update/VerifiedFile.h"

#include "UpdateTestSupport.h"

#include <sodium.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace z9k {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// BLAKE2b of `bytes` with an output of N bytes, straight from libsodium.
template <std::size_t N> std::array<std::uint8_t, N> Blake2b(const std::string& bytes) {
    EXPECT_GE(sodium_init(), 0);
    std::array<std::uint8_t, N> out{};
    crypto_generichash(out.data(), N, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    return out;
}

TEST(VerifiedFile, SumsAreThoseOfTheBytesRead) {
    TempDir dir;
    // Empty, one byte, and across the 64 KiB blocks it reads in.
    for (const std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(65536 + 1), std::size_t(3 * 65536 - 7)}) {
        SCOPED_TRACE(size);
        const std::string bytes = test::PatternBytes(size, 7);
        WriteBytes(dir / "Setup.exe", bytes);
        const VerifiedFile f = VerifiedFile::Read(dir / "Setup.exe");
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(f.path(), dir / "Setup.exe");
        EXPECT_EQ(f.crc32(), test::ReferenceCrc32(bytes));
        EXPECT_EQ(f.prehash(), Blake2b<64>(bytes));
        EXPECT_EQ(f.digest(), Blake2b<32>(bytes));
        EXPECT_EQ(f.changedSince(), "");
    }
}

TEST(VerifiedFile, OnlyARegularFileUnderItsOwnNameIsRead) {
    TempDir dir;
    WriteBytes(dir / "real.exe", "installer");
    EXPECT_THROW(VerifiedFile::Read(dir / "missing.exe"), FileError);
    EXPECT_THROW(VerifiedFile::Read(dir.path()), FileError);
#ifndef _WIN32
    // The messages name the file and say why.
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing.exe",
         "Cannot open \"" + DisplayPath(dir / "missing.exe") + "\": No such file or directory"},
        {dir.path(), "\"" + DisplayPath(dir.path()) + "\" is not a regular file"},
    };
    for (const Case& c : cases) {
        try {
            VerifiedFile::Read(c.file);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
#endif
    if (test::TryCreateSymlink(dir / "real.exe", dir / "link.exe")) {
        EXPECT_THROW(VerifiedFile::Read(dir / "link.exe"), FileError);
    }
}

// The check just before the start: every way the name can come to lead elsewhere, or to
// other bytes, is told; an untouched file passes.
TEST(VerifiedFile, ChangedSinceTellsEveryReplacement) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        const char* reason; // empty: unchanged
    };
    const Case cases[] = {
        {"untouched", [](const std::filesystem::path&) {}, ""},
        {"rewritten in place",
         [](const std::filesystem::path& f) { WriteBytes(f, "#!/bin/sh\necho other\n"); },
         "its content has changed"},
        // Same bytes, but a file that its owner can rewrite after the check.
        {"an identical copy renamed over it",
         [](const std::filesystem::path& f) {
             WriteBytes(f.parent_path() / "copy", ReadBytes(f));
             std::filesystem::rename(f.parent_path() / "copy", f);
         },
         "another file has been put in its place"},
        {"another file renamed over it",
         [](const std::filesystem::path& f) {
             WriteBytes(f.parent_path() / "other", "#!/bin/sh\necho planted\n");
             std::filesystem::rename(f.parent_path() / "other", f);
         },
         "another file has been put in its place"},
        {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); },
         "Cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path installer = dir / "Setup.exe";
        WriteBytes(installer, "#!/bin/sh\necho verified\n");
#ifdef _WIN32
        // Held without write or delete sharing, nothing can change it while it is open
        // (HeldFileCannotBeReplacedOrDeleted).
        if (*c.reason != '\0') {
            continue;
        }
#endif
        const VerifiedFile f = VerifiedFile::Read(installer);
        c.change(installer);
        const std::string changed = f.changedSince();
        if (*c.reason == '\0') {
            EXPECT_EQ(changed, "");
        } else {
            EXPECT_NE(changed.find(c.reason), std::string::npos) << changed;
        }
    }
}

#ifdef _WIN32
TEST(VerifiedFile, HeldFileCannotBeReplacedOrDeleted) {
    TempDir dir;
    WriteBytes(dir / "Setup.exe", "installer");
    WriteBytes(dir / "other", "planted");
    VerifiedFile f = VerifiedFile::Read(dir / "Setup.exe");
    std::error_code ec;
    std::filesystem::rename(dir / "other", dir / "Setup.exe", ec);
    EXPECT_TRUE(ec);
    EXPECT_FALSE(std::filesystem::remove(dir / "Setup.exe", ec));
    EXPECT_EQ(ReadBytes(dir / "Setup.exe"), "installer");
    EXPECT_EQ(f.changedSince(), "");
    f.release();
    EXPECT_TRUE(std::filesystem::remove(dir / "Setup.exe"));
}
#else
// The execute right goes to the file that was verified, never to what its name leads to.
TEST(VerifiedFile, ExecuteRightGoesThroughTheOpenFile) {
    TempDir dir;
    WriteBytes(dir / "Setup.exe", "verified");
    ASSERT_EQ(::chmod((dir / "Setup.exe").c_str(), 0640), 0);
    std::filesystem::create_hard_link(dir / "Setup.exe", dir / "held");
    const VerifiedFile f = VerifiedFile::Read(dir / "Setup.exe");
    WriteBytes(dir / "other", "planted");
    ASSERT_EQ(::chmod((dir / "other").c_str(), 0640), 0);
    std::filesystem::rename(dir / "other", dir / "Setup.exe");
    EXPECT_TRUE(f.makeExecutable());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "held").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0740u);
    ASSERT_EQ(::stat((dir / "Setup.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#endif

} // namespace
} // namespace z9k
