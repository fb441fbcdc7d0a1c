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

#include <functional>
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

// The cast makes bytes of 0x80 and above count as 128..255 rather than as negative values where
// char is signed. The result is taken modulo 256, so "AB" gives 65 + 66 = 131.
unsigned ByteSum(std::string_view text) {
    unsigned sum = 0;
    for (char c : text) {
        sum += static_cast<unsigned char>(c);
    }
    return sum % 256;
}

// For each base text and for 256 different lengths of appended 'a's, the completed text must sum
// to 0 modulo 256. It must end in one "# byte sum: " line of three printable characters and keep
// every original line unchanged before that line.
TEST(CompleteVersionText, LastLineBringsTheSumToZeroAndIsTheOnlyOneAdded) {
    // The bases cover no line break, a trailing LF, CRLF with and without a final break, and bytes
    // above 0x7F.
    for (const std::string base : {"Z9K 1V2", "Z9K 1V2\n", "Z9K 1V2\r\nNew\r\n", "Z9K 1V2\r\nNew",
                                   "Z9K 1V2\n\xE4\xF6\xFC"}) {
        for (int extra = 0; extra < 256; ++extra) { // every remainder of the sum
            // Each 'a' adds 97, which is odd and so coprime with 256. The 256 lengths therefore
            // give 256 different remainders of the base's sum, and the completion is tried against
            // each of them.
            const std::string text = base + std::string(std::size_t(extra), 'a');
            const std::string complete = CompleteVersionText(text);
            EXPECT_EQ(ByteSum(complete), 0u) << text;
            const auto lines = SplitLines(complete);
            const std::string& last = lines.back();
            EXPECT_EQ(last.rfind("# byte sum: ", 0), 0u) << last;
            // 12 characters of prefix plus three sum characters. Three characters from 0x21 to
            // 0x7E can add up to anything from 99 to 378, a span wider than 256, so some choice
            // always balances any remainder.
            ASSERT_EQ(last.size(), 15u) << last;
            for (char c : last.substr(12)) {
                // On a platform where char is signed, a byte of 0x80 or above is negative here and
                // fails this check.
                EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
            }
            const auto original = SplitLines(text);
            // Everything but the last line must equal the lines of the input, so completion only
            // appends.
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), original) << text;
        }
    }
    // "Z9K 1V2\r\nNew" is 12 characters. When the text uses CRLF and lacks a final break, the
    // break added before the sum line must also be "\r\n", which makes the first 14 characters.
    EXPECT_EQ(CompleteVersionText("Z9K 1V2\r\nNew").substr(0, 14), "Z9K 1V2\r\nNew\r\n");
}

