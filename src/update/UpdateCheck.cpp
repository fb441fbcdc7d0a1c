#include "update/UpdateCheck.h"

#include "base/FileAccess.h"
#include "base/Wording.h"
#include "update/FileIo.h"
#include "update/Minisign.h"
#include "update/U_Crypto.h"
#include "update/UpdatePackage.h"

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
        throw ConversionError(Substitute(
            Translate("UpdateCheck", "%1 is not a valid version number (version line %2)"),
            {QuotedText(part), QuotedText(line)}));
    }
    return std::uint8_t(value & 0xFF);
}

// The decoded version file, no larger than the file that was checked.
std::string ReadWholeFile(const std::filesystem::path& file) {
    try {
        return ReadFileBytes(file, kMaxVersionFileSize);
    } catch (const std::system_error& e) {
        ThrowFileError("read", file, e.code().value());
    }
}

// A number of a release statement's version: 1 to 3 digits, at most 255.
bool StatementNumber(std::string_view digits, std::uint8_t& value) {
    if (digits.empty() || digits.size() > 3) {
        return false;
    }
    unsigned n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + unsigned(c - '0');
    }
    if (n > 255) {
        return false;
    }
    value = std::uint8_t(n);
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

std::string VersionText(ServerVersion version) {
    return std::to_string(version.major) + "V" + std::to_string(version.minor);
}

std::string ReleaseStatementText(const ReleaseStatement& statement) {
    std::string text =
        "product:" + statement.product + " version:" + VersionText(statement.version);
    if (!statement.file.empty()) {
        text += " file:" + statement.file;
    }
    return text;
}

