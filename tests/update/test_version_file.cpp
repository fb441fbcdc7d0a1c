/*
 * Tests how the server's version file is read and judged. ParseVersionLine and IsNewerVersion turn
 * a line into a major and minor number and compare them with the program's own version. SplitLines
 * splits the text like a text box does. ParseReleaseStatement and ReleaseStatementText read and
 * write the signed statement, and each valid statement is printed back exactly as it was read. The
 * fixture writes an encoded version file and a minisign signature into a temporary folder.
 * ProcessVersionFile then checks the byte sum, the signature's statement and the version line, and
 * the tests assert which files remain for each outcome.
 */
#include "update/UpdateCheck.h"
#include "update/UpdatePublish.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace z9k {
namespace {

using test::Exists;
using test::TempDir;
using test::WriteBytes;

TEST(ParseVersionLine, ReadsMajorAndMinor) {
    struct Case {
        const char* line;
        int major;
        int minor;
    };
    // Everything up to the first blank is dropped, and the rest is split at its first 'V'. Only
    // the low 8 bits of each number are kept: 257 & 0xFF = 1 and 256 & 0xFF = 0, and 2147483647 &
    // 0xFF = 255.
    const Case cases[] = {
        {"Z9K_RovezaRudud 1V2", 1, 2},
        {"Version: 12V34", 12, 34},
        {"2V0", 2, 0},              // no blank: the line is read whole
        {"a b 3V4", -1, -1},        // only up to the first blank is dropped
        {"x 007V010", 7, 10},       // leading zeros
        {"x 257V256", 1, 0},        // low 8 bits
        {"x 2147483647V0", 255, 0}, // the largest number
        {"x 5", 5, 5},              // without a "V" both parts are the whole rest
    };
    for (const Case& c : cases) {
        if (c.major < 0) {
            EXPECT_THROW(ParseVersionLine(c.line), ConversionError) << c.line;
            continue;
        }
        const ServerVersion v = ParseVersionLine(c.line);
        EXPECT_EQ(int(v.major), c.major) << c.line;
        EXPECT_EQ(int(v.minor), c.minor) << c.line;
    }
}

// The message quotes the part that is not a number and the whole line, exactly so.
TEST(ParseVersionLine, AnythingButDigitsFailsWithTheTextQuoted) {
    struct Case {
        const char* line;
        const char* quoted;
    };
    // The quoted part is whichever side of the 'V' failed. Numbers above 2147483647 are refused
    // rather than cut to 8 bits. A tab is shown escaped by QuotedText as \x09.
    const Case cases[] = {
        {"Z9K 1V2 - 06.03.2023", "\"2 - 06.03.2023\""}, // something after the minor number
        {"Z9K 1V2 ", "\"2 \""},                         // a blank after it
        {"Z9K 1V", "\"\""},                             // no minor number
        {"Z9K V2", "\"\""},                             // no major number
        {"Z9K 1v2", "\"1v2\""},                         // lower-case v is no separator
        {"Z9K +1V2", "\"+1\""},                         // no sign
        {"Z9K -1V2", "\"-1\""},
        {"Z9K 1V2V3", "\"2V3\""},
        {"Z9K 2147483648V0", "\"2147483648\""}, // beyond 32-bit integers
        {"Z9K 1V4294967298", "\"4294967298\""}, // would wrap round to 2 in 32 bits
        {"Z9K 4294967296V0", "\"4294967296\""},
        {"Z9K $1FV0", "\"$1F\""}, // no hex
        {"", "\"\""},
        {"Z9K 1V\t2", "\"\\x092\""},
    };
    for (const Case& c : cases) {
        try {
            ParseVersionLine(c.line);
            ADD_FAILURE() << c.line << ": no error";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), std::string(c.quoted) +
                                    " is not a valid version number (version line " +
                                    QuotedText(c.line) + ")");
        }
    }
}

TEST(IsNewerVersion, ComparesMajorThenMinorAgainstOwnVersion) {
    struct Case {
        const char* line;
        bool newer;
    };
    // Own version is (1, 1), so a line is newer only if it reads as major > 1, or as major 1 with
    // minor > 1. After the 8-bit cut, 257V256 reads (1, 0) and is not newer, while 258V0 reads (2,
    // 0) and is.
    const Case cases[] = {
        {"Z9K 1V0", false},   {"Z9K 0V9", false},   {"Z9K 1V1", false},     {"Z9K 1V2", true},
        {"Z9K 2V0", true},    {"Z9K 0V255", false}, {"Z9K 257V256", false}, // (1, 0)
        {"Z9K 258V0", true},                                                // (2, 0)
        {"Z9K 1V257", false},                                               // (1, 1)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewerVersion(ParseVersionLine(c.line), 1, 1), c.newer) << c.line;
    }
}

