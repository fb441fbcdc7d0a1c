// z9k-publish: prepares an update for the update server, and checks a published one.
//
// From a version text and an installer it writes the version file and the update
// package in the forms the program reads, with the keys and marks this build was made
// with (options override them), and prints the minisign commands that sign both with
// their release statements and where each file must be published.
//
// "z9k-publish verify DIR" checks a published set exactly as the program would, with the
// same core functions, and prints each check with its verdict.
//
// Exit status: 0 done (verify: the program would install it), 1 (verify only) the
// program would refuse it, 2 a usage error, an input that cannot be published or a file
// that cannot be read or written.
#include "ToolArguments.h"
#include "base/Errors.h"
#include "base/FileAccess.h"
#include "update/UpdateCheck.h"
#include "update/UpdateConfig.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

#include "ToolCommandLine.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exit status of "verify" when the verdict says the program would refuse the set; it is kept apart
// from kFailed so a script can tell a refused set from a tool that could not run.
constexpr int kRefused = 1;
// Usage errors, inputs that cannot be published and unreadable or unwritable files all end with
// this one status, matching the footer's "2".
constexpr int kFailed = z9k::tools::kUsageError;

constexpr const char* kDescription =
    "Writes the version file and the update package for INSTALLER and prints how to sign\n"
    "and publish them. \"verify DIR\" checks a published set as the program would.";

constexpr const char* kFooter = R"(Numbers are decimal or 0x-hex. "--" ends the options.

Exit status: 0 done (verify: the program would install the set), 1 (verify) the program
would refuse it, 2 a usage error or an input or file that cannot be used.
)";

// Thrown for option values and combinations the tool cannot take; main catches it before
// std::exception so that only these messages get the hint to run --help, though both end with
// kFailed.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings both commands share: this build's, unless an option overrides them.
struct Settings {
    // Each field stays empty unless its option is given, and then this build's value is kept; the
    // raw text is stored, not the parsed value, so SettingsArguments can print it back exactly as
    // typed.
    std::optional<std::string> fileKey;
    std::optional<std::string> headerMark;
    std::optional<std::string> trailerMark;
    std::optional<std::string> versionUrl;
    std::optional<std::string> setupUrl;
    std::optional<std::string> platform;
};

// versionFile and versionText exclude each other; installer is a list so the positional argument
// takes any count and Publish reports anything but one; secretKey is only printed into the
// minisign commands, never read.
struct PublishOptions {
    std::optional<std::string> versionFile;
    std::optional<std::string> versionText;
    std::optional<std::string> setupName;
    std::string outDir = ".";
    std::string secretKey = "<secret key file>";
    std::vector<std::string> installer;
};

// publicKey and againstVersion replace the build's key and program version for the check only; dir
// is required by the verify subcommand.
struct VerifyOptions {
    std::optional<std::string> publicKey;
    std::optional<std::string> againstVersion;
    std::string dir;
};

// std::stoull with base 0 reads decimal and 0x-hex, so "0x1F" gives 31 with all 4 characters used;
// "08" reads as octal "0" with 1 of 2 characters used and is refused, as is anything above max.
std::uint32_t ParseNumber(const std::string& text, std::uint32_t max, std::string_view name) {
    std::size_t used = 0;
    unsigned long long value = 0;
    // Requiring a leading digit refuses text stoull would still accept, such as " 5" or "-1",
    // which stoull would wrap to a huge value.
    const bool digits = !text.empty() && text[0] >= '0' && text[0] <= '9';
    try {
        value = digits ? std::stoull(text, &used, 0) : 0;
    } catch (const std::exception&) {
        // An out_of_range or invalid_argument from stoull becomes "nothing used", so it fails the
        // check below with the same message.
        used = 0;
    }
    if (!digits || used != text.size() || value > max) {
        throw UsageError(std::string(name) + " must be a number from 0 to " + std::to_string(max) +
                         ", not \"" + text + "\"");
    }
    return std::uint32_t(value);
}

