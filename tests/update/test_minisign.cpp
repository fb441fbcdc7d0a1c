// The signature verifier against signatures that the minisign program makes at test time
// with a throwaway key.
#include "base/Errors.h"
#include "update/Minisign.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace z9k {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Encodes with libsodium's standard base64 alphabet and padding, the form of minisign's key and
// signature lines.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    // sodium_base64_ENCODED_LEN counts the terminating zero that sodium_bin2base64 writes, so the
    // buffer has room for it before it is cut off.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

// Decoded bytes never outnumber the text's characters, so text.size() is a large enough buffer;
// with no characters to ignore, a blank or a line end makes the call fail and this throw.
std::vector<std::uint8_t> Unbase64(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.size());
    std::size_t size = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        throw std::runtime_error("not base64: " + text);
    }
    // size holds the number of bytes actually decoded.
    bytes.resize(size);
    return bytes;
}

// Splits at LF and drops it; a final LF adds no empty line, while an empty line between two LFs is
// kept: "a\n\nb\n" gives "a", "", "b". A CR stays at the end of its line, and empty text gives no
// lines.
std::vector<std::string> SplitAtLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Puts an LF after every line, the last one included, so joining the lines of a text that ends in
// LF gives that text back.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\n";
    }
    return text;
}

// One key pair, one installer and its signature per test suite.
class MinisignTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests; without a minisign program it makes nothing, and SetUp
    // then fails each test with kMinisignMissing instead of letting them use empty keys.
    static void SetUpTestSuite() {
        if (!test::CanSign()) {
            return;
        }
        s_dir = std::make_unique<test::TempDir>();
        // Two key pairs: "maker" signs, and "other" supplies a key id that must be refused.
        s_key = test::MakeMinisignKey(s_dir->path(), "maker");
        s_otherKey = test::MakeMinisignKey(s_dir->path(), "other");
        s_installer = test::PatternBytes(10000, 7);
        WriteBytes(*s_dir / "Setup.exe", s_installer);
        // Every test compares against this one signature of the 10000-byte installer.
        ASSERT_TRUE(test::SignWithMinisign(s_key, *s_dir / "Setup.exe", *s_dir / "good.minisig"));
        s_goodSignature = ReadBytes(*s_dir / "good.minisig");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        if (!test::CanSign()) {
            GTEST_FAIL() << test::kMinisignMissing;
        }
    }

    // The verdict on `installer` (written as Setup.exe) with the signature file `signature`.
    SignatureVerdict Check(const std::string& installer, const std::string& signature,
                           const std::string& publicKey) const {
        // Both files are written anew into this test's own folder, so each call replaces what the
        // previous call left.
        WriteBytes(m_dir / "Setup.exe", installer);
        WriteBytes(m_dir / "sig.minisig", signature);
        return CheckDetachedSignature(publicKey, m_dir / "sig.minisig", m_dir / "Setup.exe");
    }

    // The good signature with line `index` replaced.
    static std::string WithLine(std::size_t index, const std::string& line) {
        // The good signature has four lines: the untrusted comment, the base64 signature, the
        // trusted comment and the base64 global signature; at() throws for an index past them.
        auto lines = SplitAtLf(s_goodSignature);
        lines.at(index) = line;
        return JoinLines(lines);
    }

    static std::unique_ptr<test::TempDir> s_dir;
    static test::MinisignKeyPair s_key;
    static test::MinisignKeyPair s_otherKey;
    static std::string s_installer;
    static std::string s_goodSignature;
    // Each test's own folder, made and removed with the fixture.
    test::TempDir m_dir;
};

std::unique_ptr<test::TempDir> MinisignTest::s_dir;
test::MinisignKeyPair MinisignTest::s_key;
test::MinisignKeyPair MinisignTest::s_otherKey;
std::string MinisignTest::s_installer;
std::string MinisignTest::s_goodSignature;