// Each rejected name must raise a PublishError whose message contains the listed fragment. Thirty
// characters is the largest accepted length and 31 the smallest refused one.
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
        // An exception of any other type escapes this block, and gtest reports it as a failure of
        // the whole test.
        try {
            CheckSetupName(c.name);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const PublishError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// Any directory part is dropped, and one trailing ".exe" in any letter case is removed. A second
// ".exe" and other extensions stay.
TEST(SetupNameOf, DropsOnlyAFinalExe) {
    EXPECT_EQ(SetupNameOf("dist/Z9K_Setup.exe"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("Z9K_Setup.EXE"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("Z9K_Setup"), "Z9K_Setup");
    EXPECT_EQ(SetupNameOf("a.exe.exe"), "a.exe");
    EXPECT_EQ(SetupNameOf("setup.zip"), "setup.zip");
}

// A valid first line is an optional product word, one blank and MAJORVminor, each from 0 to 255,
// with nothing after it. Anything on the following lines is free text, but a NUL byte anywhere is
// refused.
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
        // The program reads a version line by the same rule.
        if (!c.text.empty() && c.text.find('\0') == std::string::npos) {
            EXPECT_EQ(VersionLineProblem(SplitLines(c.text).front()).empty(), c.valid) << c.text;
        }
    }
    // A valid text returns the parsed major and minor numbers.
    EXPECT_EQ(CheckVersionText("Z9K 2V7"), (ServerVersion{2, 7}));
}

// The bytes on disk must equal what the test helpers build from the expected header fields and the
// same 5000-byte installer. That ties the writer's layout to the reader's expectations.
TEST(WriteUpdatePackage, HeaderAndInstallerAreLaidOutAndEncodedAsTheProgramReadsThem) {
    TempDir dir;
    const UpdateConfig config = test::TestConfig();
    const std::string installer = test::PatternBytes(5000, 9);
    WriteBytes(dir / "in.exe", installer);
    WriteUpdatePackage(config, dir / "in.exe", "Z9K_Setup_1V2", dir / "package");
    const std::string expected = test::PackageBytes(
        config, test::HeaderBytes(test::ValidHeader(config, "Z9K_Setup_1V2", installer)),
        installer);
    // The two entries counted below are the input in.exe and the package. No intermediate file may
    // remain.
    EXPECT_EQ(ReadBytes(dir / "package"), expected);
    // Only the package is left: the pieces it was made of are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

// The bad name is refused as a PublishError, and the missing installer as a FileError. Neither
// call may leave the output file behind.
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
    // The written bytes, passed through test::XorBytes with the file key, must equal the text
    // completed with its byte-sum line.
    WriteVersionFile(config, "Z9K 1V3\r\nBetter checks", dir / kVersionHtmName);
    EXPECT_EQ(test::XorBytes(ReadBytes(dir / kVersionHtmName), config.fileKey),
              CompleteVersionText("Z9K 1V3\r\nBetter checks"));
    // Unsigned, the program reads none of it (the signed round trip: PublishedSetTest).
    const VersionCheckResult r = ProcessVersionFile(config, dir.path());
    // No signature file is present, so the check stops at the signature and hands back no text.
    EXPECT_EQ(r.outcome, VersionCheckOutcome::SignatureInvalid);
    EXPECT_EQ(r.text, "");
}

// ---- the tool ----

class PublishToolTest : public ::testing::Test {
protected:
    // One key pair serves the whole suite. Its temporary directory lives in s_keys until
    // TearDownTestSuite. Without minisign no key is made, and every SetUp fails instead.
    static void SetUpTestSuite() {
        if (!test::CanSign()) {
            return;
        }
        s_keys = std::make_unique<TempDir>();
        s_key = test::MakeMinisignKey(s_keys->path(), "maker");
    }
    static void TearDownTestSuite() { s_keys.reset(); }

    // GTEST_FAIL returns from SetUp, and gtest then skips the test body. The release notes and the
    // installer are written fresh into each test's own directory.
    void SetUp() override {
        if (!test::CanSign()) {
            GTEST_FAIL() << test::kMinisignMissing;
        }
        WriteBytes(m_dir / "notes.txt", "Z9K_RovezaRudud 1V2\nFaster system check\n");
        WriteBytes(m_dir / "MySetup.exe", m_installer);
    }

    // The tool's path becomes argv[0]. Both captured outputs are cleared so that each call's
    // checks see only that run's text. The tool's exit status is returned.
    int Publish(std::vector<std::string> args) {
        args.insert(args.begin(), Z9K_PUBLISH_PROGRAM);
        m_out.clear();
        m_err.clear();
        return test::RunProgram(args, &m_out, &m_err);
    }

    // The two minisign commands that the tool printed, run as printed.
    int RunPrintedSignCommands() {
        // Each occurrence of "minisign -S " in stdout starts a command that runs to the end of its
        // line. The ++at moves past the match just handled. The first failing command's status is
        // returned at once.
        int signed_ = 0;
        for (std::size_t at = 0; (at = m_out.find("minisign -S ", at)) != std::string::npos; ++at) {
            const std::string command = m_out.substr(at, m_out.find('\n', at) - at);
            if (const int rc = RunSignCommand(command); rc != 0) {
                return rc;
            }
            ++signed_;
        }
        // Two commands are expected: one signs the version file and one signs the installer. A
        // wrong count is recorded as a failure, but 0 is still returned.
        EXPECT_EQ(signed_, 2) << "not two minisign commands in:\n" << m_out;
        return 0;
    }

    // One printed minisign command, run as printed.
    static int RunSignCommand(const std::string& command) {
#ifdef _WIN32
        // Neither a shell nor minisign here: the words of the command, as the command
        // prompt splits them, name the key, the file, the signature and the trusted comment
        // to sign with.
        std::vector<std::string> words;
        // A quote toggles quoting and is itself dropped, while a blank outside quotes ends the
        // current word. So -t "a b" becomes the two words -t and a b, and "" alone makes an empty
        // word.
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
        // The value of an option is the word after it. When the option is absent, a failure is
        // recorded and an empty string is returned.
        const auto valueOf = [&words](std::string_view option) {
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (words[i] == option) {
                    return words[i + 1];
                }
            }
            ADD_FAILURE() << "no " << option << " in the printed command";
            return std::string();
        };
        // Only the secret key file is filled in. The public half is not needed to sign.
        test::MinisignKeyPair key;
        key.secretKeyFile = PathFromUtf8(valueOf("-s"));
        return test::SignWithMinisign(key, PathFromUtf8(valueOf("-m")), PathFromUtf8(valueOf("-x")),
                                      valueOf("-t"))
                   ? 0
                   : 1;
#else
        // The printed line goes through /bin/sh, so its single quotes are removed exactly as a
        // user's shell would remove them.
        return test::RunProgram({"/bin/sh", "-c", command});
#endif
    }

    // Copies the published files into an update folder as the dialog downloads them and
    // runs the program's checks on them.
    void ExpectProgramAccepts(const UpdateConfig& config, const std::filesystem::path& versionFile,
                              const std::filesystem::path& package, const std::string& setupName) {
        // The published files are copied under the fixed names the program's checks look for. The
        // version check must report a newer version, and its text drops the trailing line break of
        // notes.txt. The package check is then given that server version and must yield the exact
        // installer under setupName + ".exe".
        TempDir folder;
        // The path is taken by value, so += extends only the copy. "ver.htm" becomes
        // "ver.htm.minisig".
        const auto signatureOf = [](std::filesystem::path p) { return p += ".minisig"; };
        std::filesystem::copy_file(versionFile, folder / kVersionHtmName);
        std::filesystem::copy_file(signatureOf(versionFile), folder / kVersionSigName);
        std::filesystem::copy_file(package, folder / kPackageName);
        std::filesystem::copy_file(signatureOf(package), folder / kSignatureName);

        const VersionCheckResult v = ProcessVersionFile(config, folder.path());
        EXPECT_EQ(v.outcome, VersionCheckOutcome::Newer) << v.reason;
        EXPECT_EQ(v.text, "Z9K_RovezaRudud 1V2\nFaster system check");

        const PackageResult p =
            ProcessUpdatePackage(config, folder.path(), folder / kSignatureName, v.server);
        ASSERT_EQ(p.outcome, PackageOutcome::Verified) << p.reason;
        EXPECT_EQ(p.installer.filename(), setupName + ".exe");
        EXPECT_EQ(ReadBytes(p.installer), m_installer);
    }

    // The key directory and key pair are shared by every test of the suite. The fields below are
    // per test: a fresh directory, a 70000-byte installer, and the tool's captured stdout and
    // stderr.
    static std::unique_ptr<TempDir> s_keys;
    static test::MinisignKeyPair s_key;
    TempDir m_dir;
    const std::string m_installer = test::PatternBytes(70000, 5);
    std::string m_out;
    std::string m_err;
};