// Each pair of hex digits becomes one byte, so "0aFF" gives the two bytes 0x0A and 0xFF; odd
// lengths are refused first, so substr(i, 2) always takes two digits.
std::string ParseHexKey(const std::string& hex) {
    if (hex.empty() || hex.size() % 2 != 0 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw UsageError("--file-key must be an even number of hex digits");
    }
    std::string key;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        key += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return key;
}

// `what` names the file in the messages: "the version text", "the public key file".
std::string ReadTextFile(const std::string& name, const std::string& what) {
    // Binary mode keeps the bytes exactly as stored, with no line-end translation.
    std::ifstream in(z9k::PathFromUtf8(name), std::ios::binary);
    if (!in) {
        throw z9k::FileError(z9k::PathFromUtf8(name), "Cannot open " + what + " \"" + name + "\"");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a real read error counts; an empty file is read as an empty text.
    if (in.bad()) {
        throw z9k::FileError(z9k::PathFromUtf8(name), "Cannot read " + what + " \"" + name + "\"");
    }
    return text.str();
}

// The last segment of an address's path: the name its file gets here.
std::string FileNameOfUrl(std::string_view url, std::string_view fallback) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = url.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // ".", "..", backslashes and colons fall back as well, so the name joined to the output folder
    // stays a single file name in that folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\:") != std::string_view::npos) {
        return std::string(fallback);
    }
    return std::string(name);
}

// Quoted for the shell that runs the printed command. The command prompt of Windows
// knows only double quotes, which no Windows file name holds.
std::string ShellQuoted(const std::string& text) {
#ifdef _WIN32
    return "\"" + text + "\"";
#else
    // Single quotes leave every character literal; an embedded quote closes the quoting, adds an
    // escaped quote and reopens it, so it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
#endif
}

std::string Shown(const fs::path& p) {
    return z9k::DisplayPath(p);
}

// This build's settings with the options' overrides.
z9k::UpdateConfig ConfigOf(const Settings& o) {
    // Every override is parsed here, and Publish calls this before writing anything, so a bad
    // option value stops the run with no package written.
    z9k::UpdateConfig config = z9k::BuiltInUpdateConfig();
    if (o.fileKey) {
        config.fileKey = ParseHexKey(*o.fileKey);
    }
    if (o.headerMark) {
        // The limit 0xFF keeps the cast to one byte from dropping bits.
        config.headerMark = std::uint8_t(ParseNumber(*o.headerMark, 0xFF, "--header-mark"));
    }
    if (o.trailerMark) {
        config.trailerMark = ParseNumber(*o.trailerMark, 0xFFFFFFFF, "--trailer-mark");
    }
    if (o.platform) {
        // PlatformProblem gives a non-empty text that says why a name is refused, and an empty one
        // for a name it accepts.
        if (const std::string problem = z9k::PlatformProblem(*o.platform); !problem.empty()) {
            throw UsageError("--platform \"" + *o.platform + "\" is not a platform: " + problem);
        }
        config.platform = *o.platform;
    }
    return config;
}

std::string VersionUrlOf(const Settings& o, const z9k::UpdateConfig& config) {
    // The address derived from the config sees the overrides already applied by ConfigOf.
    return o.versionUrl ? *o.versionUrl : z9k::VersionUrl(config);
}

std::string SetupUrlOf(const Settings& o, const z9k::UpdateConfig& config) {
    return o.setupUrl ? *o.setupUrl : z9k::SetupUrl(config);
}

// ".minisig" is appended to the whole name, not put in place of the extension: "update.bin" gives
// "update.bin.minisig".
fs::path Signature(const fs::path& file) {
    fs::path p = file;
    p += ".minisig";
    return p;
}

// The options that repeat the settings, for a printed command line.
std::string SettingsArguments(const Settings& o) {
    // Only the options that were given are repeated, in a fixed order, so the printed verify
    // command checks the set with the same overrides that wrote it; the verify-only options are
    // left out.
    std::string args;
    const auto add = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            args += std::string(" ") + name + " " + ShellQuoted(*value);
        }
    };
    add("--file-key", o.fileKey);
    add("--header-mark", o.headerMark);
    add("--trailer-mark", o.trailerMark);
    add("--version-url", o.versionUrl);
    add("--setup-url", o.setupUrl);
    add("--platform", o.platform);
    return args;
}

