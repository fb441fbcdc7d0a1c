/*
 * Builds the files that are published for an update, and checks a published set the way the
 * program would see it. WriteVersionFile adds a byte-sum line so that the bytes of the text add up
 * to a multiple of 256, encodes the text with the file key and moves it into place.
 * WriteUpdatePackage fills a header with the installer's CRC-32, encodes header and installer
 * separately and joins them. Both work through TempFile objects beside the destination, which are
 * deleted on every exit, and Commit renames only the finished file. VerifyPublishedSet copies a
 * set into a private folder under the program's file names and runs ProcessVersionFile, then
 * ProcessUpdatePackage.
 */
#include "update/UpdatePublish.h"

#include "base/Errors.h"
#include "update/FileIo.h"
#include "update/U_Crypto.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace z9k {
namespace {

constexpr std::string_view kSumLinePrefix = "# byte sum: ";

// Deletes a temporary file when it goes out of scope.
struct TempFile {
    std::filesystem::path path;
    ~TempFile() {
        std::error_code ec;
        // Uses the error_code overload so a destructor never throws; a file already renamed away
        // by Commit is simply not found.
        std::filesystem::remove(path, ec);
    }
};

// Appends to the whole name, extension included: "version.htm" with ".tmp" becomes
// "version.htm.tmp", in the destination's folder.
std::filesystem::path Beside(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path p = file;
    p += std::string(suffix);
    return p;
}

void WriteFile(const std::filesystem::path& file, const void* data, std::size_t size) {
    RawFile out;
    if (const int err = out.create(file); err != 0) {
        ThrowFileError("create", file, err);
    }
    if (!out.writeAll(data, size)) {
        ThrowFileError("write", file, out.error());
    }
    if (const int err = out.close(); err != 0) {
        ThrowFileError("write", file, err);
    }
}

void Encode(const UpdateConfig& config, const std::filesystem::path& source,
            const std::filesystem::path& destination) {
    std::string reason;
    // Returns on Done. An empty key is a configuration problem and gets a PublishError; every
    // other result becomes a FileError about the source, with the reason picked below.
    switch (XorFileWithKey(config.fileKey, source, destination)) {
    case XorResult::Done:
        return;
    case XorResult::KeyEmpty:
        throw PublishError("The file key is empty");
    case XorResult::SourceMissing:
        reason = "the file does not exist";
        break;
    case XorResult::DestinationNameEmpty:
        reason = "no destination";
        break;
    case XorResult::SourceCannotOpen:
        reason = "the file cannot be opened";
        break;
    case XorResult::Failed:
        reason = "\"" + DisplayPath(destination) + "\" cannot be written";
        break;
    }
    throw FileError(source, "Cannot encode \"" + DisplayPath(source) + "\": " + reason);
}

// Appends `source` to the open file.
void Append(RawFile& out, const std::filesystem::path& outName,
            const std::filesystem::path& source) {
    RawFile in;
    if (const int err = in.openRead(source); err != 0) {
        ThrowFileError("open", source, err);
    }
    // A failed write throws from inside the callback and stops the reading; a read error comes
    // back as ReadBlocks' result.
    const int err = ReadBlocks(in, [&](const unsigned char* data, std::size_t size) {
        if (!out.writeAll(data, size)) {
            ThrowFileError("write", outName, out.error());
        }
    });
    if (err != 0) {
        ThrowFileError("read", source, err);
    }
}

// Moves the finished file into place, so that a failure never leaves half a file under
// the final name.
void Commit(const std::filesystem::path& temporary, const std::filesystem::path& destination) {
    std::error_code ec;
    // The temporary sits beside the destination, so the rename stays in one folder.
    std::filesystem::rename(temporary, destination, ec);
    if (ec) {
        ThrowFileError("write", destination, ec.value());
    }
}

} // namespace

void CheckSetupName(std::string_view name) {
    if (const std::string problem = SetupNameProblem(name); !problem.empty()) {
        throw PublishError("The set-up name " + QuotedText(name) + " cannot be used: " + problem);
    }
}

std::string SetupNameOf(const std::filesystem::path& installer) {
    // The bytes of the UTF-8 name are taken as they are, without conversion.
    const std::u8string u8 = installer.filename().u8string();
    std::string name(u8.begin(), u8.end());
    // The ".exe" test ignores ASCII case: "Setup.EXE" gives "Setup", "Setup.zip" stays whole, and
    // a name shorter than four characters is returned unchanged.
    if (name.size() >= 4) {
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        if (ext == ".exe") {
            name.resize(name.size() - 4);
        }
    }
    return name;
}