bool ParseReleaseStatement(std::string_view comment, ReleaseStatement& statement,
                           std::string& why) {
    // The file is the last field and runs to the end, so that a set-up name keeps its
    // blanks ("file:My Setup.exe"); the product and the version have none.
    std::vector<std::string_view> fields;
    for (std::string_view rest = comment;;) {
        const std::size_t blank =
            StartsWith(rest, "file:") ? std::string_view::npos : rest.find(' ');
        fields.push_back(rest.substr(0, blank));
        if (blank == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(blank + 1);
    }
    const auto refuse = [&](const std::string& reason) {
        why = "The signature's trusted comment " + QuotedText(comment) +
              " is not a release statement: " + reason;
        return false;
    };
    if (fields.size() < 2 || fields.size() > 3 || !StartsWith(fields[0], "product:") ||
        !StartsWith(fields[1], "version:") ||
        (fields.size() == 3 && !StartsWith(fields[2], "file:"))) {
        return refuse("it must be \"product:<name> version:<NvM>[ file:<name>.exe]\"");
    }
    ReleaseStatement read;
    read.product = std::string(fields[0].substr(8));
    const std::string_view version = fields[1].substr(8);
    const std::size_t v = version.find('V');
    if (v == std::string_view::npos || !StatementNumber(version.substr(0, v), read.version.major) ||
        !StatementNumber(version.substr(v + 1), read.version.minor)) {
        return refuse("the version must be <major>V<minor> with numbers from 0 to 255");
    }
    if (fields.size() == 3) {
        read.file = std::string(fields[2].substr(5));
        if (read.file.empty()) {
            return refuse("the file is empty");
        }
        // The installer's name by the one rule that the package header and z9k-publish
        // follow too.
        const std::string_view exe = ".exe";
        if (read.file.size() <= exe.size() || !read.file.ends_with(exe)) {
            return refuse("the file must be a set-up name followed by \".exe\"");
        }
        if (const std::string problem =
                SetupNameProblem(std::string_view(read.file).substr(0, read.file.size() - 4));
            !problem.empty()) {
            return refuse("the file's set-up name is not valid: " + problem);
        }
    }
    if (read.product.empty()) {
        return refuse("the product is empty");
    }
    statement = std::move(read);
    return true;
}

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
    const std::filesystem::path sig = folder / kVersionSigName;
    VersionCheckResult result;
    std::error_code ec;
    if (!std::filesystem::exists(htm, ec)) {
        RemoveQuietly(sig);
        return result;
    }
    const auto step = [&](std::string check, bool passed, std::string detail) {
        result.steps.push_back({std::move(check), passed, std::move(detail)});
        return passed;
    };
    const auto refuse = [&](VersionCheckOutcome outcome, std::string reason) {
        result.outcome = outcome;
        result.reason = std::move(reason);
        RemoveQuietly(txt);
        RemoveQuietly(htm);
        RemoveQuietly(sig);
        return result;
    };

    const std::uintmax_t size = SizeOf(htm);
    if (!step("version file size", size <= kMaxVersionFileSize,
              std::to_string(size) + " bytes, at most " + std::to_string(kMaxVersionFileSize))) {
        return refuse(VersionCheckOutcome::Discarded, "The version file is larger than " +
                                                          std::to_string(kMaxVersionFileSize) +
                                                          " bytes");
    }
    // Nothing of the file is decoded before the maker's signature is verified.
    const SignatureVerdict verdict = CheckDetachedSignature(config.publicKey, sig, htm);
    if (!step("version file signature", verdict.valid,
              verdict.valid ? "made with the maker's key" : verdict.reason)) {
        return refuse(VersionCheckOutcome::SignatureInvalid, verdict.reason);
    }
    ReleaseStatement statement;
    std::string why;
    bool fits = ParseReleaseStatement(verdict.trustedComment, statement, why);
    if (fits && statement.product != kProgramName) {
        fits = false;
        why = "The version file is signed for the product " + QuotedText(statement.product) +
              ", not for " + std::string(kProgramName);
    }
    if (fits && !statement.file.empty()) {
        fits = false;
        why = "The version file's signature names a file (" + QuotedText(statement.file) +
              "): it is an installer's signature";
    }
    if (!step("version file statement", fits, fits ? QuotedText(verdict.trustedComment) : why)) {
        return refuse(VersionCheckOutcome::SignatureInvalid, why);
    }

    // The result code is not needed: a file that was not decoded fails the byte sum.
    XorFileWithKey(config.fileKey, htm, txt);
    if (!step("version file byte sum", FileByteSum(txt) == 0, "")) {
        return refuse(VersionCheckOutcome::Discarded,
                      "The decoded version file's bytes do not add up to 0");
    }
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(txt));
    result.text = ShownVersionText(lines);
    if (lines.size() < 2) {
        const char* pattern =
            lines.size() == 1
                ? QT_TRANSLATE_NOOP("UpdateCheck", "The version file has no version line: it "
                                                   "holds %1 line and its last line is never read")
                : QT_TRANSLATE_NOOP("UpdateCheck",
                                    "The version file has no version line: it "
                                    "holds %1 lines and its last line is never read");
        throw VersionTextError(
            Substitute(Translate("UpdateCheck", pattern), {std::to_string(lines.size())}),
            result.text);
    }
    try {
        result.server = ParseVersionLine(lines.front());
    } catch (const ConversionError& e) {
        throw VersionTextError(e.what(), result.text);
    }
    if (!step("version line", result.server == statement.version,
              QuotedText(lines.front()) + " gives " + VersionText(result.server) +
                  ", the signature " + VersionText(statement.version))) {
        const std::string reason = "The version line gives " + VersionText(result.server) +
                                   ", but the signature is for " + VersionText(statement.version);
        result.text.clear();
        return refuse(VersionCheckOutcome::SignatureInvalid, reason);
    }
    const bool newer = IsNewerVersion(result.server, config.programMajor, config.programMinor);
    step("newer than the program", newer,
         VersionText(result.server) + " against the program's " +
             VersionText({config.programMajor, config.programMinor}));
    result.outcome = newer ? VersionCheckOutcome::Newer : VersionCheckOutcome::NotNewer;
    RemoveQuietly(txt);
    RemoveQuietly(htm);
    RemoveQuietly(sig);
    return result;
}

} // namespace z9k