// Every input is checked before the output folder is made and the two files are written; after
// that only the instructions are printed, and the exit status is 0 even when a note follows.
int Publish(const Settings& settings, const PublishOptions& o) {
    if (o.installer.size() != 1) {
        throw UsageError("give exactly one installer file");
    }
    // Giving both or neither makes the two has_value() results equal, and either case is refused.
    if (o.versionFile.has_value() == o.versionText.has_value()) {
        throw UsageError("give the version text with either --version-file or --version-text");
    }
    const std::string text =
        o.versionText ? *o.versionText : ReadTextFile(*o.versionFile, "the version text");
    // The parsed version goes into both release statements and the "not newer" note.
    const z9k::ServerVersion version = z9k::CheckVersionText(text);

    const fs::path installer = z9k::PathFromUtf8(o.installer.front());
    std::error_code ec;
    // The error_code form turns a path that cannot be inspected into the same "not a file" message
    // instead of a filesystem_error.
    if (!fs::is_regular_file(installer, ec)) {
        throw z9k::FileError(installer, "The installer \"" + Shown(installer) +
                                            "\" does not exist or is not a file");
    }
    const std::string setupName = o.setupName ? *o.setupName : z9k::SetupNameOf(installer);
    z9k::CheckSetupName(setupName);

    const z9k::UpdateConfig config = ConfigOf(settings);
    const std::string versionUrl = VersionUrlOf(settings, config);
    const std::string setupUrl = SetupUrlOf(settings, config);

    const fs::path out = z9k::PathFromUtf8(o.outDir);
    // Its error is ignored on purpose; the is_directory check decides, so a folder that already
    // exists passes.
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        throw z9k::FileError(out, "Cannot create the folder \"" + Shown(out) + "\"");
    }
    // The files take the last segment of their addresses as names, so they match where they are
    // published, and Verify looks for the same names.
    const fs::path versionFile = out / FileNameOfUrl(versionUrl, z9k::kVersionHtmName);
    const fs::path packageFile = out / FileNameOfUrl(setupUrl, z9k::kPackageName);

    z9k::WriteVersionFile(config, text, versionFile);
    z9k::WriteUpdatePackage(config, installer, setupName, packageFile);

    // The setup name is stored without ".exe", which is added only for the printed name.
    const std::string installerName = setupName + ".exe";
    std::printf("Version file: %s (version %s)\n", Shown(versionFile).c_str(),
                z9k::VersionText(version).c_str());
    std::printf("Package:      %s (installer \"%s\" for %s)\n\n", Shown(packageFile).c_str(),
                installerName.c_str(), config.platform.c_str());
    std::printf("Sign the installer and the version file with the maker's secret key; each\n"
                "signature carries the release statement the program checks:\n");
    // The signature is made over the installer itself but written beside the package, under the
    // package's name plus ".minisig"; -t puts the release statement into minisign's trusted
    // comment.
    std::printf("  minisign -S -s %s -m %s -x %s -t %s\n", ShellQuoted(o.secretKey).c_str(),
                ShellQuoted(Shown(installer)).c_str(),
                ShellQuoted(Shown(Signature(packageFile))).c_str(),
                ShellQuoted(z9k::InstallerStatement(version, setupName, config.platform)).c_str());
    std::printf("  minisign -S -s %s -m %s -x %s -t %s\n\n", ShellQuoted(o.secretKey).c_str(),
                ShellQuoted(Shown(versionFile)).c_str(),
                ShellQuoted(Shown(Signature(versionFile))).c_str(),
                ShellQuoted(z9k::VersionStatement(version, config.platform)).c_str());
    std::printf("Check the set as the program will (add --public-key FILE.pub to check it\n"
                "with a key that this build does not hold):\n");
    std::printf("  z9k-publish verify%s %s\n\n", SettingsArguments(settings).c_str(),
                ShellQuoted(Shown(out)).c_str());
    std::printf("Then publish the four files:\n");
    std::printf("  %s\n      at %s\n", Shown(versionFile).c_str(), versionUrl.c_str());
    std::printf("  %s\n      at %s.minisig\n", Shown(Signature(versionFile)).c_str(),
                versionUrl.c_str());
    std::printf("  %s\n      at %s\n", Shown(packageFile).c_str(), setupUrl.c_str());
    std::printf("  %s\n      at %s.minisig\n", Shown(Signature(packageFile)).c_str(),
                setupUrl.c_str());
    if (!z9k::IsNewerVersion(version, config.programMajor, config.programMinor)) {
        std::printf("\nNote: %s is not newer than this build's own version %s.\n",
                    z9k::VersionText(version).c_str(),
                    z9k::VersionText({config.programMajor, config.programMinor}).c_str());
    }
    // An empty key is only noted; the files are still written and the exit status stays 0.
    if (config.publicKey.empty()) {
        std::printf("\nNote: this build has no public key (Z9K_UPDATE_PUBLIC_KEY), so a program "
                    "built like it refuses every update.\n");
    }
    return 0;
}