// Static members need one definition outside the class.
std::unique_ptr<TempDir> PublishToolTest::s_keys;
test::MinisignKeyPair PublishToolTest::s_key;

// Every build setting is overridden on the command line. The output directory name holds a blank,
// so the printed commands must quote paths.
TEST_F(PublishToolTest, OutputWithOverriddenSettingsPassesTheProgramsChecks) {
    const UpdateConfig config = test::TestConfig(s_key.publicKeyLine);
    std::string fileKeyHex;
    // Two lowercase hex digits per key byte, high nibble first: the byte 0xA3 becomes "a3".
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
    // The signature's address is the setup URL with ".minisig" appended after its query part.
    EXPECT_NE(m_out.find("https://test.invalid/dl/pkg.bin?x=1.minisig"), std::string::npos)
        << m_out;
    EXPECT_NE(m_out.find("\"Z9K_Setup_1V2.exe\""), std::string::npos) << m_out;
    // quoted for the shell that runs the commands: the command prompt knows only "
#ifdef _WIN32
    const char* const quote = "\"";
#else
    const char* const quote = "'";
#endif
    // Two trusted comments are expected. The installer's names the file and the version file's
    // does not. Each must stand quoted at the end of its command line.
    const std::string platform(kOwnPlatform);
    for (const std::string& statement :
         {"product:Z9K_RovezaRudud version:1V2 platform:" + platform + " file:Z9K_Setup_1V2.exe",
          "product:Z9K_RovezaRudud version:1V2 platform:" + platform}) {
        EXPECT_NE(m_out.find("-t " + (quote + statement + quote) + "\n"), std::string::npos)
            << m_out;
    }
    ASSERT_EQ(RunPrintedSignCommands(), 0);
    // The files are named after the last URL segments, so the query "?x=1" is not part of
    // "pkg.bin".
    ExpectProgramAccepts(config, out / "ver.htm", out / "pkg.bin", "Z9K_Setup_1V2");
}

// No overrides are given: the built-in settings apply, and the setup name comes from the
// installer's file name.
TEST_F(PublishToolTest, BuildSettingsAreUsedWithoutOverrides) {
    // The installer is signed where it is; nothing else is written beside the package.
    WriteBytes(m_dir / "Z9K_Setup_1V2.exe", m_installer);
    ASSERT_EQ(Publish({"--version-text", "Z9K_RovezaRudud 1V2\nFaster system check", "--out",
                       (m_dir / "out").string(), "--secret-key", s_key.secretKeyFile.string(),
                       (m_dir / "Z9K_Setup_1V2.exe").string()}),
              0)
        << m_err;
    // The installer is not copied into the output directory.
    EXPECT_FALSE(Exists(m_dir / "out" / "Z9K_Setup_1V2.exe"));
    ASSERT_EQ(RunPrintedSignCommands(), 0);
    // Only the public key differs from the built-in settings, so the check uses the test's key.
    UpdateConfig config = BuiltInUpdateConfig();
    config.publicKey = s_key.publicKeyLine;
    ExpectProgramAccepts(config, m_dir / "out" / FileNameForTest(VersionUrl(config)),
                         m_dir / "out" / FileNameForTest(SetupUrl(config)), "Z9K_Setup_1V2");
}

