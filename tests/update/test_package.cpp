#include "base/Errors.h"
#include "base/FileAccess.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#endif

namespace z9k {
namespace {

using test::Exists;
using test::HeaderFields;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::array<std::uint8_t, kUpdateHeaderSize> AsArray(const std::string& bytes) {
    std::array<std::uint8_t, kUpdateHeaderSize> a{};
    std::copy_n(bytes.begin(), a.size(), a.begin());
    return a;
}

TEST(UpdateHeader, ReadsEveryFieldAtItsOffset) {
    HeaderFields f;
    f.headerMark = 0xA7;
    f.byte1 = 0x11;
    f.byte2 = 0x22;
    f.setupNameLength = 9;
    f.setupNameChars = "Setup_1V2";
    f.setupCrc32 = 0x12345678;
    f.trailerMark = 0xCAFEBABE;
    const UpdateHeader h = ParseUpdateHeader(AsArray(test::HeaderBytes(f)));
    EXPECT_EQ(h.HeaderMark, 0xA7);
    EXPECT_EQ(h.ProgramNameLength, 15);
    EXPECT_EQ(h.ProgramName, "Z9K_RovezaRudud");
    EXPECT_EQ(h.SetupNameLength, 9);
    EXPECT_EQ(h.SetupName, "Setup_1V2");
    EXPECT_EQ(h.SetupCrc32, 0x12345678u);
    EXPECT_EQ(h.TrailerMark, 0xCAFEBABEu);
}

TEST(UpdateHeader, LengthBytesBeyondTheFieldAreCutAtTheField) {
    HeaderFields f;
    f.programNameLength = 200;
    f.programNameChars = "ABCDEFGHIJKLMNOPQRST";
    f.setupNameLength = 255;
    f.setupNameChars = std::string(30, 's');
    const UpdateHeader h = ParseUpdateHeader(AsArray(test::HeaderBytes(f)));
    EXPECT_EQ(h.ProgramName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(h.SetupName, std::string(30, 's'));
    EXPECT_EQ(h.SetupNameLength, 255);
}

TEST(UpdateHeader, SerializeWritesTheSameLayout) {
    HeaderFields f;
    f.headerMark = 0x01;
    f.setupNameLength = 5;
    f.setupNameChars = "Setup";
    f.setupCrc32 = 0xA1B2C3D4;
    f.trailerMark = 0x0F0E0D0C;
    const std::string bytes = test::HeaderBytes(f);
    const auto serialized = SerializeUpdateHeader(ParseUpdateHeader(AsArray(bytes)));
    EXPECT_EQ(std::string(serialized.begin(), serialized.end()), bytes);
}

// One key pair per suite; each test gets its own update folder and an installer.
class PackageTest : public ::testing::Test {
public: // the case tables below reach into the fixture
    static void SetUpTestSuite() {
        if (!test::CanSign()) {
            return;
        }
        s_keys = std::make_unique<TempDir>();
        s_key = test::MakeMinisignKey(s_keys->path(), "maker");
        s_otherKey = test::MakeMinisignKey(s_keys->path(), "other");
    }
    static void TearDownTestSuite() { s_keys.reset(); }

    void SetUp() override {
        if (!test::CanSign()) {
            GTEST_FAIL() << test::kMinisignMissing;
        }
        m_config = test::TestConfig(s_key.publicKeyLine);
    }

    std::filesystem::path Folder() const { return m_dir.path(); }
    std::filesystem::path Signature() const { return m_dir / kSignatureName; }

    // Signs `bytes` into the update folder's signature file with the release statement
    // for the installer `name` (or the trusted comment `comment`).
    void Sign(const std::string& bytes, const std::string& name, const test::MinisignKeyPair& key,
              const std::string& comment = {}) const {
        WriteBytes(m_signing / "installer", bytes);
        ASSERT_TRUE(test::SignWithMinisign(
            key, m_signing / "installer", Signature(),
            comment.empty() ? InstallerStatement(kAnnounced, name.substr(0, name.size() - 4))
                            : comment));
    }

    PackageResult Process() const {
        return ProcessUpdatePackage(m_config, Folder(), Signature(), kAnnounced);
    }

    // Puts a package with this header and installer into the folder, signed by the maker.
    void Prepare(const HeaderFields& header, const std::string& installer) {
        WriteBytes(m_dir / kPackageName,
                   test::PackageBytes(m_config, test::HeaderBytes(header), installer));
        const std::string name = header.setupNameChars.substr(
            0, std::min<std::size_t>(header.setupNameLength, header.setupNameChars.size()));
        const bool signable = std::none_of(name.begin(), name.end(), [](char c) {
            return c == ' ' || static_cast<unsigned char>(c) < 0x20;
        });
        if (!name.empty() && signable) {
            Sign(installer, name + ".exe", s_key);
        }
    }

    void ExpectTemporaryFilesDeleted() const {
        for (std::string_view name :
             {kPackageName, kHeaderXxxName, kHeaderDatName, kUpdateXxxName, kSignatureName}) {
            EXPECT_FALSE(Exists(m_dir / name)) << name;
        }
    }

    // Nothing but the verified installer (if any) is left in the folder.
    std::size_t FilesLeft() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_dir.path())) {
            ++n;
        }
        return n;
    }