// The text is wrapped as a release statement so that the statement parser reads its version field,
// and --against-version takes the same form, for example "1V2" for major 1 and minor 2; only the
// version is kept.
z9k::ServerVersion ParseVersion(const std::string& text) {
    z9k::ReleaseStatement statement;
    std::string why;
    if (!z9k::ParseReleaseStatement("product:x version:" + text, statement, why)) {
        throw UsageError("--against-version must be <major>V<minor> with numbers from 0 to 255, "
                         "not \"" +
                         text + "\"");
    }
    return statement.version;
}

int Verify(const Settings& settings, const VerifyOptions& o) {
    // The overrides replace the config's program version and key before the check, so the verdict
    // is the one a program of that version with that key would reach.
    z9k::UpdateConfig config = ConfigOf(settings);
    if (o.againstVersion) {
        const z9k::ServerVersion own = ParseVersion(*o.againstVersion);
        config.programMajor = own.major;
        config.programMinor = own.minor;
    }
    if (o.publicKey) {
        // The key file's whole content is passed as the key, unchanged.
        config.publicKey = ReadTextFile(*o.publicKey, "the public key file");
    }
    const fs::path dir = z9k::PathFromUtf8(o.dir);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        throw z9k::FileError(dir, "The folder \"" + Shown(dir) + "\" does not exist");
    }
    z9k::PublishedSet set;
    // The four paths are built the same way as in Publish, from the addresses' last segments plus
    // ".minisig".
    set.versionFile = dir / FileNameOfUrl(VersionUrlOf(settings, config), z9k::kVersionHtmName);
    set.versionSignature = Signature(set.versionFile);
    set.package = dir / FileNameOfUrl(SetupUrlOf(settings, config), z9k::kPackageName);
    set.packageSignature = Signature(set.package);

    std::printf("Checking %s as the program %s would%s:\n", Shown(dir).c_str(),
                z9k::VersionText({config.programMajor, config.programMinor}).c_str(),
                o.publicKey ? (" with the key " + Shown(z9k::PathFromUtf8(*o.publicKey))).c_str()
                            : " with its built-in key");
    const z9k::SetVerdict verdict = z9k::VerifyPublishedSet(config, set);
    for (const z9k::CheckStep& step : verdict.steps) {
        // Each step prints "ok" or "FAILED" padded to six characters, then its check and, if it
        // has one, the detail after a colon.
        std::printf("  %-6s %s%s%s\n", step.passed ? "ok" : "FAILED", step.check.c_str(),
                    step.detail.empty() ? "" : ": ", step.detail.c_str());
    }
    // Only this verdict gives status 0; every other outcome prints the reason and gives kRefused.
    if (verdict.wouldInstall) {
        std::printf("The program would install %s (version %s).\n", verdict.installerName.c_str(),
                    z9k::VersionText(verdict.version).c_str());
        return 0;
    }
    std::printf("The program would refuse this update: %s\n", verdict.reason.c_str());
    return kRefused;
}