TEST(SplitLines, LikeATextBox) {
    using Lines = std::vector<std::string>;
    // "\r\n", "\r" and "\n" each end a line. A single trailing break adds no empty line, so "\n"
    // gives one empty line and "" gives none.
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a"), Lines{"a"});
    EXPECT_EQ(SplitLines("a\n"), Lines{"a"});
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\n"), Lines{""});
}

// A version file as the server delivers it: the text, a line break and a last line that
// brings the byte sum to 0 (or `sumOffset` more), encoded with the file key.
std::string VersionFile(const UpdateConfig& config, const std::string& text, int sumOffset = 0,
                        const std::string& lineBreak = "\n") {
    // The '#' is part of the last line, so the sum byte is never the only byte of that line.
    std::string plain = text + lineBreak + "#";
    unsigned sum = 0;
    for (char c : plain) {
        sum += static_cast<unsigned char>(c);
    }
    // The last byte makes the total byte sum equal sumOffset mod 256. Example: a sum of 300 gives
    // 300 % 256 = 44, so the byte is 212 and the total is 512 ≡ 0; with sumOffset 1 the byte is
    // 213 and the total ≡ 1. The outer % 256 turns 256 into 0 when the sum is already a multiple
    // of 256.
    plain += char((256 - sum % 256 + unsigned(sumOffset)) % 256);
    return test::XorBytes(plain, config.fileKey);
}

// Version files as the dialog downloads them: the file and its signature, made by the
// maker's key with the statement for `signedAs`.
class VersionFileTest : public ::testing::Test {
protected:
    // The key pair is made once for the whole suite and shared by every test. Without minisign no
    // key is made, and SetUp then fails each test before its body runs.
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
        // The config trusts the maker's public key, so the signatures that Serve makes verify.
        m_config = test::TestConfig(s_key.publicKeyLine);
    }

    std::filesystem::path htm() const { return m_dir / kVersionHtmName; }
    std::filesystem::path txt() const { return m_dir / kVersionTxtName; }
    std::filesystem::path sig() const { return m_dir / kVersionSigName; }

    // Signs the file as written; the statement carries signedAs, which may differ from the version
    // line inside the file.
    void Serve(const std::string& bytes, ServerVersion signedAs) const {
        WriteBytes(htm(), bytes);
        ASSERT_TRUE(test::SignWithMinisign(s_key, htm(), sig(), VersionStatement(signedAs)));
    }

    static std::unique_ptr<TempDir> s_keys;
    static test::MinisignKeyPair s_key;
    TempDir m_dir;
    UpdateConfig m_config;
};

// Definitions of the suite-wide statics declared in the fixture.
std::unique_ptr<TempDir> VersionFileTest::s_keys;
test::MinisignKeyPair VersionFileTest::s_key;

TEST_F(VersionFileTest, NewerVersionShowsTextWithoutLastLineAndDeletesBothFiles) {
    // Lines are broken with "\r\n" here; the returned text uses "\n" and leaves out the sum line.
    Serve(VersionFile(m_config, "Z9K_RovezaRudud 1V2\r\nNew: faster check", 0, "\r\n"), {1, 2});
    const VersionCheckResult r = ProcessVersionFile(m_config, m_dir.path());
    EXPECT_EQ(r.outcome, VersionCheckOutcome::Newer) << r.reason;
    EXPECT_EQ(r.text, "Z9K_RovezaRudud 1V2\nNew: faster check");
    EXPECT_EQ(r.server, (ServerVersion{1, 2}));
    EXPECT_FALSE(Exists(htm()));
    EXPECT_FALSE(Exists(txt()));
    EXPECT_FALSE(Exists(sig()));
}