    static constexpr ServerVersion kAnnounced{1, 2}; // the test configuration is at 1.1
    static std::unique_ptr<TempDir> s_keys;
    static test::MinisignKeyPair s_key;
    static test::MinisignKeyPair s_otherKey;
    TempDir m_dir;
    TempDir m_signing;
    UpdateConfig m_config;
    const std::string m_installer = test::PatternBytes(9000, 3);
};

std::unique_ptr<TempDir> PackageTest::s_keys;
test::MinisignKeyPair PackageTest::s_key;
test::MinisignKeyPair PackageTest::s_otherKey;

TEST_F(PackageTest, ValidPackageHandsOverTheDecodedInstaller) {
    Prepare(test::ValidHeader(m_config, "Z9K_Setup_1V2", m_installer), m_installer);
    const PackageResult r = Process();
    ASSERT_EQ(r.outcome, PackageOutcome::Verified) << r.reason;
    EXPECT_EQ(r.installer, m_dir / "Z9K_Setup_1V2.exe");
    EXPECT_EQ(ReadBytes(r.installer), m_installer);
    EXPECT_EQ(r.header.SetupName, "Z9K_Setup_1V2");
    ExpectTemporaryFilesDeleted();
    EXPECT_EQ(FilesLeft(), 1u);
}

TEST_F(PackageTest, HeaderVariationsThatDoNotMatter) {
    struct Case {
        const char* what;
        std::function<void(HeaderFields&)> change;
    };
    const Case cases[] = {
        {"header bytes 1 and 2",
         [](HeaderFields& f) {
             f.byte1 = 0xFF;
             f.byte2 = 0x80;
         }},
        {"bytes after the program name",
         [](HeaderFields& f) { f.programNameChars = "Z9K_RovezaRudud\x01XYZ\xFF"; }},
        {"bytes after the set-up name",
         [](HeaderFields& f) { f.setupNameChars += std::string("\0junk\xFF", 6); }},
        {"set-up name of 30 characters",
         [](HeaderFields& f) {
             f.setupNameChars = std::string(30, 'n');
             f.setupNameLength = 30;
         }},
    };
    for (const Case& c : cases) {
        HeaderFields f = test::ValidHeader(m_config, "Setup", m_installer);
        c.change(f);
        Prepare(f, m_installer);
        PackageResult r = Process();
        EXPECT_EQ(r.outcome, PackageOutcome::Verified) << c.what << ": " << r.reason;
        // Closed first: on Windows the verified installer cannot be removed while it is held.
        r.verified.reset();
        std::filesystem::remove(r.installer);
    }
}

