// The maker's side: the writers of the version file and the package, and the z9k-publish
// tool end to end, its output going through the program's own checks with a signature
// made by minisign.
#include "base/Errors.h"
#include "files/ProjectFile.h"
#include "update/UpdateCheck.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace z9k {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The last segment of an address: the name z9k-publish gives its file.
std::string FileNameForTest(const std::string& url) {
    return url.substr(url.rfind('/') + 1);
}

unsigned ByteSum(std::string_view text) {
    unsigned sum = 0;
    for (char c : text) {
        sum += static_cast<unsigned char>(c);
    }
    return sum % 256;
}

TEST(CompleteVersionText, LastLineBringsTheSumToZeroAndIsTheOnlyOneAdded) {
    for (const std::string base : {"Z9K 1V2", "Z9K 1V2\n", "Z9K 1V2\r\nNew\r\n", "Z9K 1V2\r\nNew",
                                   "Z9K 1V2\n\xE4\xF6\xFC"}) {
        for (int extra = 0; extra < 256; ++extra) { // every remainder of the sum
            const std::string text = base + std::string(std::size_t(extra), 'a');
            const std::string complete = CompleteVersionText(text);
            EXPECT_EQ(ByteSum(complete), 0u) << text;
            const auto lines = SplitLines(complete);
            const std::string& last = lines.back();
            EXPECT_EQ(last.rfind("# byte sum: ", 0), 0u) << last;
            ASSERT_EQ(last.size(), 15u) << last;
            for (char c : last.substr(12)) {
                EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
            }
            const auto original = SplitLines(text);
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), original) << text;
        }
    }
    EXPECT_EQ(CompleteVersionText("Z9K 1V2\r\nNew").substr(0, 14), "Z9K 1V2\r\nNew\r\n");
}

