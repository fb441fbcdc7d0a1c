/*
 * Checks the update configuration compiled into the program against the NAME=value settings file
 * the build wrote for the generator: keys, marks, public key, own version and the three decoded
 * addresses. It also checks that the core library and the running test binary hold the plain
 * addresses nowhere, while the encoded version address is present. Finally it checks that
 * DecodeUpdateUrl refuses text that does not decode cleanly, and that the settings generator
 * refuses a plain-http VERSION_URL without leaving a header behind.
 */
#include "base/Errors.h"
#include "update/Minisign.h"
#include "update/U_Crypto.h"
#include "update/UpdateConfig.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace z9k {
namespace {

// The build settings as CMake wrote them for the generator: NAME=value lines.
std::map<std::string, std::string> BuildSettings() {
    std::map<std::string, std::string> settings;
    const std::string text = test::ReadBytes(Z9K_UPDATE_SETTINGS_FILE);
    // Each line is split at its first '=', so a value may itself hold '=' ("A=b=c" gives A ->
    // "b=c"). Lines without '=' are skipped, and a later line with the same name overwrites an
    // earlier one.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a closing line break is still read whole.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            settings[line.substr(0, eq)] = line.substr(eq + 1);
        }
        // Moving past the '\n' (or past the end) ends the loop once start reaches text.size().
        start = end + 1;
    }
    return settings;
}

TEST(BuiltInUpdateConfig, HoldsTheBuildSettings) {
    const auto settings = BuildSettings();
    const UpdateConfig c = BuiltInUpdateConfig();
    EXPECT_EQ(c.urlKey, settings.at("UPDATE_URL_KEY"));
    ASSERT_EQ(c.urlKey.size(), 21u);
    for (char ch : c.urlKey) {
        EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << int(ch);
    }
    ASSERT_EQ(c.fileKey.size(), 38u);
    // Hex form of the key, two lower-case digits per byte, high nibble first: byte 0xA5 gives
    // "a5".
    std::string fileKeyHex;
    for (unsigned char b : c.fileKey) {
        static constexpr char kDigits[] = "0123456789abcdef";
        fileKeyHex += kDigits[b >> 4];
        fileKeyHex += kDigits[b & 0x0F];
    }
    std::string settingHex = settings.at("UPDATE_FILE_KEY");
    // The setting is lower-cased so that hex digits written in either case compare equal.
    for (char& ch : settingHex) {
        ch = char(ch >= 'A' && ch <= 'F' ? ch - 'A' + 'a' : ch);
    }
    EXPECT_EQ(fileKeyHex, settingHex);
    // Base 0 lets stoul read "0x" hex, a leading-zero octal or plain decimal, whichever form the
    // settings file uses.
    EXPECT_EQ(c.headerMark, std::stoul(settings.at("HEADER_MARK"), nullptr, 0));
    EXPECT_EQ(c.trailerMark, std::stoul(settings.at("TRAILER_MARK"), nullptr, 0));
    EXPECT_EQ(c.publicKey, settings.at("UPDATE_PUBLIC_KEY"));
    EXPECT_EQ(c.programMajor, 1);
    EXPECT_EQ(c.programMinor, 1);
}

TEST(BuiltInUpdateConfig, AddressesDecodeToTheSettings) {
    const auto settings = BuildSettings();
    const UpdateConfig c = BuiltInUpdateConfig();
    EXPECT_EQ(VersionUrl(c), settings.at("VERSION_URL"));
    EXPECT_EQ(SetupUrl(c), settings.at("SETUP_URL"));
    EXPECT_EQ(SignatureUrl(c), settings.at("SETUP_URL") + ".minisig");
}

TEST(BuiltInUpdateConfig, TheProgramHoldsTheAddressesOnlyEncoded) {
    const auto settings = BuildSettings();
    const UpdateConfig c = BuiltInUpdateConfig();
    for (const char* binary : {Z9K_CORE_LIBRARY, "/proc/self/exe"}) {
        const std::string bytes = test::ReadBytes(binary);
        EXPECT_EQ(bytes.find(settings.at("VERSION_URL")), std::string::npos) << binary;
        EXPECT_EQ(bytes.find(settings.at("SETUP_URL")), std::string::npos) << binary;
    }
    // This check shows that the search itself works: the encoded text is found in the library
    // where the plain address was not.
    EXPECT_NE(test::ReadBytes(Z9K_CORE_LIBRARY).find(c.versionUrlText), std::string::npos);
}

TEST(BuiltInUpdateConfig, PublicKeyIsEmptyOrValid) {
    const UpdateConfig c = BuiltInUpdateConfig();
    // An empty key is accepted here; only a non-empty one must parse.
    if (!c.publicKey.empty()) {
        EXPECT_NO_THROW(ParseMinisignPublicKey(c.publicKey));
    }
}

TEST(DecodeUpdateUrl, RefusesAddressesThatDoNotDecodeCleanly) {
    const UpdateConfig c = test::TestConfig();
    EXPECT_EQ(DecodeUpdateUrl(c, c.versionUrlText), "https://test.invalid/version.htm");
    std::string wrongSum = c.versionUrlText;
    // Swaps the last character between '0' and '1', so the text no longer matches its own sum.
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    for (const std::string& text :
         {wrongSum, std::string("ZZ00"), std::string(), std::string("00")}) {
        EXPECT_THROW(DecodeUpdateUrl(c, text), ConversionError) << text;
    }
    UpdateConfig otherKey = c;
    otherKey.urlKey[0] = char(otherKey.urlKey[0] ^ 1);
    EXPECT_NE(VersionUrl(otherKey), VersionUrl(c)); // the sum pair does not see the key
}

// The build refuses an address the program would fetch without TLS.
TEST(UpdateSettingsGenerator, RefusesAddressesWithoutTls) {
    const test::TempDir dir;
    std::string settings = test::ReadBytes(Z9K_UPDATE_SETTINGS_FILE);
    const std::string https = "VERSION_URL=https://";
    const std::size_t at = settings.find(https);
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, https.size(), "VERSION_URL=http://");
    test::WriteBytes(dir / "settings.txt", settings);
    std::string output;
    std::string errors;
    const int status = test::RunProgram(
        {Z9K_SETTINGS_GENERATOR, (dir / "settings.txt").string(), (dir / "settings.h").string()},
        &output, &errors);
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("must be an https:// address"), std::string::npos) << errors;
    // A refused build must not leave a header file that a later build step could pick up.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.h"));
}

} // namespace
} // namespace z9k