ServerVersion CheckVersionText(std::string_view text) {
    if (text.empty()) {
        throw PublishError("The version text is empty");
    }
    // A zero byte is refused before the text is split into lines.
    if (text.find('\0') != std::string_view::npos) {
        throw PublishError("The version text holds a zero byte");
    }
    const std::vector<std::string> lines = SplitLines(text);
    // Only the first line is tested and parsed; any further lines are returned to nobody and pass
    // through unchecked.
    const std::string& first = lines.front();
    if (const std::string problem = VersionLineProblem(first); !problem.empty()) {
        throw PublishError("The version line \"" + first + "\" " + problem);
    }
    return ParseVersionLine(first);
}

std::string CompleteVersionText(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') {
        // A text without a final line end gets one, in CRLF form if the text already uses CRLF
        // anywhere, so the sum line starts on a line of its own.
        out += out.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    }
    out += kSumLinePrefix;
    unsigned sum = 0;
    for (char c : out) {
        sum += static_cast<unsigned char>(c);
    }
    // Three printable characters (33 to 126 each) reach any sum from 99 to 378, which
    // covers every remainder modulo 256.
    unsigned target = (256u - sum % 256u) % 256u;
    if (target < 99) {
        target += 256;
    }
    // Each character is made as large as it can be while the rest can still reach at least 33. For
    // target 280: c1 = 126, c2 = min(126, 121) = 121, c3 = 33. For target 99 all three are 33.
    const unsigned c1 = std::min(126u, target - 66);
    const unsigned c2 = std::min(126u, target - c1 - 33);
    const unsigned c3 = target - c1 - c2;
    out += char(c1);
    out += char(c2);
    out += char(c3);
    return out;
}

void WriteVersionFile(const UpdateConfig& config, std::string_view text,
                      const std::filesystem::path& destination) {
    // The text is checked before anything is written, so a bad version line leaves no files
    // behind.
    CheckVersionText(text);
    const std::string complete = CompleteVersionText(text);
    TempFile plain{Beside(destination, ".plain.tmp")};
    TempFile encoded{Beside(destination, ".tmp")};
    WriteFile(plain.path, complete.data(), complete.size());
    Encode(config, plain.path, encoded.path);
    // After the rename, `encoded` no longer exists, and its TempFile removal finds nothing.
    // `plain` is always deleted.
    Commit(encoded.path, destination);
}

void WriteUpdatePackage(const UpdateConfig& config, const std::filesystem::path& installer,
                        std::string_view setupName, const std::filesystem::path& destination) {
    // The name is checked first, so its length fits the header's length byte and the cast below is
    // exact.
    CheckSetupName(setupName);
    UpdateHeader header;
    header.HeaderMark = config.headerMark;
    header.ProgramNameLength = std::uint8_t(kProgramName.size());
    header.ProgramName = std::string(kProgramName);
    header.SetupNameLength = std::uint8_t(setupName.size());
    header.SetupName = std::string(setupName);
    // The CRC-32 is taken from the plain installer, matching the check of the decoded installer in
    // ProcessUpdatePackage.
    header.SetupCrc32 = FileCrc32(installer);
    header.TrailerMark = config.trailerMark;
    const auto headerBytes = SerializeUpdateHeader(header);

    TempFile plainHeader{Beside(destination, ".header.tmp")};
    TempFile encodedHeader{Beside(destination, ".header.enc.tmp")};
    TempFile encodedSetup{Beside(destination, ".setup.enc.tmp")};
    TempFile package{Beside(destination, ".tmp")};
    WriteFile(plainHeader.path, headerBytes.data(), headerBytes.size());
    // Header and installer are encoded as separate files, so the key starts again at the
    // installer's first byte, as the decoding side expects.
    Encode(config, plainHeader.path, encodedHeader.path);
    Encode(config, installer, encodedSetup.path);

    RawFile out;
    if (const int err = out.create(package.path); err != 0) {
        ThrowFileError("create", package.path, err);
    }
    // Header first, installer behind it: the split in ProcessUpdatePackage cuts after the 63rd
    // byte.
    Append(out, package.path, encodedHeader.path);
    Append(out, package.path, encodedSetup.path);
    if (const int err = out.close(); err != 0) {
        ThrowFileError("write", package.path, err);
    }
    Commit(package.path, destination);
}

