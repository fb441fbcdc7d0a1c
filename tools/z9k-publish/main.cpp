// z9k-publish: prepares an update for the update server.
//
// From a version text and an installer it writes the version file and the update
// package in the forms the program reads, with the keys and marks this build was made
// with (options override them), and prints the minisign command that signs the
// installer and where each file must be published.
//
// Exit status: 0 done, 2 an input that cannot be published or a file that cannot be
// read or written.
#include "ToolArguments.h"
#include "base/Errors.h"
#include "files/ProjectFile.h"
#include "update/UpdateConfig.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePublish.h"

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

constexpr int kFailed = 2;

constexpr const char* kUsage = R"(Usage: z9k-publish [options] INSTALLER

Writes the version file and the update package for INSTALLER and prints how to sign
and publish them.

  --version-file FILE   the version text: its first line "[<text> ]<major>V<minor>"
                        (for example "Z9K_RovezaRudud 1V2"), then what the update
                        dialog shows about the new version
  --version-text TEXT   the version text given on the command line instead
  --setup-name NAME     the installer's name in the package, without ".exe"
                        (default: the installer's file name without ".exe")
  --out DIR             where the files are written (default: the current folder)
  --secret-key FILE     the minisign secret key named in the printed command
  --file-key HEX        the file key instead of this build's (hex digits)
  --header-mark N       the header mark instead of this build's (0-255)
  --trailer-mark N      the trailer mark instead of this build's (32 bits)
  --version-url URL     the version file's address instead of this build's
  --setup-url URL       the package's address instead of this build's
  --help                this text

Numbers are decimal or 0x-hex.
)";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::optional<std::string> versionFile;
    std::optional<std::string> versionText;
    std::optional<std::string> setupName;
    std::string outDir = ".";
    std::string secretKey = "<secret key file>";
    std::optional<std::string> fileKey;
    std::optional<std::string> headerMark;
    std::optional<std::string> trailerMark;
    std::optional<std::string> versionUrl;
    std::optional<std::string> setupUrl;
    std::string installer;
    bool help = false;
};

Options ParseArguments(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    const auto value = [&](int& i, std::string_view name) {
        if (i + 1 >= argc) {
            throw UsageError("the option " + std::string(name) + " needs a value");
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version-file") {
            o.versionFile = value(i, arg);
        } else if (arg == "--version-text") {
            o.versionText = value(i, arg);
        } else if (arg == "--setup-name") {
            o.setupName = value(i, arg);
        } else if (arg == "--out") {
            o.outDir = value(i, arg);
        } else if (arg == "--secret-key") {
            o.secretKey = value(i, arg);
        } else if (arg == "--file-key") {
            o.fileKey = value(i, arg);
        } else if (arg == "--header-mark") {
            o.headerMark = value(i, arg);
        } else if (arg == "--trailer-mark") {
            o.trailerMark = value(i, arg);
        } else if (arg == "--version-url") {
            o.versionUrl = value(i, arg);
        } else if (arg == "--setup-url") {
            o.setupUrl = value(i, arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + std::string(arg));
        } else {
            positional.emplace_back(arg);
        }
    }
    if (o.help) {
        return o;
    }
    if (positional.size() != 1) {
        throw UsageError("give exactly one installer file");
    }
    o.installer = positional.front();
    if (o.versionFile.has_value() == o.versionText.has_value()) {
        throw UsageError("give the version text with either --version-file or --version-text");
    }
    return o;
}

std::uint32_t ParseNumber(const std::string& text, std::uint32_t max, std::string_view name) {
    std::size_t used = 0;
    unsigned long long value = 0;
    const bool digits = !text.empty() && text[0] >= '0' && text[0] <= '9';
    try {
        value = digits ? std::stoull(text, &used, 0) : 0;
    } catch (const std::exception&) {
        used = 0;
    }
    if (!digits || used != text.size() || value > max) {
        throw UsageError(std::string(name) + " must be a number from 0 to " + std::to_string(max) +
                         ", not \"" + text + "\"");
    }
    return std::uint32_t(value);
}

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

std::string ReadTextFile(const std::string& name) {
    std::ifstream in(z9k::PathFromUtf8(name), std::ios::binary);
    if (!in) {
        throw z9k::FileError(z9k::PathFromUtf8(name),
                             "Cannot open the version text \"" + name + "\"");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw z9k::FileError(z9k::PathFromUtf8(name),
                             "Cannot read the version text \"" + name + "\"");
    }
    return text.str();
}