// --platform names the platform in both statements; the program of another platform, and
// verify without it, refuse the set, and verify with it accepts it.
TEST_F(PublishToolTest, ThePlatformIsStatedAndChecked) {
    // Whichever of "windows" and "linux" this build is not becomes the target.
    const std::string other = kOwnPlatform == "windows" ? "linux" : "windows";
    WriteBytes(m_dir / "Z9K_Setup_1V2.exe", m_installer);
    const std::string out = (m_dir / "out").string();
    ASSERT_EQ(Publish({"--version-text", "Z9K_RovezaRudud 1V2\nFaster system check", "--out", out,
                       "--platform", other, "--secret-key", s_key.secretKeyFile.string(),
                       (m_dir / "Z9K_Setup_1V2.exe").string()}),
              0)
        << m_err;
    EXPECT_NE(m_out.find("version:1V2 platform:" + other + " file:Z9K_Setup_1V2.exe"),
              std::string::npos)
        << m_out;
    // The tool prints a verify command that carries --platform, so the set it published can be
    // checked as that platform.
    EXPECT_NE(m_out.find("z9k-publish verify --platform"), std::string::npos) << m_out;
    ASSERT_EQ(RunPrintedSignCommands(), 0);
    UpdateConfig config = BuiltInUpdateConfig();
    config.publicKey = s_key.publicKeyLine;
    config.platform = other;
    ExpectProgramAccepts(config, m_dir / "out" / FileNameForTest(VersionUrl(config)),
                         m_dir / "out" / FileNameForTest(SetupUrl(config)), "Z9K_Setup_1V2");

    const std::string key = s_key.publicKeyFile.string();
    // Exit 1 means the set was refused, unlike the exit 2 for bad command lines. This build's own
    // platform does not match the signed one.
    EXPECT_EQ(Publish({"verify", "--public-key", key, out}), 1) << m_out << m_err;
    EXPECT_NE(m_out.find("FAILED version file statement"), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("signed for the platform \"" + other + "\""), std::string::npos) << m_out;
    EXPECT_EQ(Publish({"verify", "--public-key", key, "--platform", other, out}), 0)
        << m_out << m_err;
}

// Names beyond ASCII reach the tool unchanged (on Windows through the wide command line).
TEST_F(PublishToolTest, FileNamesBeyondAscii) {
    // The names are built from UTF-8 bytes. DisplayPath turns the paths back into the strings
    // handed to the tool.
    const auto installer = m_dir.path() / PathFromUtf8("Hall\xC3\xA9 Setup.exe");
    // The literal is split because 'd' is a hex digit: written as one literal, "\xB3d" would be
    // read as a single escape.
    const auto out = m_dir.path() / PathFromUtf8("Ausgabe \xC5\x81\xC3\xB3"
                                                 "d\xC5\xBA");
    std::filesystem::copy_file(m_dir / "MySetup.exe", installer);
    ASSERT_EQ(Publish({"--version-file", DisplayPath(m_dir / "notes.txt"), "--out",
                       DisplayPath(out), "--setup-name", "Z9K_Setup_1V2", "--secret-key",
                       DisplayPath(s_key.secretKeyFile), DisplayPath(installer)}),
              0)
        << m_err;
    // The tool's output repeats the installer path unchanged.
    EXPECT_NE(m_out.find(DisplayPath(installer)), std::string::npos) << m_out;
    ASSERT_EQ(RunPrintedSignCommands(), 0);
    UpdateConfig config = BuiltInUpdateConfig();
    config.publicKey = s_key.publicKeyLine;
    ExpectProgramAccepts(config, out / FileNameForTest(VersionUrl(config)),
                         out / FileNameForTest(SetupUrl(config)), "Z9K_Setup_1V2");
}

// Each bad input must exit with 2 and put the listed fragment on stderr. No output directory may
// exist afterwards, even in cases that name one with --out.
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
        {{"--version-file", notes, "--out", out, "--setup-name", "Setup\xC3\xA4", installer},
         "printable ASCII"},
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
        {{"--version-file", notes, "--platform", "Windows", installer}, "is not a platform"},
        {{"--version-text", "Z9K 257V2", "--out", out, installer}, "must have the form"},
        {{"--version-file", notes, "--trailer-mark", "0x1FFFFFFFF", installer}, "from 0 to"},
    };
    for (const Case& c : cases) {
        // Publish clears both outputs first, so each message is looked for only in its own run's
        // stderr.
        EXPECT_EQ(Publish(c.args), 2) << c.message;
        EXPECT_NE(m_err.find(c.message), std::string::npos) << c.message << " in:\n" << m_err;
        EXPECT_FALSE(Exists(m_dir / "out")) << c.message;
    }
}