TEST(CheckSetupName, Table) {
    struct Case {
        std::string name;
        const char* error; // nullptr: accepted
    };
    const Case cases[] = {
        {"Z9K_Setup_1V2", nullptr},
        {std::string(30, 'n'), nullptr},
        {"Setup (1.2)", nullptr},
        {"", "empty"},
        {std::string(31, 'n'), "at most 30"},
        {"a/b", "holds \"/\""},
        {"a\\b", "holds \"\\\""},
        {"C:b", "holds \":\""},
        {"a*b", "holds \"*\""},
        {"a|b", "holds \"|\""},
        {"Setup.", "end in a blank or a dot"},
        {" Setup", "start with a blank"},
        {"Set\tup", "printable ASCII"},
        {"Set\xC3\xBCp", "printable ASCII"},
    };
    for (const Case& c : cases) {
        if (c.error == nullptr) {
            EXPECT_NO_THROW(CheckSetupName(c.name)) << c.name;
            continue;
        }
        try {
            CheckSetupName(c.name);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const PublishError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(SetupNameOf, DropsOnlyAFinalExe) {
    EXPECT_EQ(SetupNameOf("dist/Z9K_Setup.exe"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("Z9K_Setup.EXE"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("Z9K_Setup"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("a.exe.exe"), "a.exe");
    EXPECT_EQ(SetupNameOf("setup.zip"), "setup.zip");
}

TEST(CheckVersionText, Table) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"Z9K_RovezaRudud 1V2\nNew", true},
        {"1V2", true},
        {"Z9K 255V255", true},
        {"", false},
        {"Z9K 1.2", false},
        {"Z9K 1V2 - 06.03.2023", false},
        {"Z9K 1V2 ", false},
        {"Z9K 256V0", false},
        {"Z9K 1V256", false},
        {"Z9K V2", false},
        {"Z9K 1V", false},
        {"Z9K 12", false},
        {"Z9K 1V2V3", false},
        {std::string("Z9K 1V2\nA\0B", 11), false},
    };
    for (const Case& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(CheckVersionText(c.text)) << c.text;
        } else {
            EXPECT_THROW(CheckVersionText(c.text), PublishError) << c.text;
        }
    }
    EXPECT_EQ(CheckVersionText("Z9K 2V7"), (ServerVersion{2, 7}));
}

TEST(WriteUpdatePackage, HeaderAndInstallerAreLaidOutAndEncodedAsTheProgramReadsThem) {
    TempDir dir;
    const UpdateConfig config = test::TestConfig();
    const std::string installer = test::PatternBytes(5000, 9);
    WriteBytes(dir / "in.exe", installer);
    WriteUpdatePackage(config, dir / "in.exe", "Z9K_Setup_1V2", dir / "package");
    const std::string expected = test::PackageBytes(
        config, test::HeaderBytes(test::ValidHeader(config, "Z9K_Setup_1V2", installer)),
        installer);
    EXPECT_EQ(ReadBytes(dir / "package"), expected);
    // Only the package is left: the pieces it was made of are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(WriteUpdatePackage, RefusesABadSetupNameAndAMissingInstaller) {
    TempDir dir;
    const UpdateConfig config = test::TestConfig();
    WriteBytes(dir / "in.exe", "x");
    EXPECT_THROW(WriteUpdatePackage(config, dir / "in.exe", "a:b", dir / "p"), PublishError);
    EXPECT_THROW(WriteUpdatePackage(config, dir / "missing.exe", "a", dir / "p"), FileError);
    EXPECT_FALSE(Exists(dir / "p"));
}

TEST(WriteVersionFile, ProgramReadsWhatItWrites) {
    TempDir dir;
    const UpdateConfig config = test::TestConfig();
    WriteVersionFile(config, "Z9K 1V3\r\nBetter checks", dir / kVersionHtmName);
    EXPECT_EQ(test::XorBytes(ReadBytes(dir / kVersionHtmName), config.fileKey),
              CompleteVersionText("Z9K 1V3\r\nBetter checks"));
    const VersionCheckResult r = ProcessVersionFile(config, dir.path());
    EXPECT_EQ(r.outcome, VersionCheckOutcome::Newer);
    EXPECT_EQ(r.text, "Z9K 1V3\nBetter checks");
}

// ---- the tool ----

class PublishToolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::CanSign()) {
            return;
        }
        s_keys = std::make_unique<TempDir>();
        s_key = test::MakeMinisignKey(s_keys->path(), "maker");
    }
    static void TearDownTestSuite() { s_keys.reset(); }

    void SetUp() override {
        if (!test::CanSign()) {
            GTEST_FAIL() << test::kMinisignMissing;
        }
        WriteBytes(m_dir / "notes.txt", "Z9K_RovezaRudud 1V2\nFaster system check\n");
        WriteBytes(m_dir / "MySetup.exe", m_installer);
    }

    int Publish(std::vector<std::string> args) {
        args.insert(args.begin(), Z9K_PUBLISH_PROGRAM);
        m_out.clear();
        m_err.clear();
        return test::RunProgram(args, &m_out, &m_err);
    }

    // The minisign command that the tool printed, run as printed.
    int RunPrintedSignCommand() {
        const std::size_t at = m_out.find("minisign -S ");
        if (at == std::string::npos) {
            ADD_FAILURE() << "no minisign command in:\n" << m_out;
            return -1;
        }
        const std::string command = m_out.substr(at, m_out.find('\n', at) - at);
#ifdef _WIN32
        // Neither a shell nor minisign here: the words of the command, as the command
        // prompt splits them, name the key, the file and the signature to sign with.
        std::vector<std::string> words;
        bool quoted = false;
        bool inWord = false;
        for (char c : command) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                inWord = false;
                continue;
            }
            if (!inWord) {
                words.emplace_back();
                inWord = true;
            }
            if (c != '"') {
                words.back() += c;
            }
        }
        const auto valueOf = [&words](std::string_view option) {
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (words[i] == option) {
                    return PathFromUtf8(words[i + 1]);
                }
            }
            ADD_FAILURE() << "no " << option << " in the printed command";
            return std::filesystem::path();
        };
        test::MinisignKeyPair key;
        key.secretKeyFile = valueOf("-s");
        return test::SignWithMinisign(key, valueOf("-m"), valueOf("-x")) ? 0 : 1;