TEST_F(PackageTest, HeaderTestsRefuseThePackageWithoutWritingTheInstaller) {
    struct Case {
        const char* what;
        std::function<void(HeaderFields&)> change;
        HeaderCheck check;
    };
    const Case cases[] = {
        {"header mark", [](HeaderFields& f) { f.headerMark ^= 1; }, HeaderCheck::HeaderMark},
        {"header mark is tested first",
         [](HeaderFields& f) {
             f.headerMark ^= 1;
             f.trailerMark ^= 1;
             f.programNameLength = 3;
         },
         HeaderCheck::HeaderMark},
        {"trailer mark", [](HeaderFields& f) { f.trailerMark ^= 0x80000000u; },
         HeaderCheck::TrailerMark},
        {"program name in other case",
         [](HeaderFields& f) { f.programNameChars = "Z9K_ROVEZARUDUD"; }, HeaderCheck::ProgramName},
        {"program name length byte 16",
         [](HeaderFields& f) {
             f.programNameLength = 16;
             f.programNameChars = "Z9K_RovezaRududX";
         },
         HeaderCheck::ProgramName},
        {"program name length byte 14", [](HeaderFields& f) { f.programNameLength = 14; },
         HeaderCheck::ProgramName},
        {"set-up name of 31 characters",
         [](HeaderFields& f) {
             f.setupNameChars = std::string(30, 'n');
             f.setupNameLength = 31;
         },
         HeaderCheck::SetupName},
        {"set-up name with /",
         [](HeaderFields& f) {
             f.setupNameChars = "a/b";
             f.setupNameLength = 3;
         },
         HeaderCheck::SetupName},
        {"set-up name with \\",
         [](HeaderFields& f) {
             f.setupNameChars = "..\\b";
             f.setupNameLength = 4;
         },
         HeaderCheck::SetupName},
        {"set-up name with :",
         [](HeaderFields& f) {
             f.setupNameChars = "C:b";
             f.setupNameLength = 3;
         },
         HeaderCheck::SetupName},
        {"empty set-up name", [](HeaderFields& f) { f.setupNameLength = 0; },
         HeaderCheck::SetupName},
        {"control character in the set-up name",
         [](HeaderFields& f) {
             f.setupNameChars = "a\nb";
             f.setupNameLength = 3;
         },
         HeaderCheck::SetupName},
        {"byte 0x80 or above in the set-up name",
         [](HeaderFields& f) {
             f.setupNameChars = "Setup\xE4";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
        {"set-up name ending in a dot",
         [](HeaderFields& f) {
             f.setupNameChars = "Setup.";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
        {"set-up name with *",
         [](HeaderFields& f) {
             f.setupNameChars = "Set*up";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
        // Names that Windows cannot create: the installer would be downloaded for nothing.
        {"set-up name with ?",
         [](HeaderFields& f) {
             f.setupNameChars = "Setup?";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
        {"set-up name with \"",
         [](HeaderFields& f) {
             f.setupNameChars = "\"Setup\"";
             f.setupNameLength = 7;
         },
         HeaderCheck::SetupName},
        {"set-up name with <",
         [](HeaderFields& f) {
             f.setupNameChars = "Set<up";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
        {"set-up name with >",
         [](HeaderFields& f) {
             f.setupNameChars = "Setup>1";
             f.setupNameLength = 7;
         },
         HeaderCheck::SetupName},
        {"set-up name with |",
         [](HeaderFields& f) {
             f.setupNameChars = "Set|up";
             f.setupNameLength = 6;
         },
         HeaderCheck::SetupName},
    };
    for (const Case& c : cases) {
        HeaderFields f = test::ValidHeader(m_config, "Setup", m_installer);
        c.change(f);
        Prepare(f, m_installer);
        WriteBytes(Signature(), "left by the download");
        const PackageResult r = Process();
        EXPECT_EQ(r.outcome, PackageOutcome::HeaderInvalid) << c.what;
        EXPECT_EQ(CheckUpdateHeader(r.header, m_config), c.check) << c.what;
        EXPECT_FALSE(r.reason.empty()) << c.what;
        ExpectTemporaryFilesDeleted();
        EXPECT_EQ(FilesLeft(), 0u) << c.what;
    }
}

TEST_F(PackageTest, AlteredInstallerFailsTheCrcAndIsDeleted) {
    for (std::size_t at : {std::size_t(0), m_installer.size() / 2, m_installer.size() - 1}) {
        Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
        std::string package = ReadBytes(m_dir / kPackageName);
        package[kUpdateHeaderSize + at] = char(package[kUpdateHeaderSize + at] ^ 0x04);
        WriteBytes(m_dir / kPackageName, package);
        const PackageResult r = Process();
        EXPECT_EQ(r.outcome, PackageOutcome::CrcMismatch) << at;
        EXPECT_TRUE(r.installer.empty());
        EXPECT_FALSE(Exists(m_dir / "Setup.exe"));
        ExpectTemporaryFilesDeleted();
    }
}

TEST_F(PackageTest, InstallerIsDecodedWithTheKeyStartingAgainAtByte63) {
    // 63 is not a multiple of the 38-byte key, so one stream over the whole package
    // combines the installer with other key bytes.
    ASSERT_NE(kUpdateHeaderSize % m_config.fileKey.size(), 0u);
    const std::string header = test::HeaderBytes(test::ValidHeader(m_config, "Setup", m_installer));
    const std::string oneStream = test::XorBytes(header + m_installer, m_config.fileKey);
    EXPECT_NE(oneStream, test::PackageBytes(m_config, header, m_installer));

    Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
    WriteBytes(m_dir / kPackageName, oneStream);
    const PackageResult r = Process();
    EXPECT_EQ(r.outcome, PackageOutcome::CrcMismatch);
}

TEST_F(PackageTest, SignatureAndStatementProblemsDeleteTheInstaller) {
    struct Case {
        const char* what;
        std::function<void(PackageTest&)> arrange;
        PackageOutcome outcome;
        const char* reason;
    };
    using O = PackageOutcome;
    const Case cases[] = {
        {"signature missing", [](PackageTest& t) { std::filesystem::remove(t.Signature()); },
         O::SignatureInvalid, "missing"},
        {"no public key built in", [](PackageTest& t) { t.m_config.publicKey.clear(); },
         O::SignatureInvalid, "No public key"},
        {"public key damaged", [](PackageTest& t) { t.m_config.publicKey = "RWQ"; },
         O::SignatureInvalid, "invalid"},
        {"signed with another key",
         [](PackageTest& t) { t.Sign(t.m_installer, "Setup.exe", s_otherKey); },
         O::SignatureInvalid, "made with key"},
        {"signature of another installer",
         [](PackageTest& t) { t.Sign(t.m_installer + "x", "Setup.exe", s_key); },
         O::SignatureInvalid, "does not match"},
        {"signed under another name",
         [](PackageTest& t) { t.Sign(t.m_installer, "Other.exe", s_key); }, O::StatementInvalid,
         "\"Other.exe\", not for \"Setup.exe\""},
        {"signed for another platform",
         [](PackageTest& t) {
             t.Sign(t.m_installer, "Setup.exe", s_key,
                    InstallerStatement(kAnnounced, "Setup", "otheros"));
         },
         O::StatementInvalid, "signed for the platform \"otheros\""},
        // Statements that name no platform were all made for Windows.
        {"an older statement without a platform, on Linux",
         [](PackageTest& t) {
             t.m_config.platform = "linux";
             t.Sign(t.m_installer, "Setup.exe", s_key,
                    ReleaseStatementText({std::string(kProgramName), kAnnounced, "Setup.exe"}));
         },
         O::StatementInvalid, "platform \"windows\", not for \"linux\""},
        {"minisign's own comment",
         [](PackageTest& t) {
             WriteBytes(t.m_signing / "Setup.exe", t.m_installer);
             ASSERT_TRUE(test::SignWithMinisign(s_key, t.m_signing / "Setup.exe", t.Signature()));
         },
         O::StatementInvalid, "not a release statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateConfig saved = m_config;
        Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
        c.arrange(*this);
        const PackageResult r = Process();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_TRUE(r.installer.empty());
        EXPECT_FALSE(Exists(m_dir / "Setup.exe"));
        ExpectTemporaryFilesDeleted();
        m_config = saved;
    }
}

// A statement that names no platform is a Windows program's, and one that names the
// program's own platform is accepted on it.
TEST_F(PackageTest, TheStatementsPlatformIsTheProgramsOwn) {
    const std::pair<const char*, std::string> cases[] = {
        {"windows", ReleaseStatementText({std::string(kProgramName), kAnnounced, "Setup.exe"})},
        {"windows", InstallerStatement(kAnnounced, "Setup", "windows")},
        {"linux", InstallerStatement(kAnnounced, "Setup", "linux")},
    };
    for (const auto& [platform, comment] : cases) {
        SCOPED_TRACE(comment);
        m_config.platform = platform;
        Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
        Sign(m_installer, "Setup.exe", s_key, comment);
        const PackageResult r = Process();
        EXPECT_EQ(r.outcome, PackageOutcome::Verified) << r.reason;
    }
    EXPECT_EQ(InstallerStatement(kAnnounced, "Setup"),
              InstallerStatement(kAnnounced, "Setup", kOwnPlatform));
}

// Whatever another user planted at a temporary file's name is replaced, never written
// through: a link at the installer's name leaves its target as it was.
TEST_F(PackageTest, PlantedLinksAreReplacedNotFollowed) {
    TempDir elsewhere;
    WriteBytes(elsewhere / "victim", "untouched");
    Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
    for (std::string_view name : {std::string_view("Setup.exe"), kHeaderXxxName, kUpdateXxxName}) {
        if (!test::TryCreateSymlink(elsewhere / "victim", m_dir / name)) {
            GTEST_SKIP() << test::kNoSymlinks;
        }
    }
    const PackageResult r = Process();
    ASSERT_EQ(r.outcome, PackageOutcome::Verified) << r.reason;
    EXPECT_EQ(ReadBytes(elsewhere / "victim"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(r.installer));
    EXPECT_EQ(ReadBytes(r.installer), m_installer);
    EXPECT_EQ(r.digest, DigestOfFile(r.installer));
}

TEST_F(PackageTest, PackageShorterThanTheHeaderIsAFileError) {
    for (std::size_t size : {0u, 1u, 62u}) {
        WriteBytes(m_dir / kPackageName, std::string(size, 'p'));
        WriteBytes(Signature(), "sig");
        try {
            Process();
            ADD_FAILURE() << size << ": no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), "Cannot read the update package \"" +
                                    DisplayPath(m_dir / kPackageName) + "\": it holds " +
                                    std::to_string(size) +
                                    " bytes, fewer than the 63 of its header");
        }
        // Nothing was handed over and the files are left as they were.
        EXPECT_TRUE(Exists(m_dir / kPackageName));
        EXPECT_TRUE(Exists(Signature()));
        EXPECT_FALSE(Exists(m_dir / kHeaderXxxName));
        EXPECT_FALSE(Exists(m_dir / kUpdateXxxName));
    }
}

TEST_F(PackageTest, MissingPackageIsAFileError) {
    EXPECT_THROW(Process(), FileError);
}

TEST_F(PackageTest, TemporaryFileThatCannotBeCreatedIsAFileErrorAndFilesStay) {
    Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
    std::filesystem::create_directory(m_dir / kUpdateXxxName); // in the way of the file
    EXPECT_THROW(Process(), FileError);
    EXPECT_TRUE(Exists(m_dir / kPackageName));
    EXPECT_TRUE(Exists(m_dir / kHeaderDatName));
    EXPECT_FALSE(Exists(m_dir / "Setup.exe"));
}

// The installer is opened for reading once: its CRC-32, its signature and the digest
// handed on are all of the bytes of that one read, so nothing renamed over it between two
// of them can be verified in part. (Linux: inotify counts the opens.)
TEST_F(PackageTest, InstallerIsReadFromOneOpenFile) {
#ifndef __linux__
    GTEST_SKIP() << "inotify counts the opens; Linux only";
#else
    Prepare(test::ValidHeader(m_config, "Z9K_Setup_1V2", m_installer), m_installer);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, m_dir.path().c_str(),
                                  IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE),
              0);
    const PackageResult r = Process();
    int opens = 0;
    int readsClosed = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == "Z9K_Setup_1V2.exe") {
                opens += (event->mask & IN_OPEN) ? 1 : 0;
                readsClosed += (event->mask & IN_CLOSE_NOWRITE) ? 1 : 0;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    ASSERT_EQ(r.outcome, PackageOutcome::Verified) << r.reason;
    EXPECT_EQ(opens, 2);       // written by the decoding, read by the verification
    EXPECT_EQ(readsClosed, 0); // still open as it was verified
    ASSERT_TRUE(r.verified);
    EXPECT_TRUE(r.verified->isOpen());
    EXPECT_EQ(r.verified->digest(), r.digest);
    EXPECT_EQ(r.verified->changedSince(), "");
#endif
}

#ifdef __linux__
// Runs `process` in a process of its own, so that the limits and mounts a test sets there
// leave the test program alone, and tells what came of it: what `process` returned,
// "error: <text>" for a FileError, or "unavailable" when `prepare` (which runs first, in
// the child) returns false. `whileRunning` runs in the test meanwhile.
std::string RunInChild(const std::function<bool()>& prepare,
                       const std::function<std::string()>& process,
                       const std::function<void(pid_t)>& whileRunning) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string said;
        try {
            said = prepare() ? process() : "unavailable";
        } catch (const FileError& e) {
            said = std::string("error: ") + e.what();
        } catch (const std::exception& e) {
            said = std::string("other exception: ") + e.what();
        }
        const ssize_t written = ::write(channel[1], said.data(), said.size());
        ::_exit(written == ssize_t(said.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return "no child";
    }
    whileRunning(child);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, std::size_t(n));
    }
    ::close(channel[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    return said;
}

std::string OutcomeText(const PackageResult& r) {
    return "outcome " + std::to_string(int(r.outcome)) + ": " + r.reason;
}

// Waits up to a minute for `done`; false if it never came.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The installer's decoding meets the limit on the size of the files the process may
// write: the failed write is reported with the installer's name, and no shorter installer
// goes on to its CRC-32 test as if it had been written whole. The package comes through a
// pipe, so that the limit is set only once its split has written all of _Update.xxx (as
// long as the installer): the decoding is the first write to meet it.
TEST_F(PackageTest, AnInstallerThatCannotBeWrittenWholeIsAFileErrorNamingIt) {
    Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
    const std::string package = ReadBytes(m_dir / kPackageName);
    std::filesystem::remove(m_dir / kPackageName);
    ASSERT_EQ(::mkfifo((m_dir / kPackageName).c_str(), 0600), 0);
    constexpr rlim_t kLimit = 5000; // fewer than the installer's 9000 bytes
    // Whether the limit was set once _Update.xxx had been written whole.
    bool split = false;
    const std::string said = RunInChild(
        [] { return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; },
        [&] { return OutcomeText(Process()); },
        [&](pid_t child) {
            int fifo = -1;
            // Opened once the child reads from it (and not at all if it has ended).
            WaitFor([&] {
                fifo = ::open((m_dir / kPackageName).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return fifo >= 0 || ::waitpid(child, nullptr, WNOHANG) != 0;
            });
            if (fifo < 0) {
                return;
            }
            ::fcntl(fifo, F_SETFL, 0);
            const bool sent =
                ::write(fifo, package.data(), package.size()) == ssize_t(package.size());
            split = sent && WaitFor([&] {
                        std::error_code ec;
                        return std::filesystem::file_size(m_dir / kUpdateXxxName, ec) ==
                               m_installer.size();
                    });
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kLimit;
            split = split && ::prlimit(child, RLIMIT_FSIZE, &limit, nullptr) == 0;
            ::close(fifo); // the end of the package
        });
    ASSERT_TRUE(split) << said;
    const std::filesystem::path installer = m_dir / "Setup.exe";
    EXPECT_EQ(said, "error: " + FileErrorText("write", installer, EFBIG));
    // The files are left as they are: the installer as far as it was written.
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(installer, ec), kLimit) << ec.message();
}

// A disk that fills up while the installer is decoded (a small file system of the child's
// own) is named as full, with the folder.
TEST_F(PackageTest, ADiskThatFillsUpDuringTheDecodingIsNamedFull) {
    // 160 KiB fit twice (the package and its _Update.xxx) into 400 KiB, not three times.
    const std::string installer = test::PatternBytes(160 * 1024, 5);
    Prepare(test::ValidHeader(m_config, "Setup", installer), installer);
    const std::string package = ReadBytes(m_dir / kPackageName);
    const std::filesystem::path disk = m_dir / "disk";
    std::filesystem::create_directory(disk);
    const auto ownFileSystem = [&] {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            // A user without the right to mount: as root of a namespace of its own.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                return false;
            }
            // Each of these files takes its text in one write.
            const auto set = [](const char* file, const std::string& text) {
                const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
                const bool done =
                    fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
                if (fd >= 0) {
                    ::close(fd);
                }
                return done;
            };
            if (!set("/proc/self/setgroups", "deny") ||
                !set("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !set("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
                return false;
            }
        }
        // Mounted here only, never seen outside the child.
        return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=400k,mode=0700") == 0;
    };
    const std::string said = RunInChild(
        ownFileSystem,
        [&] {
            WriteBytes(disk / kPackageName, package);
            return OutcomeText(ProcessUpdatePackage(m_config, disk, Signature(), kAnnounced));
        },
        [](pid_t) {});
    if (said == "unavailable") {
        GTEST_SKIP() << "this system lets no process mount a file system of its own";
    }
    EXPECT_EQ(said, "error: " + UpdateWriteFailureText(disk, ENOSPC));
}
#endif

// A package beyond the 1 GiB that the program downloads is refused by its size alone,
// without decoding a byte of it (a sparse file: nothing of it is written to the disk).
TEST_F(PackageTest, PackageOverOneGibibyteIsRefusedBeforeItIsRead) {
    Prepare(test::ValidHeader(m_config, "Setup", m_installer), m_installer);
    std::filesystem::resize_file(m_dir / kPackageName, (std::uintmax_t(1) << 30) + 1);
    const PackageResult r = Process();
    EXPECT_EQ(r.outcome, PackageOutcome::TooLarge);
    EXPECT_NE(r.reason.find("1073741825 bytes, more than the 1073741824"), std::string::npos)
        << r.reason;
    EXPECT_FALSE(Exists(m_dir / "Setup.exe"));
    ExpectTemporaryFilesDeleted();
    EXPECT_EQ(PackageSizeProblem(std::uintmax_t(1) << 30), "");
}

} // namespace
} // namespace z9k
