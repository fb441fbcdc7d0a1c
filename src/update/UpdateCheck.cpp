/*
 * Checks a downloaded version file step by step and reads the server's version from it.
 * ProcessVersionFile runs the checks in a fixed order: size, detached signature and its trusted
 * statement, decoding and byte sum, then the version line. Each check is recorded in result.steps,
 * and the first failure deletes the three temporary files and returns a refusal outcome. The
 * version line is read twice: ParseVersionLine gives the numbers, kept to 8 bits, and
 * VersionLineProblem rejects any written number above 255, so a wrapped value cannot match the
 * signed version. SplitLines and ShownVersionText turn the decoded bytes into the shown text,
 * which leaves out the last line.
 */
#include "update/UpdateCheck.h"

#include "base/FileAccess.h"
#include "base/Wording.h"
#include "update/FileIo.h"
#include "update/Minisign.h"
#include "update/U_Crypto.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace z9k {
namespace {

// Parses one decimal part. It rejects empty text, any non-digit and any value above 2^31-1, then
// keeps only the low 8 bits, so "257" gives 257 & 0xFF = 1.
std::uint8_t VersionNumber(std::string_view part, std::string_view line) {
    constexpr std::uint64_t kLimit = 0x7FFFFFFF;
    std::uint64_t value = 0; // checked after every digit, so it never wraps
    // An empty part, as in "V2" or "1V", fails here even though the loop never runs.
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

// A size that cannot be read is reported as 0, so the size step passes and the later checks
// decide.
std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

// Skips everything through the first blank, then splits at the first 'V'. Without a 'V' both parts
// are the whole rest, so "7" gives (7, 7). A second 'V' lands in the minor part and fails as a
// non-digit.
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

std::string VersionLineProblem(std::string_view firstLine) {
    const std::string form = "must have the form \"[<text> ]<major>V<minor>\" with numbers "
                             "from 0 to 255, like \"Z9K_RovezaRudud 1V2\"";
    std::string_view rest = firstLine;
    if (const std::size_t blank = rest.find(' '); blank != std::string_view::npos) {
        rest.remove_prefix(blank + 1);
    }
    const std::size_t v = rest.find('V');
    // Requires exactly one 'V' with digits on both sides and nothing else after the first blank:
    // "1V2" passes, while "V2", "1V" and "1V2V" return the form text.
    const bool digitsOnly =
        v != std::string_view::npos && v > 0 && v + 1 < rest.size() &&
        std::all_of(rest.begin(), rest.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == 'V'; }) &&
        rest.find('V', v + 1) == std::string_view::npos;
    if (!digitsOnly) {
        return form;
    }
    // Saturates at 1000 so that a long run of digits cannot overflow; anything above 255 is
    // refused either way, e.g. "300V2".
    const auto number = [](std::string_view digits) {
        unsigned value = 0;
        for (char c : digits) {
            value = std::min(value * 10 + unsigned(c - '0'), 1000u);
        }
        return value;
    };
    if (number(rest.substr(0, v)) > 255 || number(rest.substr(v + 1)) > 255) {
        return form;
    }
    return {};
}

// A CR directly followed by LF counts as one break, and a lone CR or LF each ends a line. Empty
// text gives no lines, "a\n" gives just "a", and "a\n\nb" gives "a", "" and "b".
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

// Joins every line but the last, including the version line. With 0 or 1 lines the result is
// empty; {"1V2", "hello", "x"} gives "1V2\nhello".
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
    // With no downloaded file there is nothing to check: the outcome stays NoVersionFile and only
    // a stray signature is deleted.
    if (!std::filesystem::exists(htm, ec)) {
        RemoveQuietly(sig);
        return result;
    }
    // Records a check with its result and returns whether it passed, so each check is also the
    // condition of its early return.
    const auto step = [&](std::string check, bool passed, std::string detail) {
        result.steps.push_back({std::move(check), passed, std::move(detail)});
        return passed;
    };
    // Every refusal deletes all three temporary files, and the returned copy carries the steps
    // recorded so far.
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
    // The signed trusted comment must parse, then name this program, the configured platform and
    // no file. Each later test runs only while fits is true, so why keeps the first reason.
    bool fits = ParseReleaseStatement(verdict.trustedComment, statement, why);
    if (fits && statement.product != kProgramName) {
        fits = false;
        why = "The version file is signed for the product " + QuotedText(statement.product) +
              ", not for " + std::string(kProgramName);
    }
    if (fits && StatementPlatform(statement) != config.platform) {
        fits = false;
        why = "The version file is signed for the platform " +
              QuotedText(StatementPlatform(statement)) + ", not for " + QuotedText(config.platform);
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
    // The text is set before the line count and the version line are checked, so a
    // VersionTextError thrown below can carry it for display.
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(txt));
    result.text = ShownVersionText(lines);
    // At least two lines are needed because the last line is never shown or read; a file of one
    // line throws even if that line is a version line.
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
    // A parse failure is rethrown with the loaded text; unlike a refusal, this path leaves the
    // temporary files in place.
    try {
        result.server = ParseVersionLine(lines.front());
    } catch (const ConversionError& e) {
        throw VersionTextError(e.what(), result.text);
    }
    // A line that z9k-publish would not write fits no signature, even when its numbers
    // wrap onto the signed ones (257V2 onto 1V2).
    const std::string lineProblem = VersionLineProblem(lines.front());
    if (!step("version line", lineProblem.empty() && result.server == statement.version,
              QuotedText(lines.front()) + " gives " + VersionText(result.server) +
                  ", the signature " + VersionText(statement.version))) {
        // Names the form problem when there is one, otherwise the two differing versions.
        const std::string reason =
            lineProblem.empty()
                ? "The version line gives " + VersionText(result.server) +
                      ", but the signature is for " + VersionText(statement.version)
                : "The version line " + QuotedText(lines.front()) + " " + lineProblem;
        // Cleared so that a file whose version line does not match its signature has no text in
        // the refused result.
        result.text.clear();
        return refuse(VersionCheckOutcome::SignatureInvalid, reason);
    }
    // A version that is not newer is still a successful check: its step records false, but the
    // outcome is NotNewer rather than a refusal.
    const bool newer = IsNewerVersion(result.server, config.programMajor, config.programMinor);
    step("newer than the program", newer,
         VersionText(result.server) + " against the program's " +
             VersionText({config.programMajor, config.programMinor}));
    result.outcome = newer ? VersionCheckOutcome::Newer : VersionCheckOutcome::NotNewer;
    // The files are deleted on success too, so only the thrown errors leave them behind.
    RemoveQuietly(txt);
    RemoveQuietly(htm);
    RemoveQuietly(sig);
    return result;
}

} // namespace z9k