// Called for both the main command and "verify", with the same Settings object, so an override
// given to either one ends up there.
void AddSettings(CLI::App& app, Settings& s) {
    app.add_option("--file-key", s.fileKey, "The file key instead of this build's (hex digits)")
        ->type_name("HEX");
    app.add_option("--header-mark", s.headerMark, "The header mark instead of this build's (0-255)")
        ->type_name("N");
    app.add_option("--trailer-mark", s.trailerMark,
                   "The trailer mark instead of this build's (32 bits)")
        ->type_name("N");
    app.add_option("--version-url", s.versionUrl,
                   "The version file's address instead of this build's")
        ->type_name("URL");
    app.add_option("--platform", s.platform,
                   "The platform the installer is for, named in its release statement: "
                   "\"windows\", \"linux\" (default: the one this program runs on, \"" +
                       std::string(z9k::kOwnPlatform) + "\")")
        ->type_name("NAME");
    app.add_option("--setup-url", s.setupUrl, "The package's address instead of this build's")
        ->type_name("URL");
}

} // namespace

int main(int argc, char** argv) {
    z9k::ToolArguments arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv();
    CLI::App app(kDescription, "z9k-publish");
    z9k::tools::SetUpCommandLine(app, "z9k-publish [OPTIONS] INSTALLER\n"
                                      "       z9k-publish verify [OPTIONS] DIR");
    app.footer(kFooter);
    // At most one subcommand; none means the publish command.
    app.require_subcommand(0, 1);

    Settings settings;
    PublishOptions publish;
    VerifyOptions verify;
    app.add_option("--version-file", publish.versionFile,
                   "The version text: its first line \"[<text> ]<major>V<minor>\" (for example "
                   "\"Z9K_RovezaRudud 1V2\"), then what the update dialog shows about it")
        ->type_name("FILE");
    app.add_option("--version-text", publish.versionText,
                   "The version text given on the command line instead")
        ->type_name("TEXT");
    app.add_option("--setup-name", publish.setupName,
                   "The installer's name in the package, without \".exe\" (default: the "
                   "installer's file name without \".exe\")")
        ->type_name("NAME");
    app.add_option("--out", publish.outDir, "Where the files are written (default: here)")
        ->type_name("DIR");
    app.add_option("--secret-key", publish.secretKey,
                   "The minisign secret key named in the printed commands")
        ->type_name("FILE");
    AddSettings(app, settings);
    // A positional list takes any number of installers, so a wrong count gets Publish's own
    // message rather than the parser's.
    app.add_option("INSTALLER", publish.installer, "The installer to publish");

    CLI::App* verifyCommand = app.add_subcommand(
        "verify", "Checks the published set in DIR as the program would: exit 0 when it would "
                  "install it, 1 when it would refuse it");
    verifyCommand
        ->add_option("--public-key", verify.publicKey,
                     "The maker's public key (.pub file) instead of this build's")
        ->type_name("FILE");
    verifyCommand
        ->add_option("--against-version", verify.againstVersion,
                     "The program's own version instead of this build's, as NvM")
        ->type_name("NvM");
    AddSettings(*verifyCommand, settings);
    verifyCommand->add_option("DIR", verify.dir, "The folder with the four files")->required();

    // A returned status means parsing has already ended the run, with help or an error message,
    // and it becomes the exit code.
    if (const auto status = z9k::tools::ParseCommandLine(app, argc, argv)) {
        return *status;
    }
    try {
        // Once "verify" is parsed the publish options are ignored.
        return verifyCommand->parsed() ? Verify(settings, verify) : Publish(settings, publish);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "z9k-publish: %s\nRun \"z9k-publish --help\" for the options.\n",
                     e.what());
        return kFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-publish: %s\n", e.what());
        return kFailed;
    }
}