// The command line: every way it can be wrong ends with one message on stderr that names
// the option, the pointer to --help, exit status 2 and nothing written.
TEST_F(PublishToolTest, CommandLinesItCannotTake) {
    const std::string notes = (m_dir / "notes.txt").string();
    const std::string installer = (m_dir / "MySetup.exe").string();
    const std::string out = (m_dir / "out").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The cases cover an unknown option before and after the installer, an unknown option of
    // verify, an option missing its value at the end, a version given in dotted form, and verify
    // without a directory.
    const Case cases[] = {
        {{"--frobnicate", "--version-file", notes, installer}, "--frobnicate"},
        {{"--version-file", notes, "--out", out, installer, "-x"}, "-x"},
        {{"verify", "--frobnicate", out}, "--frobnicate"},
        {{"--version-file"}, "--version-file"},
        {{"--version-file", notes, "--out"}, "--out"},
        {{"verify", out, "--public-key"}, "--public-key"},
        {{"verify", "--against-version", "1.2", out}, "--against-version"},
        {{"verify"}, "DIR"},
        // After "--" an argument that looks like an option is a file: here a missing one.
        {{"--version-file", notes, "--out", out, "--", "--help"}, "\"--help\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Publish(c.args), 2);
        // rfind from position 0 can only match at 0, so a result other than npos means stderr
        // begins with "z9k-publish: ".
        EXPECT_NE(m_err.rfind("z9k-publish: ", 0), std::string::npos) << m_err;
        EXPECT_NE(m_err.find(c.message), std::string::npos) << m_err;
        EXPECT_TRUE(m_out.empty()) << m_out;
        EXPECT_FALSE(Exists(m_dir / "out"));
    }
}

// "--" ends the options: an installer whose name starts with "--" is published.
TEST_F(PublishToolTest, DoubleDashEndsTheOptions) {
    // The file is literally named "--help". The tool runs inside m_dir, so the relative names
    // resolve there.
    WriteBytes(m_dir / "--help", m_installer);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    const int rc = Publish({"--version-file", "notes.txt", "--out", "out", "--setup-name",
                            "Z9K_Setup_1V2", "--", "--help"});
    // The old working directory is restored before any check and before the test's temporary
    // directory is removed.
    std::filesystem::current_path(here);
    // No secret key is given and the run still succeeds.
    EXPECT_EQ(rc, 0) << m_err;
    EXPECT_TRUE(Exists(m_dir / "out"));
}

// --help must mention both the publishing options and verify.
TEST_F(PublishToolTest, HelpAndVersion) {
    EXPECT_EQ(Publish({"--help"}), 0);
    EXPECT_NE(m_out.find("--version-file"), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("verify"), std::string::npos) << m_out;
    EXPECT_EQ(Publish({"--version"}), 0);
    const UpdateConfig built = BuiltInUpdateConfig();
    // The tool reports the built-in program version. For example, major 1 and minor 1 give
    // "z9k-publish 1.1" and a line break.
    EXPECT_EQ(m_out, "z9k-publish " + std::to_string(built.programMajor) + "." +
                         std::to_string(built.programMinor) + "\n");
}

// ---- a published set, tampered with ----

// A published set as the maker makes it (z9k-publish's writers, minisign with the release
// statements), for a program at version 1.1 with the maker's key.
class PublishedSetTest : public PublishToolTest {
protected:
    // The default release is version 1V2 with a 20000-byte installer. A test copies it and changes
    // single fields to build older, later or bad releases.
    struct Release {
        ServerVersion version{1, 2};
        std::string notes = "Faster system check";
        std::string setupName = "Z9K_Setup_1V2";
        std::string installer = test::PatternBytes(20000, 11);
    };

    // The base SetUp runs first and fails the test when minisign is missing. The set's four files
    // live in their own directory, in the order version file, its signature, package, package
    // signature.
    void SetUp() override {
        PublishToolTest::SetUp();
        m_config = test::TestConfig(s_key.publicKeyLine);
        m_set = {m_set_dir / "ver.htm", m_set_dir / "ver.htm.minisig", m_set_dir / "pkg.htm",
                 m_set_dir / "pkg.htm.minisig"};
    }

    // The version file starts with the product word and the release's version, followed by the
    // notes. An empty comment means the default version statement, and a null key means the
    // suite's key.
    void WriteVersion(const Release& r, const std::string& comment = {},
                      const test::MinisignKeyPair* key = nullptr) {
        WriteVersionFile(m_config, "Z9K_RovezaRudud " + VersionText(r.version) + "\n" + r.notes,
                         m_set.versionFile);
        SignVersion(comment.empty() ? VersionStatement(r.version) : comment, key);
    }
    // An ASSERT here ends only this helper. The caller continues with the failure recorded.
    void SignVersion(const std::string& comment, const test::MinisignKeyPair* key = nullptr) {
        ASSERT_TRUE(test::SignWithMinisign(key ? *key : s_key, m_set.versionFile,
                                           m_set.versionSignature, comment));
    }
    // The installer bytes are packaged under the release's setup name. They are then signed with
    // the installer statement unless another comment is given.
    void WritePackage(const Release& r, const std::string& comment = {},
                      const test::MinisignKeyPair* key = nullptr) {
        WriteBytes(m_dir / "installer.bin", r.installer);
        WriteUpdatePackage(m_config, m_dir / "installer.bin", r.setupName, m_set.package);
        SignInstaller(r, comment.empty() ? InstallerStatement(r.version, r.setupName) : comment,
                      key);
    }
    // The signature is made over the bare installer bytes, not over the package, and written as
    // the package's signature. The legacy flag is passed on to the signer.
    void SignInstaller(const Release& r, const std::string& comment,
                       const test::MinisignKeyPair* key = nullptr, bool legacy = false) {
        WriteBytes(m_dir / "installer.bin", r.installer);
        ASSERT_TRUE(test::SignWithMinisign(key ? *key : s_key, m_dir / "installer.bin",
                                           m_set.packageSignature, comment, legacy));
    }
    // This overload hides PublishToolTest::Publish. The tests call that one by its qualified name.
    void Publish(const Release& r) {
        WriteVersion(r);
        WritePackage(r);
    }
    // XOR with 0x10 changes one bit, so the byte always differs afterwards. at() throws when the
    // file is shorter than the offset.
    static void FlipByte(const std::filesystem::path& file, std::size_t at) {
        std::string bytes = ReadBytes(file);
        bytes.at(at) = char(bytes.at(at) ^ 0x10);
        WriteBytes(file, bytes);
    }

    TempDir m_set_dir;
    PublishedSet m_set;
    UpdateConfig m_config;
};

// Every case: the set the maker published (release 1V2), then what an attacker who
// controls the server (or a careless maker) serves instead; accepted or the reason the
// program refuses it.
TEST_F(PublishedSetTest, TamperingTable) {
    // A second key pair whose signatures must not pass the check against the suite's key.
    const test::MinisignKeyPair otherKey = test::MakeMinisignKey(m_dir.path(), "other");
    const Release current;
    // Three releases: 1V0 older than the program's 1V1, 1V2 as published, and 1V3 later.
    Release old;
    old.version = {1, 0};
    old.setupName = "Z9K_Setup_1V0";
    old.installer = test::PatternBytes(15000, 12);
    Release later = current;
    later.version = {1, 3};

    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"the set as published", [] {}, nullptr},
        {"release notes holding HTML",
         [&] {
             Release r = current;
             r.notes = "<b>Bold</b> <a href=\"https://evil.invalid\">click</a><script>x</script>";
             WriteVersion(r);
         },
         nullptr},
        // Replay and downgrade.
        {"old package genuinely signed with the old comment format",
         [&] {
             WritePackage(old);
             WriteBytes(m_dir / (old.setupName + ".exe"), old.installer);
             // The three-argument call gives no release statement as comment, so the package check
             // must refuse the signature's comment.
             ASSERT_TRUE(test::SignWithMinisign(s_key, m_dir / (old.setupName + ".exe"),
                                                m_set.packageSignature));
         },
         "not a release statement"},
        {"old package under the current name, genuinely signed with the old format",
         [&] {
             Release r = old;
             r.setupName = current.setupName;
             WritePackage(r);
             WriteBytes(m_dir / (r.setupName + ".exe"), r.installer);
             ASSERT_TRUE(test::SignWithMinisign(s_key, m_dir / (r.setupName + ".exe"),
                                                m_set.packageSignature));
         },
         "not a release statement"},
        {"old version genuinely signed with the new format", [&] { WritePackage(old); },
         "signed as version 1V0, but the version file announced 1V2"},
        {"old version file and old package, both genuine", [&] { Publish(old); },
         "offers no newer version"},
        {"version file announcing a version other than the package's", [&] { WriteVersion(later); },
         "signed as version 1V2, but the version file announced 1V3"},
        {"version file edited to announce 9V9",
         [&] {
             // The version file is rewritten without re-signing, so its signature no longer
             // matches its bytes.
             WriteVersionFile(m_config, "Z9K_RovezaRudud 9V9\nEverything new", m_set.versionFile);
         },
         "does not match the file"},
        {"version line other than the signed version",
         [&] {
             WriteVersionFile(m_config, "Z9K_RovezaRudud 9V9\nEverything new", m_set.versionFile);
             // This time the rewritten file is signed, but with a statement for 1V2 while its line
             // says 9V9.
             SignVersion(VersionStatement({1, 2}));
         },
         "gives 9V9, but the signature is for 1V2"},
        {"package signed for another product",
         [&] { WritePackage(current, "product:Other version:1V2 file:Z9K_Setup_1V2.exe"); },
         "signed for the product \"Other\""},
        {"version file signed for another product",
         [&] { WriteVersion(current, "product:Other version:1V2"); },
         "signed for the product \"Other\""},
        {"package signed with the version file's statement",
         [&] { WritePackage(current, VersionStatement(current.version)); }, "names no file"},
        {"version file signed with an installer's statement",
         [&] { WriteVersion(current, InstallerStatement(current.version, current.setupName)); },
         "it is an installer's signature"},
        {"statement naming another installer",
         [&] { WritePackage(current, InstallerStatement(current.version, "Other")); },
         "\"Other.exe\", not for \"Z9K_Setup_1V2.exe\""},
        {"version file without a signature",
         [&] { std::filesystem::remove(m_set.versionSignature); }, "is missing"},
        {"version file signed by another key", [&] { WriteVersion(current, {}, &otherKey); },
         "made with key"},
        {"version file with one byte flipped", [&] { FlipByte(m_set.versionFile, 5); },
         "does not match the file"},
        {"version file over 64 KiB",
         [&] {
             Release r = current;
             // 70000 bytes of notes push the version file past the 65536-byte limit.
             r.notes = std::string(70000, 'n');
             WriteVersion(r);
         },
         "larger than 65536 bytes"},
        {"package signature missing", [&] { std::filesystem::remove(m_set.packageSignature); },
         "is missing"},
        {"package signed by another key", [&] { WritePackage(current, {}, &otherKey); },
         "made with key"},
        {"legacy package signature",
         [&] {
             SignInstaller(current, InstallerStatement({1, 2}, current.setupName), nullptr, true);
         },
         "legacy"},
        {"trusted comment edited after signing",
         [&] {
             // "version:1V2" is 11 characters. It is overwritten in place, and the version file is
             // rewritten for 1V3. The only fault left is the edited comment, whose own signature
             // no longer matches.
             std::string sig = ReadBytes(m_set.packageSignature);
             const std::size_t at = sig.find("version:1V2");
             sig.replace(at, 11, "version:1V3");
             WriteBytes(m_set.packageSignature, sig);
             WriteVersion(later);
         },
         "trusted comment does not carry a valid signature"},
        {"installer with one byte flipped", [&] { FlipByte(m_set.package, 100); }, "CRC-32"},
        {"package signature over 16 KiB",
         [&] {
             // 17000 line breaks push the signature file past the 16384-byte limit.
             WriteBytes(m_set.packageSignature,
                        ReadBytes(m_set.packageSignature) + std::string(17000, '\n'));
         },
         "larger than 16384"},
        {"set-up name with a byte of 0x80 or above",
         [&] {
             // The header is built by the test helpers, bypassing the writer's name check, so the
             // refusal comes from the reader's own check of the name.
             test::HeaderFields f =
                 test::ValidHeader(m_config, "Z9K_Setup_\xE4", current.installer);
             WriteBytes(m_set.package,
                        test::PackageBytes(m_config, test::HeaderBytes(f), current.installer));
         },
         "printable ASCII"},
        {"set-up name with a path",
         [&] {
             test::HeaderFields f = test::ValidHeader(m_config, "..\\Setup", current.installer);
             WriteBytes(m_set.package,
                        test::PackageBytes(m_config, test::HeaderBytes(f), current.installer));
         },
         "not a set-up name"},
        {"no public key built in", [&] { m_config.publicKey.clear(); }, "No public key"},
    };
    // For each case the settings are reset, because one case clears the key. A fresh set of
    // release 1V2 is published before the case changes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_config = test::TestConfig(s_key.publicKeyLine);
        Publish(current);
        c.serve();
        const SetVerdict v = VerifyPublishedSet(m_config, m_set);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(v.wouldInstall) << v.reason;
            EXPECT_EQ(v.version, current.version);
            EXPECT_EQ(v.installerName, current.setupName + ".exe");
        } else {
            EXPECT_FALSE(v.wouldInstall);
            EXPECT_NE(v.reason.find(c.refusal), std::string::npos) << v.reason;
            // A refused set must have at least one step, and its last step must have failed.
            EXPECT_FALSE(v.steps.empty() || v.steps.back().passed) << "the last check passed";
        }
    }
}