#else
        return test::RunProgram({"/bin/sh", "-c", command});
#endif
    }

    // Copies the published files into an update folder as the dialog downloads them and
    // runs the program's checks on them.
    void ExpectProgramAccepts(const UpdateConfig& config, const std::filesystem::path& versionFile,
                              const std::filesystem::path& package, const std::string& setupName) {
        TempDir folder;
        std::filesystem::copy_file(versionFile, folder / kVersionHtmName);
        std::filesystem::copy_file(package, folder / kPackageName);
        std::filesystem::path signature = package;
        signature += ".minisig";
        std::filesystem::copy_file(signature, folder / kSignatureName);

        const VersionCheckResult v = ProcessVersionFile(config, folder.path());
        EXPECT_EQ(v.outcome, VersionCheckOutcome::Newer);
        EXPECT_EQ(v.text, "Z9K_RovezaRudud 1V2\nFaster system check");

        const PackageResult p =
            ProcessUpdatePackage(config, folder.path(), folder / kSignatureName);
        ASSERT_EQ(p.outcome, PackageOutcome::Verified) << p.reason;
        EXPECT_EQ(p.installer.filename(), setupName + ".exe");
        EXPECT_EQ(ReadBytes(p.installer), m_installer);
    }

    static std::unique_ptr<TempDir> s_keys;
    static test::MinisignKeyPair s_key;
    TempDir m_dir;
    const std::string m_installer = test::PatternBytes(70000, 5);
    std::string m_out;
    std::string m_err;
};

std::unique_ptr<TempDir> PublishToolTest::s_keys;
test::MinisignKeyPair PublishToolTest::s_key;

TEST_F(PublishToolTest, OutputWithOverriddenSettingsPassesTheProgramsChecks) {
    const UpdateConfig config = test::TestConfig(s_key.publicKeyLine);
    std::string fileKeyHex;
    for (unsigned char b : config.fileKey) {
        static constexpr char kDigits[] = "0123456789abcdef";
        fileKeyHex += kDigits[b >> 4];
        fileKeyHex += kDigits[b & 0x0F];
    }
    const auto out = m_dir / "out dir";
    ASSERT_EQ(Publish({"--version-file", (m_dir / "notes.txt").string(), "--out", out.string(),
                       "--setup-name", "Z9K_Setup_1V2", "--secret-key",
                       s_key.secretKeyFile.string(), "--file-key", fileKeyHex, "--header-mark",
                       std::to_string(config.headerMark), "--trailer-mark", "0xC0FFEE42",
                       "--version-url", "https://test.invalid/dl/ver.htm", "--setup-url",
                       "https://test.invalid/dl/pkg.bin?x=1", (m_dir / "MySetup.exe").string()}),
              0)
        << m_err;
    EXPECT_NE(m_out.find("https://test.invalid/dl/pkg.bin?x=1.minisig"), std::string::npos)
        << m_out;
    EXPECT_NE(m_out.find("\"Z9K_Setup_1V2.exe\""), std::string::npos) << m_out;
    ASSERT_EQ(RunPrintedSignCommand(), 0);
    ExpectProgramAccepts(config, out / "ver.htm", out / "pkg.bin", "Z9K_Setup_1V2");
}