TEST_F(VersionFileTest, VersionsThatAreNotNewer) {
    const std::pair<const char*, ServerVersion> cases[] = {
        {"Z9K 1V1", {1, 1}}, {"Z9K 1V0", {1, 0}}, {"Z9K 0V9", {0, 9}}, {"Z9K 0V255", {0, 255}}};
    // Every case reuses the same folder; this works because processing removes the .htm each time
    // before the next Serve writes it again.
    for (const auto& [line, version] : cases) {
        Serve(VersionFile(m_config, std::string(line) + "\nnothing new"), version);
        const VersionCheckResult r = ProcessVersionFile(m_config, m_dir.path());
        EXPECT_EQ(r.outcome, VersionCheckOutcome::NotNewer) << line;
        EXPECT_EQ(r.text, std::string(line) + "\nnothing new");
        EXPECT_FALSE(Exists(htm()));
        EXPECT_FALSE(Exists(txt()));
    }
}

// A version line whose numbers wrap onto the signed version (257V2 reads as 1V2) is not a
// line z9k-publish writes, and fits no signature: nothing is offered or shown, by the
// same rule that z9k-publish follows.
TEST_F(VersionFileTest, AVersionLineBeyond255FitsNoSignature) {
    const std::pair<const char*, ServerVersion> cases[] = {
        {"Z9K_RovezaRudud 257V2", {1, 2}},
        {"Z9K_RovezaRudud 1V258", {1, 2}},
        {"Z9K 257V256", {1, 0}},
        {"2V00256", {2, 0}},
    };
    for (const auto& [line, version] : cases) {
        SCOPED_TRACE(line);
        // The line really does parse to the signed version: 257V2 reads (1, 2), and "2V00256" has
        // minor 256, which reads 0. The refusal therefore comes from VersionLineProblem, not from
        // a mismatch.
        ASSERT_EQ(ParseVersionLine(line), version); // the wrap the rule stops
        EXPECT_NE(VersionLineProblem(line), "");
        Serve(VersionFile(m_config, std::string(line) + "\nnotes"), version);
        const VersionCheckResult r = ProcessVersionFile(m_config, m_dir.path());
        EXPECT_EQ(r.outcome, VersionCheckOutcome::SignatureInvalid);
        EXPECT_NE(r.reason.find("numbers from 0 to 255"), std::string::npos) << r.reason;
        EXPECT_EQ(r.text, "");
        EXPECT_FALSE(Exists(htm()));
        EXPECT_FALSE(Exists(txt()));
    }
    // The same rule lets the largest numbers through.
    Serve(VersionFile(m_config, "Z9K 255V255\nnotes"), {255, 255});
    EXPECT_EQ(ProcessVersionFile(m_config, m_dir.path()).outcome, VersionCheckOutcome::Newer);
}