std::string VersionStatement(ServerVersion version, std::string_view platform) {
    // The file stays empty, which is what marks a version file's statement and is refused for an
    // installer.
    return ReleaseStatementText({std::string(kProgramName), version, {}, std::string(platform)});
}

std::string InstallerStatement(ServerVersion version, std::string_view setupName,
                               std::string_view platform) {
    return ReleaseStatementText({std::string(kProgramName), version,
                                 std::string(setupName) + ".exe", std::string(platform)});
}

SetVerdict VerifyPublishedSet(const UpdateConfig& config, const PublishedSet& set) {
    SetVerdict verdict;
    // Records the failing step, makes its detail the reason, and returns a copy of the verdict for
    // an early return.
    const auto fail = [&](std::string check, std::string detail) {
        verdict.steps.push_back({std::move(check), false, detail});
        verdict.reason = std::move(detail);
        return verdict;
    };
    const std::filesystem::path folder = CreatePrivateFolder(TemporaryFolder(), "z9k-verify-");
    struct Cleanup {
        std::filesystem::path folder;
        // Runs on every return and on every exception, so the copied files never outlive the
        // check.
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup{folder};

    // The files under the names the program gives them, as its downloads would leave them.
    const struct {
        const std::filesystem::path& from;
        std::string_view to;
    } files[] = {{set.versionFile, kVersionHtmName},
                 {set.versionSignature, kVersionSigName},
                 {set.package, kPackageName},
                 {set.packageSignature, kSignatureName}};
    std::string packageTooLarge;
    for (const auto& f : files) {
        std::error_code ec;
        // A missing file is recorded but not fatal; the checks below then fail on it as the
        // program's would.
        if (!std::filesystem::is_regular_file(f.from, ec)) {
            verdict.steps.push_back({"file " + DisplayPath(f.from), false, "missing"});
            continue;
        }
        if (f.to == kPackageName) {
            // Not copied: the program's download stops there, and its check says so below.
            packageTooLarge = PackageSizeProblem(std::filesystem::file_size(f.from));
            if (!packageTooLarge.empty()) {
                continue;
            }
        }
        std::filesystem::copy_file(f.from, folder / f.to, ec);
        if (ec) {
            ThrowFileError("copy", f.from, ec.value());
        }
        verdict.steps.push_back({"file " + DisplayPath(f.from), true,
                                 std::to_string(std::filesystem::file_size(f.from)) + " bytes"});
    }

    VersionCheckResult version;
    try {
        version = ProcessVersionFile(config, folder);
    } catch (const VersionTextError& e) {
        // A bad version line and a file error each end the check with a reason of their own.
        return fail("version line", e.what());
    } catch (const FileError& e) {
        return fail("version file", e.what());
    }
    verdict.steps.insert(verdict.steps.end(), version.steps.begin(), version.steps.end());
    switch (version.outcome) {
    case VersionCheckOutcome::NoVersionFile:
        verdict.reason = "There is no version file";
        return verdict;
    case VersionCheckOutcome::SignatureInvalid:
    case VersionCheckOutcome::Discarded:
        verdict.reason = version.reason;
        return verdict;
    case VersionCheckOutcome::NotNewer:
        verdict.reason = "The version file offers no newer version: the program would not offer "
                         "the update";
        return verdict;
    case VersionCheckOutcome::Newer:
        break;
    }
    // The size is reported only once the version file has passed, which is when the program would
    // start the download.
    if (!packageTooLarge.empty()) {
        return fail("package size", "The package is too large: " + packageTooLarge);
    }
    PackageResult package;
    try {
        package = ProcessUpdatePackage(config, folder, folder / kSignatureName, version.server);
    } catch (const FileError& e) {
        return fail("package", e.what());
    }
    verdict.steps.insert(verdict.steps.end(), package.steps.begin(), package.steps.end());
    verdict.version = version.server;
    verdict.installerName = package.header.SetupName + ".exe";
    // Only a Verified package counts as installable; any other outcome keeps the package's reason.
    verdict.wouldInstall = package.outcome == PackageOutcome::Verified;
    verdict.reason = package.reason;
    return verdict;
}

} // namespace z9k