TEST_F(MinisignTest, ParsesThePublicKeyLineAndTheWholeFile) {
    // The bare base64 line and the whole public key file, comment line included, must give the
    // same key id and key.
    const MinisignPublicKey fromLine = ParseMinisignPublicKey(s_key.publicKeyLine);
    EXPECT_EQ(KeyIdText(fromLine.keyId), s_key.keyIdText);
    const MinisignPublicKey fromFile = ParseMinisignPublicKey(ReadBytes(s_key.publicKeyFile));
    EXPECT_EQ(fromFile.keyId, fromLine.keyId);
    EXPECT_EQ(fromFile.key, fromLine.key);
}

TEST_F(MinisignTest, ParsesTheSignatureFile) {
    const MinisignSignature s = ParseMinisignSignature(s_goodSignature);
    // The first two decoded bytes name the algorithm; "ED" is the prehashed kind the verifier
    // accepts, unlike the legacy "Ed" refused below.
    EXPECT_EQ(s.algorithm[0], 'E');
    EXPECT_EQ(s.algorithm[1], 'D');
    EXPECT_EQ(KeyIdText(s.keyId), s_key.keyIdText);
    // rfind from position 0 can only match at the start, so this tests that the comment begins
    // with "timestamp:".
    EXPECT_EQ(s.trustedComment.rfind("timestamp:", 0), 0u) << s.trustedComment;
    EXPECT_NE(s.trustedComment.find("\tfile:Setup.exe"), std::string::npos) << s.trustedComment;
}

TEST_F(MinisignTest, ValidSignatureIsAccepted) {
    const SignatureVerdict v = Check(s_installer, s_goodSignature, s_key.publicKeyLine);
    EXPECT_TRUE(v.valid) << v.reason;
    // A valid verdict carries an empty reason.
    EXPECT_EQ(v.reason, "");
    // The signed comment is handed to the caller, which reads the release statement in it.
    EXPECT_EQ(v.trustedComment, ParseMinisignSignature(s_goodSignature).trustedComment);
}

TEST_F(MinisignTest, SignatureFileWithCrLfLineEndsIsAccepted) {
    std::string crlf;
    for (const std::string& line : SplitAtLf(s_goodSignature)) {
        // Every line, the last one included, ends in CR LF.
        crlf += line + "\r\n";
    }
    const SignatureVerdict v = Check(s_installer, crlf, s_key.publicKeyLine);
    EXPECT_TRUE(v.valid) << v.reason;
}

TEST_F(MinisignTest, AnyChangeOfTheFileIsRefused) {
    struct Case {
        const char* what;
        std::string installer;
    };
    // Flips the lowest bit of one byte, the smallest change that still alters the file.
    auto changedAt = [](std::size_t at) {
        std::string s = s_installer;
        s[at] = char(s[at] ^ 0x01);
        return s;
    };
    const Case cases[] = {
        {"first byte changed", changedAt(0)},
        {"middle byte changed", changedAt(s_installer.size() / 2)},
        {"last byte changed", changedAt(s_installer.size() - 1)},
        {"one byte shorter", s_installer.substr(0, s_installer.size() - 1)},
        {"one byte longer", s_installer + '\0'},
    };
    // Each change, the length changes included, must fail at the signature check itself, as the
    // reason shows, and not at some earlier test.
    for (const Case& c : cases) {
        const SignatureVerdict v = Check(c.installer, s_goodSignature, s_key.publicKeyLine);
        EXPECT_FALSE(v.valid) << c.what;
        EXPECT_NE(v.reason.find("does not match the file"), std::string::npos)
            << c.what << ": " << v.reason;
    }
}

TEST_F(MinisignTest, SignatureOfAnotherKeyIsRefusedByKeyId) {
    // The other key signs the same installer, so only the key behind the signature differs from
    // the good case.
    ASSERT_TRUE(test::SignWithMinisign(s_otherKey, *s_dir / "Setup.exe", m_dir / "other.minisig"));
    const SignatureVerdict v =
        Check(s_installer, ReadBytes(m_dir / "other.minisig"), s_key.publicKeyLine);
    EXPECT_FALSE(v.valid);
    // The reason names both the key id the signature was made with and the one expected.
    EXPECT_NE(v.reason.find(s_otherKey.keyIdText), std::string::npos) << v.reason;
    EXPECT_NE(v.reason.find(s_key.keyIdText), std::string::npos) << v.reason;
}