// The last segment of an address's path: the name its file gets here.
std::string FileNameOfUrl(std::string_view url, std::string_view fallback) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = url.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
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

int Run(const Options& o) {
    const std::string text = o.versionText ? *o.versionText : ReadTextFile(*o.versionFile);
    const z9k::ServerVersion version = z9k::CheckVersionText(text);

    const fs::path installer = z9k::PathFromUtf8(o.installer);
    std::error_code ec;
    if (!fs::is_regular_file(installer, ec)) {
        throw z9k::FileError(installer, "The installer \"" + Shown(installer) +
                                            "\" does not exist or is not a file");
    }
    const std::string setupName = o.setupName ? *o.setupName : z9k::SetupNameOf(installer);
    z9k::CheckSetupName(setupName);

    z9k::UpdateConfig config = z9k::BuiltInUpdateConfig();
    if (o.fileKey) {
        config.fileKey = ParseHexKey(*o.fileKey);
    }
    if (o.headerMark) {
        config.headerMark = std::uint8_t(ParseNumber(*o.headerMark, 0xFF, "--header-mark"));
    }
    if (o.trailerMark) {
        config.trailerMark = ParseNumber(*o.trailerMark, 0xFFFFFFFF, "--trailer-mark");
    }
    const std::string versionUrl = o.versionUrl ? *o.versionUrl : z9k::VersionUrl(config);
    const std::string setupUrl = o.setupUrl ? *o.setupUrl : z9k::SetupUrl(config);

    const fs::path out = z9k::PathFromUtf8(o.outDir);
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        throw z9k::FileError(out, "Cannot create the folder \"" + Shown(out) + "\"");
    }
    const fs::path versionFile = out / FileNameOfUrl(versionUrl, z9k::kVersionHtmName);
    const fs::path packageFile = out / FileNameOfUrl(setupUrl, z9k::kPackageName);
    fs::path signatureFile = packageFile;
    signatureFile += ".minisig";

    // minisign names the signed file in the trusted comment, and the program wants the
    // name it will give the installer: sign a copy under that name when they differ.
    const std::string signedName = setupName + ".exe";
    fs::path signedFile = installer;
    if (installer.filename() != z9k::PathFromUtf8(signedName)) {
        signedFile = out / z9k::PathFromUtf8(signedName);
        if (fs::exists(signedFile) && fs::equivalent(installer, signedFile)) {
            throw z9k::FileError(signedFile, "The installer is in the way of its own copy");
        }
        fs::copy_file(installer, signedFile, fs::copy_options::overwrite_existing);
    }

    z9k::WriteVersionFile(config, text, versionFile);
    z9k::WriteUpdatePackage(config, installer, setupName, packageFile);

    std::printf("Version file: %s (version %uV%u)\n", Shown(versionFile).c_str(),
                unsigned(version.major), unsigned(version.minor));
    std::printf("Package:      %s (installer \"%s\")\n\n", Shown(packageFile).c_str(),
                signedName.c_str());
    std::printf("Sign the installer with the maker's secret key; the signature names the file "
                "\"%s\":\n",
                signedName.c_str());
    std::printf("  minisign -S -s %s -m %s -x %s\n\n", ShellQuoted(o.secretKey).c_str(),
                ShellQuoted(Shown(signedFile)).c_str(), ShellQuoted(Shown(signatureFile)).c_str());
    std::printf("Then publish the three files:\n");
    std::printf("  %s\n      at %s\n", Shown(versionFile).c_str(), versionUrl.c_str());
    std::printf("  %s\n      at %s\n", Shown(packageFile).c_str(), setupUrl.c_str());
    std::printf("  %s\n      at %s.minisig\n", Shown(signatureFile).c_str(), setupUrl.c_str());
    if (!z9k::IsNewerVersion(version, config.programMajor, config.programMinor)) {
        std::printf("\nNote: %uV%u is not newer than this build's own version %uV%u.\n",
                    unsigned(version.major), unsigned(version.minor), unsigned(config.programMajor),
                    unsigned(config.programMinor));
    }
    if (config.publicKey.empty()) {
        std::printf("\nNote: this build has no public key (Z9K_UPDATE_PUBLIC_KEY), so a program "
                    "built like it refuses every update.\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    z9k::ToolArguments arguments(argc, argv);
    argc = arguments.argc();
    argv = arguments.argv();
    try {
        const Options options = ParseArguments(argc, argv);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        return Run(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "z9k-publish: %s\n\n%s", e.what(), kUsage);
        return kFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "z9k-publish: %s\n", e.what());
        return kFailed;
    }
}
