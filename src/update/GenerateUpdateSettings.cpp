// z9k-update-settings: turns the update's build settings into the header that the
// program is compiled with. The two addresses go in only in the encoded form that
// DecodeKeyedHex reads back, so the program never holds them in plain text.
//
// Usage: z9k-update-settings SETTINGS_FILE OUTPUT_HEADER
// The settings file has one NAME=value line per setting (written by CMake). Every value
// is checked; a bad one stops the build with a message naming the cache variable.
#include "update/Minisign.h"
#include "update/U_Crypto.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::map<std::string, std::string> ReadSettings(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw SettingError(std::string("cannot open the settings file ") + fileName);
    }
    std::map<std::string, std::string> settings;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t eq = line.find('=');
        if (line.empty() || eq == std::string::npos) {
            continue;
        }
        settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return settings;
}

const std::string& Get(const std::map<std::string, std::string>& settings,
                       const std::string& name) {
    const auto it = settings.find(name);
    if (it == settings.end()) {
        throw SettingError("the settings file has no line for " + name);
    }
    return it->second;
}

// Decimal digits, or hex digits after "0x"; at most `max`.
std::uint64_t ParseNumber(const std::string& text, std::uint64_t max, const std::string& name) {
    std::string_view digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (digits.empty() || digits.size() > 20) {
        throw SettingError(name + " must be a number, decimal or 0x-hex, not \"" + text + "\"");
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        }
        if (d < 0) {
            throw SettingError(name + " must be a number, decimal or 0x-hex, not \"" + text + "\"");
        }
        value = value * std::uint64_t(base) + std::uint64_t(d);
        if (value > max) {
            throw SettingError(name + " must be at most " + std::to_string(max) + ", not " + text);
        }
    }
    return value;
}

std::string UrlKey(const std::string& key) {
    const std::string name = "Z9K_UPDATE_URL_KEY";
    if (key.size() != 21) {
        throw SettingError(name + " must be 21 printable ASCII characters; it has " +
                           std::to_string(key.size()));
    }
    for (char c : key) {
        if (c < 0x20 || c > 0x7E) {
            throw SettingError(name + " must be 21 printable ASCII characters");
        }
    }
    return key;
}

std::string FileKey(const std::string& hex) {
    const std::string name = "Z9K_UPDATE_FILE_KEY";
    if (hex.size() != 76) {
        throw SettingError(name + " must be 76 hex digits (38 bytes); it has " +
                           std::to_string(hex.size()) + " characters");
    }
    // A key of 0x00 bytes decodes every pair as the pair itself: use the routine that the
    // program uses, with a key that changes nothing.
    std::string bytes;
    const std::string zeroKey(1, '\0');
    try {
        z9k::DecodeKeyedHex(zeroKey, hex + "00", bytes);
    } catch (const std::exception& e) {
        throw SettingError(name + ": " + e.what());
    }
    return bytes;
}

std::string Url(const std::string& url, const std::string& name) {
    // The program fetches its updates over TLS only.
    if (url.rfind("https://", 0) != 0) {
        throw SettingError(name + " must be an https:// address, not \"" + url + "\"");
    }
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            throw SettingError(name + " must not hold blanks or control characters");
        }
    }
    return url;
}

std::string PublicKey(const std::string& key) {
    if (key.empty()) {
        return key;
    }
    try {
        z9k::ParseMinisignPublicKey(key);
    } catch (const z9k::MinisignError& e) {
        throw SettingError(std::string("Z9K_UPDATE_PUBLIC_KEY: ") + e.what());
    }
    return key;
}

std::string ByteArray(std::string_view bytes) {
    std::ostringstream out;
    out << '{';
    char cell[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%s0x%02X", i == 0 ? "" : ", ",
                      unsigned(static_cast<unsigned char>(bytes[i])));
        out << cell;
    }
    out << '}';
    return out.str();
}

std::string Literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

std::string Header(const std::map<std::string, std::string>& s) {
    const std::string urlKey = UrlKey(Get(s, "UPDATE_URL_KEY"));
    const std::string fileKey = FileKey(Get(s, "UPDATE_FILE_KEY"));
    const auto headerMark = ParseNumber(Get(s, "HEADER_MARK"), 0xFF, "Z9K_HEADER_MARK");
    const auto trailerMark = ParseNumber(Get(s, "TRAILER_MARK"), 0xFFFFFFFF, "Z9K_TRAILER_MARK");
    const std::string versionUrl = Url(Get(s, "VERSION_URL"), "Z9K_VERSION_URL");
    const std::string setupUrl = Url(Get(s, "SETUP_URL"), "Z9K_SETUP_URL");
    const std::string publicKey = PublicKey(Get(s, "UPDATE_PUBLIC_KEY"));
    const auto major = ParseNumber(Get(s, "PROGRAM_MAJOR"), 0xFF, "the project's major version");
    const auto minor = ParseNumber(Get(s, "PROGRAM_MINOR"), 0xFF, "the project's minor version");

    std::ostringstream out;
    out << "// Generated by z9k-update-settings from the build settings. Do not edit.\n"
        << "#pragma once\n\n#include <cstdint>\n\nnamespace z9k::built_in {\n\n"
        << "inline constexpr unsigned char kUpdateUrlKey[] = " << ByteArray(urlKey) << ";\n"
        << "inline constexpr unsigned char kUpdateFileKey[] = " << ByteArray(fileKey) << ";\n"
        << "inline constexpr std::uint8_t kHeaderMark = " << headerMark << "u;\n"
        << "inline constexpr std::uint32_t kTrailerMark = " << trailerMark << "u;\n"
        << "inline constexpr char kVersionUrlText[] = "
        << Literal(z9k::EncodeKeyedHex(urlKey, versionUrl)) << ";\n"
        << "inline constexpr char kSetupUrlText[] = "
        << Literal(z9k::EncodeKeyedHex(urlKey, setupUrl)) << ";\n"
        << "inline constexpr char kPublicKey[] = " << Literal(publicKey) << ";\n"
        << "inline constexpr std::uint8_t kProgramMajor = " << major << "u;\n"
        << "inline constexpr std::uint8_t kProgramMinor = " << minor << "u;\n"
        << "\n} // namespace z9k::built_in\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: z9k-update-settings SETTINGS_FILE OUTPUT_HEADER\n");
        return 2;
    }
    try {
        const std::string header = Header(ReadSettings(argv[1]));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << header;
        out.close();
        if (!out) {
            throw SettingError(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-update-settings: %s\n", e.what());
        return 1;
    }
    return 0;
}