// The dialog shows the release notes as plain text: what the check hands it is the text
// with its tags, not rendered.
TEST_F(PublishedSetTest, ReleaseNotesComeBackAsTheirText) {
    Release r;
    r.notes = "<h1>New</h1>&amp;";
    WriteVersion(r);
    TempDir folder;
    // Only the version file and its signature are copied. The version check needs nothing else.
    std::filesystem::copy_file(m_set.versionFile, folder / kVersionHtmName);
    std::filesystem::copy_file(m_set.versionSignature, folder / kVersionSigName);
    const VersionCheckResult v = ProcessVersionFile(m_config, folder.path());
    ASSERT_EQ(v.outcome, VersionCheckOutcome::Newer) << v.reason;
    EXPECT_EQ(v.text, "Z9K_RovezaRudud 1V2\n<h1>New</h1>&amp;");
}

// "z9k-publish verify" on the set as published and on tampered sets: each check with its
// verdict, exit 0 when the program would install it and 1 when it would refuse it.
TEST_F(PublishedSetTest, VerifyCommand) {
    // The file key as lowercase hex, two digits per byte, the same as in the tool test above.
    std::string fileKeyHex;
    for (unsigned char b : m_config.fileKey) {
        static constexpr char kDigits[] = "0123456789abcdef";
        fileKeyHex += kDigits[b >> 4];
        fileKeyHex += kDigits[b & 0x0F];
    }
    const std::vector<std::string> settings = {
        "--public-key",   s_key.publicKeyFile.string(),
        "--file-key",     fileKeyHex,
        "--header-mark",  std::to_string(m_config.headerMark),
        "--trailer-mark", std::to_string(m_config.trailerMark),
        "--version-url",  "https://test.invalid/ver.htm",
        "--setup-url",    "https://test.invalid/pkg.htm"};
    // Each call is "verify", the fixed settings, any extra options and finally the set's
    // directory.
    const auto verify = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"verify"};
        args.insert(args.end(), settings.begin(), settings.end());
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(m_set_dir.path().string());
        return PublishToolTest::Publish(args);
    };
    const Release current;
    Publish(current);
    ASSERT_EQ(verify({}), 0) << m_out << m_err;
    // "ok" plus five blanks and "FAILED" plus one blank both take seven characters, so the check
    // names line up in the output.
    for (const char* line : {"ok     version file signature", "ok     version file statement",
                             "ok     newer than the program: 1V2 against the program's 1V1",
                             "ok     installer signature", "ok     release statement",
                             "would install Z9K_Setup_1V2.exe (version 1V2)"}) {
        EXPECT_NE(m_out.find(line), std::string::npos) << line << " in:\n" << m_out;
    }

    // Against a program that is already at 1V2 it would not be offered.
    EXPECT_EQ(verify({"--against-version", "1V2"}), 1) << m_out;
    EXPECT_NE(m_out.find("FAILED newer than the program"), std::string::npos) << m_out;

    struct Case {
        const char* name;
        std::function<void()> tamper;
        const char* failed; // the check that fails
    };
    const Case cases[] = {
        {"version file flipped", [&] { FlipByte(m_set.versionFile, 3); },
         "FAILED version file signature"},
        {"installer flipped", [&] { FlipByte(m_set.package, 80); }, "FAILED installer CRC-32"},
        {"installer signature missing", [&] { std::filesystem::remove(m_set.packageSignature); },
         "FAILED installer signature"},
        {"old package under the current statement's version",
         [&] {
             Release r = current;
             r.version = {1, 0};
             WritePackage(r);
         },
         "FAILED release statement"},
    };
    // Each case starts from a freshly published set, because the previous tampering persisted on
    // disk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Publish(current);
        c.tamper();
        EXPECT_EQ(verify({}), 1) << m_out << m_err;
        EXPECT_NE(m_out.find(c.failed), std::string::npos) << m_out;
        EXPECT_NE(m_out.find("would refuse this update"), std::string::npos) << m_out;
    }

    // Without the key: this build's key is not the test's.
    Publish(current);
    // Without --public-key the built-in key is used. It is not the suite's key, so the set is
    // refused with 1 rather than rejected as a bad command with 2.
    EXPECT_EQ(PublishToolTest::Publish({"verify", "--file-key", fileKeyHex, "--header-mark",
                                        std::to_string(m_config.headerMark), "--trailer-mark",
                                        std::to_string(m_config.trailerMark), "--version-url",
                                        "https://test.invalid/ver.htm", "--setup-url",
                                        "https://test.invalid/pkg.htm", m_set_dir.path().string()}),
              1)
        << m_out << m_err;
}