TEST_F(PublishToolTest, BuildSettingsAreUsedWithoutOverrides) {
    // An installer already named as it will be installed is signed where it is.
    WriteBytes(m_dir / "Z9K_Setup_1V2.exe", m_installer);
    ASSERT_EQ(Publish({"--version-text", "Z9K_RovezaRudud 1V2\nFaster system check", "--out",
                       (m_dir / "out").string(), "--secret-key", s_key.secretKeyFile.string(),
                       (m_dir / "Z9K_Setup_1V2.exe").string()}),
              0)
        << m_err;
    EXPECT_FALSE(Exists(m_dir / "out" / "Z9K_Setup_1V2.exe"));
    ASSERT_EQ(RunPrintedSignCommand(), 0);
    UpdateConfig config = BuiltInUpdateConfig();
    config.publicKey = s_key.publicKeyLine;
    ExpectProgramAccepts(config, m_dir / "out" / FileNameForTest(VersionUrl(config)),
                         m_dir / "out" / FileNameForTest(SetupUrl(config)), "Z9K_Setup_1V2");
}

// Names beyond ASCII reach the tool unchanged (on Windows through the wide command line).
TEST_F(PublishToolTest, FileNamesBeyondAscii) {
    const auto installer = m_dir.path() / PathFromUtf8("Hall\xC3\xA9 Setup.exe");
    const auto out = m_dir.path() / PathFromUtf8("Ausgabe \xC5\x81\xC3\xB3"
                                                 "d\xC5\xBA");
    std::filesystem::copy_file(m_dir / "MySetup.exe", installer);
    ASSERT_EQ(Publish({"--version-file", DisplayPath(m_dir / "notes.txt"), "--out",
                       DisplayPath(out), "--setup-name", "Z9K_Setup_1V2", "--secret-key",
                       DisplayPath(s_key.secretKeyFile), DisplayPath(installer)}),
              0)
        << m_err;
    EXPECT_NE(m_out.find(DisplayPath(out / "Z9K_Setup_1V2.exe")), std::string::npos) << m_out;
    ASSERT_EQ(RunPrintedSignCommand(), 0);
    UpdateConfig config = BuiltInUpdateConfig();
    config.publicKey = s_key.publicKeyLine;
    ExpectProgramAccepts(config, out / FileNameForTest(VersionUrl(config)),
                         out / FileNameForTest(SetupUrl(config)), "Z9K_Setup_1V2");
}

TEST_F(PublishToolTest, BadInputsStopWithStatus2AndAClearMessage) {
    const std::string notes = (m_dir / "notes.txt").string();
    const std::string installer = (m_dir / "MySetup.exe").string();
    const std::string out = (m_dir / "out").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--version-file", notes, "--out", out, "--setup-name", std::string(31, 'n'), installer},
         "at most 30"},
        {{"--version-file", notes, "--out", out, "--setup-name", "a:b", installer}, "holds \":\""},
        {{"--version-text", "Z9K 1.2", "--out", out, installer}, "must have the form"},
        {{"--version-text", "Z9K 1V256", "--out", out, installer}, "must have the form"},
        {{"--version-text", "Z9K 1V2 - 06.03.2023", "--out", out, installer}, "must have the form"},
        {{"--out", out, installer}, "--version-file or --version-text"},
        {{"--version-file", notes, "--version-text", "Z9K 1V2", installer},
         "--version-file or --version-text"},
        {{"--version-file", (m_dir / "missing.txt").string(), installer}, "missing.txt"},
        {{"--version-file", notes, "--out", out, (m_dir / "missing.exe").string()},
         "does not exist"},
        {{"--version-file", notes, "--out", out}, "exactly one installer"},
        {{"--version-file", notes, "--file-key", "xyz", installer}, "hex digits"},
        {{"--version-file", notes, "--header-mark", "256", installer}, "from 0 to 255"},
        {{"--version-file", notes, "--trailer-mark", "0x1FFFFFFFF", installer}, "from 0 to"},
        {{"--version-file", notes, "--frobnicate", installer}, "unknown option --frobnicate"},
        {{"--version-file"}, "needs a value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Publish(c.args), 2) << c.message;
        EXPECT_NE(m_err.find(c.message), std::string::npos) << c.message << " in:\n" << m_err;
        EXPECT_FALSE(Exists(m_dir / "out")) << c.message;
    }
}

} // namespace
} // namespace z9k