TEST_F(MinisignTest, ChangedKeyIdOrSignatureBytesAreRefused) {
    // The 74 decoded bytes: two of algorithm, eight of key id at offsets 2 to 9, and the 64-byte
    // Ed25519 signature from offset 10. Byte 2 lies in the key id, byte 40 in the signature.
    const auto sig = Unbase64(SplitAtLf(s_goodSignature)[1]);
    auto wrongId = sig;
    wrongId[2] ^= 0x80;
    auto wrongSignature = sig;
    wrongSignature[40] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"key id", wrongId, "was made with key"},
        {"signature", wrongSignature, "does not match the file"},
    };
    // The changed key id leaves both Ed25519 signatures valid (neither covers the key id),
    // so only the key id check can refuse that file.
    const auto trusted =
        SplitAtLf(s_goodSignature)[2].substr(std::string("trusted comment: ").size());
    // The global signature covers the signature bytes from offset 10 followed by the trusted
    // comment text; the changed key id at offset 2 is not part of it.
    std::vector<std::uint8_t> global(wrongId.begin() + 10, wrongId.end());
    global.insert(global.end(), trusted.begin(), trusted.end());
    // The 42-byte public key has the same two algorithm and eight key id bytes in front of the
    // 32-byte Ed25519 key at offset 10.
    const auto publicKey = Unbase64(s_key.publicKeyLine);
    ASSERT_EQ(publicKey.size(), 42u);
    const auto globalSignature = Unbase64(SplitAtLf(s_goodSignature)[3]);
    ASSERT_EQ(globalSignature.size(), 64u);
    // crypto_sign_verify_detached returns 0 when the signature is valid.
    EXPECT_EQ(crypto_sign_verify_detached(globalSignature.data(), global.data(), global.size(),
                                          publicKey.data() + 10),
              0);
    for (const Case& c : cases) {
        // The signature line is replaced by the changed bytes; the reason tells which check
        // refused the file.
        const SignatureVerdict v =
            Check(s_installer, WithLine(1, Base64(c.bytes)), s_key.publicKeyLine);
        EXPECT_FALSE(v.valid) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

TEST_F(MinisignTest, ChangedTrustedCommentIsRefused) {
    const std::string trusted = SplitAtLf(s_goodSignature)[2];
    struct Case {
        const char* what;
        std::string line;
    };
    // Any change of the trusted comment, even by one character, breaks the global signature made
    // over it.
    const Case cases[] = {
        {"other file name", "trusted comment: timestamp:1\tfile:Other.exe\thashed"},
        {"one character more", trusted + " "},
        {"one character less", trusted.substr(0, trusted.size() - 1)},
    };
    for (const Case& c : cases) {
        const SignatureVerdict v = Check(s_installer, WithLine(2, c.line), s_key.publicKeyLine);
        EXPECT_FALSE(v.valid) << c.what;
        EXPECT_NE(v.reason.find("trusted comment"), std::string::npos)
            << c.what << ": " << v.reason;
    }
}

TEST_F(MinisignTest, LegacySignatureIsRefused) {
    // legacy=true has minisign write the older kind of signature, marked "Ed", with the same key
    // and installer.
    ASSERT_TRUE(test::SignWithMinisign(s_key, *s_dir / "Setup.exe", m_dir / "legacy.minisig", {},
                                       /*legacy=*/true));
    const std::string legacy = ReadBytes(m_dir / "legacy.minisig");
    ASSERT_EQ(Unbase64(SplitAtLf(legacy)[1])[1], 'd'); // minisign wrote "Ed"
    const SignatureVerdict v = Check(s_installer, legacy, s_key.publicKeyLine);
    EXPECT_FALSE(v.valid);
    EXPECT_NE(v.reason.find("legacy"), std::string::npos) << v.reason;
}

TEST_F(MinisignTest, MalformedSignatureFilesAreRefusedWithClearReasons) {
    const auto lines = SplitAtLf(s_goodSignature);
    auto sig = Unbase64(lines[1]);
    auto global = Unbase64(lines[3]);
    auto shorter = sig;
    shorter.resize(shorter.size() - 1);
    auto longer = sig;
    longer.push_back(0);
    auto shortGlobal = global;
    shortGlobal.resize(shortGlobal.size() - 1);
    auto otherAlgorithm = sig;
    otherAlgorithm[1] = 'X';
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // Each changed copy is one byte off the signature's 74 or the global signature's 64, has a
    // changed algorithm byte, breaks a line's required prefix or the count of four lines; the
    // 20000 added line ends make the file refused for its size.
    const Case cases[] = {
        {"signature line not base64", WithLine(1, "!!" + lines[1].substr(2)), "not valid base64"},
        {"global signature not base64", WithLine(3, lines[3].substr(1)), "not valid base64"},
        {"signature one byte short", WithLine(1, Base64(shorter)), "73 bytes instead of 74"},
        {"signature one byte long", WithLine(1, Base64(longer)), "75 bytes instead of 74"},
        {"global signature short", WithLine(3, Base64(shortGlobal)), "63 bytes instead of 64"},
        {"unknown algorithm", WithLine(1, Base64(otherAlgorithm)), "algorithm"},
        {"empty signature line", WithLine(1, ""), "is empty"},
        {"no untrusted comment", WithLine(0, "comment: x"), "untrusted comment: "},
        {"no trusted comment prefix", WithLine(2, "timestamp:1\tfile:Setup.exe"),
         "trusted comment: "},
        {"three lines", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n",
         "3 lines instead of 4"},
        {"empty file", "", "0 lines instead of 4"},
        {"a fifth line", s_goodSignature + "more\n", "more than 4 lines"},
        {"too large", s_goodSignature + std::string(20000, '\n'), "larger than"},
    };
    for (const Case& c : cases) {
        const SignatureVerdict v = Check(s_installer, c.file, s_key.publicKeyLine);
        EXPECT_FALSE(v.valid) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

TEST_F(MinisignTest, MissingSignatureFileIsRefused) {
    WriteBytes(m_dir / "Setup.exe", s_installer);
    // The signature file does not exist; the reason must name it.
    const SignatureVerdict v =
        CheckDetachedSignature(s_key.publicKeyLine, m_dir / "missing.minisig", m_dir / "Setup.exe");
    EXPECT_FALSE(v.valid);
    EXPECT_NE(v.reason.find("missing.minisig"), std::string::npos) << v.reason;
}

TEST_F(MinisignTest, MissingOrInvalidPublicKeyRefusesEverything) {
    // The public key line decodes to 42 bytes; a byte less, or a second algorithm byte other than
    // 'd', must be refused.
    auto keyBytes = Unbase64(s_key.publicKeyLine);
    auto shortKey = keyBytes;
    shortKey.resize(shortKey.size() - 1);
    auto notEd = keyBytes;
    notEd[1] = 'D';
    struct Case {
        const char* what;
        std::string key;
        const char* reason;
    };
    // "RW" plus 54 asterisks has the 56 characters that 42 bytes take in base64, so only the
    // characters are wrong; a key of blanks counts as no key.
    const Case cases[] = {
        {"empty", "", "No public key"},
        {"blank", " \n", "No public key"},
        {"not base64", "RW" + std::string(54, '*'), "not valid base64"},
        {"41 bytes", Base64(shortKey), "41 bytes instead of 42"},
        {"not an Ed25519 key", Base64(notEd), "not an Ed25519"},
        {"another key", s_otherKey.publicKeyLine, "was made with key"},
    };
    for (const Case& c : cases) {
        const SignatureVerdict v = Check(s_installer, s_goodSignature, c.key);
        EXPECT_FALSE(v.valid) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

TEST(KeyIdText, LittleEndianNumberWithoutLeadingZeros) {
    // The eight bytes are read as a little-endian 64-bit number and written in upper-case hex: the
    // last byte, 0x22, gives the leading digits, in the second case the leading zero of 0x06 is
    // dropped, and all zero bytes give "0".
    EXPECT_EQ(KeyIdText({0x46, 0x54, 0xA9, 0x7B, 0x47, 0xA8, 0x93, 0x22}), "2293A8477BA95446");
    EXPECT_EQ(KeyIdText({0x16, 0x96, 0x80, 0x0C, 0x43, 0x46, 0x40, 0x06}), "64046430C809616");
    EXPECT_EQ(KeyIdText({0, 0, 0, 0, 0, 0, 0, 0}), "0");
}

TEST_F(MinisignTest, DigestOfFileTellsContentsApart) {
    WriteBytes(m_dir / "a.exe", s_installer);
    WriteBytes(m_dir / "b.exe", s_installer);
    // Two files with equal bytes have equal digests; one bit flipped at offset 5000 makes them
    // differ.
    EXPECT_EQ(DigestOfFile(m_dir / "a.exe"), DigestOfFile(m_dir / "b.exe"));
    std::string changed = s_installer;
    changed[5000] = char(changed[5000] ^ 1);
    WriteBytes(m_dir / "b.exe", changed);
    EXPECT_NE(DigestOfFile(m_dir / "a.exe"), DigestOfFile(m_dir / "b.exe"));
    // A folder has no digest: DigestOfFile throws instead.
    EXPECT_THROW(DigestOfFile(m_dir.path()), FileError);
}

TEST_F(MinisignTest, DigestOfFileFollowsNoLink) {
    WriteBytes(m_dir / "a.exe", s_installer);
    // Skipped where this system or user cannot make symbolic links.
    if (!test::TryCreateSymlink(m_dir / "a.exe", m_dir / "link.exe")) {
        GTEST_SKIP() << test::kNoSymlinks;
    }
    // The link's target is a readable file, so the error comes from refusing the link itself.
    EXPECT_THROW(DigestOfFile(m_dir / "link.exe"), FileError);
}

// Signatures that minisign made once with the checked-in "maker" key: the verifier takes
// the prehashed one and refuses the legacy one, and SignLikeMinisign, which signs for the
// tests on Windows (no minisign program there), writes both byte for byte.
TEST(MinisignFixtures, CheckedInSignaturesAndTheTestSigner) {
    // Z9K_TEST_DATA_DIR names the folder of checked-in key and signature files.
    const std::filesystem::path data = Z9K_TEST_DATA_DIR;
    // The same arguments as in SetUpTestSuite, so the checked-in signatures fit the file written
    // here.
    const std::string installer = test::PatternBytes(10000, 7);
    const std::string makerKey = ReadBytes(data / "maker.key");
    // The second line of a .pub file is its base64 key line.
    const std::string makerPublic = SplitAtLf(ReadBytes(data / "maker.pub")).at(1);
    const std::string otherPublic = SplitAtLf(ReadBytes(data / "other.pub")).at(1);
    test::TempDir dir;
    WriteBytes(dir / "Setup.exe", installer);
    const std::pair<const char*, bool> cases[] = {{"Setup.exe.minisig", false},
                                                  {"Setup.exe.legacy.minisig", true}};
    for (const auto& [file, legacy] : cases) {
        SCOPED_TRACE(file);
        const std::string fixture = ReadBytes(data / file);
        // The trusted comment is taken from the fixture so that SignLikeMinisign signs the same
        // text.
        const std::string trusted =
            SplitAtLf(fixture).at(2).substr(std::string("trusted comment: ").size());
        // Ed25519 signatures are deterministic, so the same key, bytes and comment must reproduce
        // the fixture byte for byte.
        EXPECT_EQ(test::SignLikeMinisign(makerKey, installer, trusted, legacy), fixture);

        const SignatureVerdict maker =
            CheckDetachedSignature(makerPublic, data / file, dir / "Setup.exe");
        // The maker's key accepts only the prehashed signature; the legacy one is refused even
        // with the right key.
        EXPECT_EQ(maker.valid, !legacy) << maker.reason;
        const SignatureVerdict other =
            CheckDetachedSignature(otherPublic, data / file, dir / "Setup.exe");
        // Another key refuses both signatures.
        EXPECT_FALSE(other.valid);
    }
}

} // namespace
} // namespace z9k