// A set-up name with blanks: z9k-publish writes and signs it, and the program's own
// checks, which verify runs, install it under that name.
TEST_F(PublishedSetTest, SetUpNameWithBlanksIsInstalled) {
    // One name has a single blank, the other two blanks in a row. Both must survive writing,
    // signing and checking unchanged.
    for (const std::string name : {"My Setup", "Z9K Setup  1V2"}) {
        SCOPED_TRACE(name);
        Release r;
        r.setupName = name;
        Publish(r);
        const SetVerdict v = VerifyPublishedSet(m_config, m_set);
        EXPECT_TRUE(v.wouldInstall) << v.reason;
        EXPECT_EQ(v.installerName, name + ".exe");
    }
}

// verify applies the program's 1 GiB limit of the package: one byte more is refused, as
// the program's download refuses it, and the package is not even copied.
TEST_F(PublishedSetTest, PackageOverTheDownloadLimitIsRefused) {
    Publish(Release{});
    // A sparse file: nothing of the extra gibibyte is written to the disk.
    std::filesystem::resize_file(m_set.package, (std::uintmax_t(1) << 30) + 1);
    const SetVerdict v = VerifyPublishedSet(m_config, m_set);
    EXPECT_FALSE(v.wouldInstall);
    EXPECT_NE(v.reason.find("1073741825 bytes, more than the 1073741824"), std::string::npos)
        << v.reason;
    ASSERT_FALSE(v.steps.empty());
    // The size check is the last step run, so the package is refused before its contents are read.
    EXPECT_EQ(v.steps.back().check, "package size");

    std::string fileKeyHex;
    for (unsigned char b : m_config.fileKey) {
        static constexpr char kDigits[] = "0123456789abcdef";
        fileKeyHex += kDigits[b >> 4];
        fileKeyHex += kDigits[b & 0x0F];
    }
    // The verify command reports the same refusal, with exit 1 and a failed "package size" line.
    EXPECT_EQ(PublishToolTest::Publish({"verify", "--public-key", s_key.publicKeyFile.string(),
                                        "--file-key", fileKeyHex, "--header-mark",
                                        std::to_string(m_config.headerMark), "--trailer-mark",
                                        std::to_string(m_config.trailerMark), "--version-url",
                                        "https://test.invalid/ver.htm", "--setup-url",
                                        "https://test.invalid/pkg.htm", m_set_dir.path().string()}),
              1)
        << m_out << m_err;
    EXPECT_NE(m_out.find("FAILED package size"), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("would refuse this update"), std::string::npos) << m_out;
}

// A key file that cannot be read is named as the key file, not as a version text.
TEST_F(PublishToolTest, MissingPublicKeyFileIsNamed) {
    const std::string key = (m_dir / "missing.pub").string();
    // A key file that cannot be opened is a bad input, so the exit is 2. The message names the
    // file with its path in quotes.
    EXPECT_EQ(Publish({"verify", "--public-key", key, m_dir.path().string()}), 2);
    EXPECT_NE(m_err.find("Cannot open the public key file \"" + key + "\""), std::string::npos)
        << m_err;
    EXPECT_EQ(m_err.find("version text"), std::string::npos) << m_err;
}

} // namespace
} // namespace z9k