// The version file's statement must be for the program's platform; one that names none
// was made for Windows.
TEST_F(VersionFileTest, AVersionFileForAnotherPlatformIsRefused) {
    // A statement with no platform field, as older releases were signed.
    const std::string old = ReleaseStatementText({std::string(kProgramName), {1, 2}, ""});
    const struct {
        const char* platform;
        std::string comment;
        bool accepted;
    } cases[] = {
        {"linux", VersionStatement({1, 2}, "linux"), true},
        {"linux", VersionStatement({1, 2}, "windows"), false},
        {"linux", old, false},
        {"windows", old, true},
        {"windows", VersionStatement({1, 2}, "linux"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + ": " + c.comment);
        // The same signed file is judged under each platform setting; only the statement's
        // platform decides the outcome.
        m_config.platform = c.platform;
        WriteBytes(htm(), VersionFile(m_config, "Z9K 1V2\nnotes"));
        ASSERT_TRUE(test::SignWithMinisign(s_key, htm(), sig(), c.comment));
        const VersionCheckResult r = ProcessVersionFile(m_config, m_dir.path());
        if (c.accepted) {
            EXPECT_EQ(r.outcome, VersionCheckOutcome::Newer) << r.reason;
        } else {
            EXPECT_EQ(r.outcome, VersionCheckOutcome::SignatureInvalid);
            EXPECT_NE(r.reason.find("signed for the platform"), std::string::npos) << r.reason;
            EXPECT_EQ(r.text, "");
        }
    }
}

TEST_F(VersionFileTest, OwnVersionComesFromTheConfig) {
    // With own version 1.2, a server version of 1V2 is not newer. The text is a single version
    // line followed by the sum line.
    m_config.programMajor = 1;
    m_config.programMinor = 2;
    Serve(VersionFile(m_config, "Z9K 1V2"), {1, 2});
    EXPECT_EQ(ProcessVersionFile(m_config, m_dir.path()).outcome, VersionCheckOutcome::NotNewer);
}

TEST_F(VersionFileTest, BadByteSumIsDiscardedSilently) {
    // Offsets 1 and 255 leave a total byte sum of 1 or 255 mod 256, not 0. The file is then
    // dropped without a message, nothing is shown and the files are removed.
    for (int offset : {1, 255}) {
        Serve(VersionFile(m_config, "Z9K 9V9\nnew", offset), {9, 9});
        const VersionCheckResult r = ProcessVersionFile(m_config, m_dir.path());
        EXPECT_EQ(r.outcome, VersionCheckOutcome::Discarded);
        EXPECT_EQ(r.text, "");
        EXPECT_FALSE(Exists(htm()));
        EXPECT_FALSE(Exists(txt()));
    }
}

TEST_F(VersionFileTest, FileEncodedWithAnotherKeyIsDiscarded) {
    UpdateConfig other = m_config;
    // Flipping one key bit changes the decoded bytes, and the outcome is the same as for a bad
    // sum.
    other.fileKey[5] = char(other.fileKey[5] ^ 0x40);
    Serve(VersionFile(other, "Z9K 9V9\nnew"), {9, 9});
    EXPECT_EQ(ProcessVersionFile(m_config, m_dir.path()).outcome, VersionCheckOutcome::Discarded);
}

// The installer's name is the statement's last field and keeps its blanks; it follows the
// set-up name rule, so nothing but a name can hide behind them.
TEST(ReleaseStatement, FileNameKeepsItsBlanks) {
    struct Case {
        std::string comment;
        const char* file; // nullptr: refused
    };
    // The file name is the last field and runs to the end of the statement, so blanks inside it
    // are kept. A leading or trailing blank, a name without ".exe", a '?' in the name, a missing
    // version and a product name with a blank are refused.
    const Case cases[] = {
        {"product:Z9K_RovezaRudud version:1V2 file:My Setup.exe", "My Setup.exe"},
        {"product:Z9K_RovezaRudud version:1V2 file:Z9K  Setup 1V2.exe", "Z9K  Setup 1V2.exe"},
        {"product:Z9K_RovezaRudud version:1V2 file: Setup.exe", nullptr},
        {"product:Z9K_RovezaRudud version:1V2 file:My Setup.exe ", nullptr},
        {"product:Z9K_RovezaRudud version:1V2 file:My Setup", nullptr},
        {"product:Z9K_RovezaRudud version:1V2 file:a.exe version:1V3", nullptr},
        {"product:Z9K_RovezaRudud version:1V2 file:a?b.exe", nullptr},
        {"product:Z9K_RovezaRudud file:My Setup.exe", nullptr},
        {"product:Z9K RovezaRudud version:1V2 file:My Setup.exe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        ReleaseStatement read;
        std::string why;
        const bool valid = ParseReleaseStatement(c.comment, read, why);
        EXPECT_EQ(valid, c.file != nullptr) << why;
        // Printing what was read gives back the exact comment, with the blanks in the file name
        // kept.
        if (valid && c.file != nullptr) {
            EXPECT_EQ(read.file, c.file);
            EXPECT_EQ(read.version, (ServerVersion{1, 2}));
            EXPECT_EQ(ReleaseStatementText(read), c.comment);
        }
    }
}

TEST(ReleaseStatement, Table) {
    struct Case {
        std::string comment;
        bool valid;
        ReleaseStatement statement;
    };
    // Fields come in the order product, version, optional platform, optional file, separated by
    // single blanks. A field out of order, a repeated, unknown or empty field, an upper-case
    // platform, a trailing or doubled blank and a version number above 255 each make the statement
    // invalid.
    const Case cases[] = {
        {"product:Z9K_RovezaRudud version:1V2", true, {"Z9K_RovezaRudud", {1, 2}, ""}},
        {"product:Z9K_RovezaRudud version:255V0 file:Z9K_Setup_1V2.exe",
         true,
         {"Z9K_RovezaRudud", {255, 0}, "Z9K_Setup_1V2.exe"}},
        {"product:Other version:0V0", true, {"Other", {0, 0}, ""}},
        {"product:Z9K_RovezaRudud version:1V2 platform:linux",
         true,
         {"Z9K_RovezaRudud", {1, 2}, "", "linux"}},
        {"product:Z9K_RovezaRudud version:1V2 platform:windows file:My Setup.exe",
         true,
         {"Z9K_RovezaRudud", {1, 2}, "My Setup.exe", "windows"}},
        {"product:Z9K_RovezaRudud version:1V2 platform: file:a.exe", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 platform:Linux", false, {}},
        {"product:Z9K_RovezaRudud platform:linux version:1V2", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 platform:linux platform:linux", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 file:a.exe platform:linux", false, {}},
        {"timestamp:1700000000\tfile:Z9K_Setup_1V2.exe\thashed", false, {}},
        {"product:Z9K_RovezaRudud", false, {}},
        {"version:1V2 product:Z9K_RovezaRudud", false, {}},
        {"product:Z9K_RovezaRudud  version:1V2", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 ", false, {}},
        {"product:Z9K_RovezaRudud version:1V256", false, {}},
        {"product:Z9K_RovezaRudud version:1.2", false, {}},
        {"product:Z9K_RovezaRudud version:V2", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 file:", false, {}},
        {"product:Z9K_RovezaRudud version:1V2 file:a.exe extra:1", false, {}},
        {"product: version:1V2", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        ReleaseStatement read;
        std::string why;
        EXPECT_EQ(ParseReleaseStatement(c.comment, read, why), c.valid) << why;
        if (c.valid) {
            EXPECT_EQ(read, c.statement);
            EXPECT_EQ(ReleaseStatementText(read), c.comment); // written as it is read
        } else {
            // Every refusal explains itself with the same phrase, whatever the cause.
            EXPECT_NE(why.find("not a release statement"), std::string::npos) << why;
        }
    }
}

// With nothing downloaded, no decoded .txt is written either.
TEST_F(VersionFileTest, NoDownloadedFile) {
    EXPECT_EQ(ProcessVersionFile(m_config, m_dir.path()).outcome,
              VersionCheckOutcome::NoVersionFile);
    EXPECT_FALSE(Exists(txt()));
}

// An unreadable version line throws instead of returning an outcome. The error carries the decoded
// text without its sum line. Both the .htm and the .txt that ProcessVersionFile wrote are left in
// place.
TEST_F(VersionFileTest, UnreadableVersionLineThrowsWithTheTextAndLeavesTheFiles) {
    struct Case {
        const char* what;
        std::string text; // before the sum line
        std::string shown;
    };
    const Case cases[] = {
        {"date after the minor number", "Z9K 1V2 - 06.03.2023\nNew", "Z9K 1V2 - 06.03.2023\nNew"},
        {"no number", "Z9K update\nNew", "Z9K update\nNew"},
    };
    for (const Case& c : cases) {
        Serve(VersionFile(m_config, c.text), {1, 2});
        try {
            ProcessVersionFile(m_config, m_dir.path());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const VersionTextError& e) {
            EXPECT_EQ(e.text(), c.shown) << c.what;
        }
        EXPECT_TRUE(Exists(htm())) << c.what;
        EXPECT_TRUE(Exists(txt())) << c.what;
    }
}

TEST_F(VersionFileTest, OneLineFileHasNoVersionLine) {
    // The only line is the last one, which is never read, even when it is a version.
    unsigned sum = 0;
    // Without a line break, the single line ends in the sum byte and is itself the last line.
    // Because the last line is skipped, no version line is left, even though the text looks like
    // one.
    const std::string base = "Z9K 2V0 ";
    for (char c : base) {
        sum += static_cast<unsigned char>(c);
    }
    const std::string line = base + char((256 - sum % 256) % 256);
    Serve(test::XorBytes(line, m_config.fileKey), {2, 0});
    try {
        ProcessVersionFile(m_config, m_dir.path());
        FAIL() << "no error";
    } catch (const VersionTextError& e) {
        // No text remains once the last line is set aside, so the error carries an empty string.
        EXPECT_EQ(e.text(), "");
        EXPECT_STREQ(e.what(), "The version file has no version line: it holds 1 line and its "
                               "last line is never read");
    }
    EXPECT_TRUE(Exists(htm()));
    EXPECT_TRUE(Exists(txt()));
}

TEST_F(VersionFileTest, EmptyFileHasNoVersionLine) {
    // An empty download is counted as 0 lines and fails with the same message as a one-line file,
    // with only the line count changed.
    Serve("", {1, 2});
    try {
        ProcessVersionFile(m_config, m_dir.path());
        FAIL() << "no error";
    } catch (const VersionTextError& e) {
        EXPECT_STREQ(e.what(), "The version file has no version line: it holds 0 lines and its "
                               "last line is never read");
    }
}

} // namespace
} // namespace z9k
