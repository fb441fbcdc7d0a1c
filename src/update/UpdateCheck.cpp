#include "update/UpdateCheck.h"

#include "files/SafeFile.h"
#include "update/FileIo.h"
#include "update/U_Crypto.h"

#include <array>
#include <system_error>

namespace z9k {
namespace {

std::uint8_t VersionNumber(std::string_view part, std::string_view line) {
    constexpr std::uint64_t kLimit = 0x7FFFFFFF;
    std::uint64_t value = 0; // checked after every digit, so it never wraps
    bool valid = !part.empty();
    for (char c : part) {
        if (c < '0' || c > '9') {
            valid = false;
            break;
        }
        value = value * 10 + std::uint64_t(c - '0');
        if (value > kLimit) {
            valid = false;
            break;
        }
    }
    if (!valid) {
        throw ConversionError(QuotedText(part) + " is not a valid version number (version line " +
                              QuotedText(line) + ")");
    }
    return std::uint8_t(value & 0xFF);
}

// The decoded version file; a version file is small, but the download cap bounds it.
std::string ReadWholeFile(const std::filesystem::path& file) {
    constexpr std::size_t kLargestVersionFile = std::size_t(1) << 30;
    try {
        return ReadFileBytes(file, kLargestVersionFile);
    } catch (const std::system_error& e) {
        ThrowFileError("read", file, e.code().value());
    }
}

} // namespace

ServerVersion ParseVersionLine(std::string_view firstLine) {
    std::string_view rest = firstLine;
    if (const std::size_t blank = rest.find(' '); blank != std::string_view::npos) {
        rest.remove_prefix(blank + 1);
    }
    std::string_view majorPart = rest;
    std::string_view minorPart = rest;
    if (const std::size_t v = rest.find('V'); v != std::string_view::npos) {
        majorPart = rest.substr(0, v);
        minorPart = rest.substr(v + 1);
    }
    ServerVersion version;
    version.major = VersionNumber(majorPart, firstLine);
    version.minor = VersionNumber(minorPart, firstLine);
    return version;
}

bool IsNewerVersion(ServerVersion server, std::uint8_t ownMajor, std::uint8_t ownMinor) {
    if (server.major != ownMajor) {
        return server.major > ownMajor;
    }
    return server.minor > ownMinor;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::string ShownVersionText(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += lines[i];
    }
    return text;
}

VersionCheckResult ProcessVersionFile(const UpdateConfig& config,
                                      const std::filesystem::path& folder) {
    const std::filesystem::path htm = folder / kVersionHtmName;
    const std::filesystem::path txt = folder / kVersionTxtName;
    VersionCheckResult result;
    std::error_code ec;
    if (!std::filesystem::exists(htm, ec)) {
        return result;
    }
    // The result code is not needed: a file that was not decoded fails the byte sum.
    XorFileWithKey(config.fileKey, htm, txt);
    if (FileByteSum(txt) == 0) {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(txt));
        result.text = ShownVersionText(lines);
        if (lines.size() < 2) {
            throw VersionTextError(
                "The version file has no version line: it holds " + std::to_string(lines.size()) +
                    (lines.size() == 1 ? " line" : " lines") + " and its last line is never read",
                result.text);
        }
        try {
            result.server = ParseVersionLine(lines.front());
        } catch (const ConversionError& e) {
            throw VersionTextError(e.what(), result.text);
        }
        result.outcome = IsNewerVersion(result.server, config.programMajor, config.programMinor)
                             ? VersionCheckOutcome::Newer
                             : VersionCheckOutcome::NotNewer;
    } else {
        result.outcome = VersionCheckOutcome::Discarded;
    }
    RemoveQuietly(txt);
    RemoveQuietly(htm);
    return result;
}

} // namespace z9k
