/*
 * Builds and reads the release statements that signatures' trusted comments carry, and checks the
 * names in them. ParseReleaseStatement splits a comment into fields and takes out an optional
 * platform in third place. It then checks the product, version and file fields with
 * StatementNumber, PlatformProblem and SetupNameProblem, and writes the caller's statement only
 * after every check passes. ReleaseStatementText writes the fields in the order the parser expects
 * them.
 */
#include "update/ReleaseStatement.h"

#include "base/Errors.h"

#include <utility>
#include <vector>

namespace z9k {
namespace {

// A number of a release statement's version: 1 to 3 digits, at most 255.
bool StatementNumber(std::string_view digits, std::uint8_t& value) {
    // Allowing at most three digits keeps n at most 999, so the sum below cannot overflow. Leading
    // zeros pass: "007" gives 7.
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
    // Three digits can still exceed a byte, so "256" is refused and "255" is accepted.
    if (n > 255) {
        return false;
    }
    value = std::uint8_t(n);
    return true;
}

// substr clamps to the length of s, so a string shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string VersionText(ServerVersion version) {
    // The uint8_t fields are promoted to int by std::to_string, so they print as numbers and not
    // as characters: major 1 and minor 2 give "1V2".
    return std::to_string(version.major) + "V" + std::to_string(version.minor);
}

std::string PlatformProblem(std::string_view platform) {
    if (platform.empty() || platform.size() > 16) {
        return "it must have 1 to 16 characters";
    }
    for (char c : platform) {
        // Only the two ASCII ranges are accepted, so any byte with the high bit set falls outside
        // both and is refused.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return "it may hold only lower-case letters a to z and digits";
        }
    }
    return {};
}

std::string_view StatementPlatform(const ReleaseStatement& statement) {
    // The view points into statement.platform or into the constant, so it stays valid only while
    // the statement lives unchanged.
    return statement.platform.empty() ? kUnstatedPlatform : std::string_view(statement.platform);
}

std::string ReleaseStatementText(const ReleaseStatement& statement) {
    std::string text =
        "product:" + statement.product + " version:" + VersionText(statement.version);
    // An empty platform or file is left out entirely, which matches the forms the parser accepts
    // without them.
    if (!statement.platform.empty()) {
        text += " platform:" + statement.platform;
    }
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
    // Each pass takes one blank-separated field, except that once the rest begins with "file:" it
    // is taken whole. "product:P version:1V2 file:My Setup.exe" gives three fields, and the last
    // keeps its blank. Two blanks in a row give an empty field, which then fails the prefix tests
    // below.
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
    ReleaseStatement read;
    // A platform is recognised only in third place. Removing it here leaves product, version and
    // an optional file, so the count test below covers statements with and without it. 9 is the
    // length of "platform:".
    if (fields.size() >= 3 && StartsWith(fields[2], "platform:")) {
        read.platform = std::string(fields[2].substr(9));
        fields.erase(fields.begin() + 2);
        if (const std::string problem = PlatformProblem(read.platform); !problem.empty()) {
            return refuse("the platform is not valid: " + problem);
        }
    }
    // Any other number or order of fields ends here, including a platform that was not third.
    if (fields.size() < 2 || fields.size() > 3 || !StartsWith(fields[0], "product:") ||
        !StartsWith(fields[1], "version:") ||
        (fields.size() == 3 && !StartsWith(fields[2], "file:"))) {
        return refuse("it must be \"product:<name> version:<NvM>[ platform:<name>][ "
                      "file:<name>.exe]\"");
    }
    // 8 is the length of both "product:" and "version:".
    read.product = std::string(fields[0].substr(8));
    const std::string_view version = fields[1].substr(8);
    // The first V splits the two numbers: "12V3" gives 12 and 3, while "1V2V3" leaves "2V3", which
    // StatementNumber refuses.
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
        // The size test makes sure a name remains before ".exe". ends_with compares exactly, so
        // ".EXE" is refused.
        if (read.file.size() <= exe.size() || !read.file.ends_with(exe)) {
            return refuse("the file must be a set-up name followed by \".exe\"");
        }
        if (const std::string problem =
                SetupNameProblem(std::string_view(read.file).substr(0, read.file.size() - 4));
            !problem.empty()) {
            return refuse("the file's set-up name is not valid: " + problem);
        }
    }
    // This test runs after the field checks, so a statement with several faults reports those
    // first.
    if (read.product.empty()) {
        return refuse("the product is empty");
    }
    // The caller's statement is written only here. Every refusal leaves it as it was and fills why
    // instead.
    statement = std::move(read);
    return true;
}

bool IsNewerVersion(ServerVersion server, std::uint8_t ownMajor, std::uint8_t ownMinor) {
    // The major number decides first: server 2V0 is newer than own 1V9. The minor counts only on
    // equal majors, and equal versions are not newer.
    if (server.major != ownMajor) {
        return server.major > ownMajor;
    }
    return server.minor > ownMinor;
}

std::string SetupNameProblem(std::string_view name) {
    if (name.empty()) {
        return "it is empty";
    }
    if (name.size() > kSetupNameField) {
        return "it has " + std::to_string(name.size()) + " characters; at most 30 are allowed";
    }
    for (char c : name) {
        // Compared as unsigned so that bytes from 0x80 up count as above 0x7E and are refused,
        // rather than being negative.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) {
            return "it may hold only printable ASCII characters";
        }
        // The message names the first forbidden character met in the name.
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            return "it holds \"" + std::string(1, c) + "\"; none of \\ / : * ? \" < > | is allowed";
        }
    }
    // The ends are checked after the character loop, so a name that also holds a forbidden
    // character reports that instead.
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.') {
        return "it must not start with a blank or end in a blank or a dot";
    }
    return {};
}

} // namespace z9k
