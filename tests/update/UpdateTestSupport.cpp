#include "UpdateTestSupport.h"

#include "update/U_Crypto.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace z9k::test {

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

std::string PatternBytes(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x & 0xFF);
    }
    return bytes;
}

std::string XorBytes(std::string_view data, std::string_view key) {
    std::string out(data);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = char(out[i] ^ key[i % key.size()]);
    }
    return out;
}

std::uint32_t ReferenceCrc32(std::string_view data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1u) ? 0xEDB88320u : 0u);
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

UpdateConfig TestConfig(std::string publicKey) {
    UpdateConfig c;
    c.urlKey = "Test-Url-Key-0123456!";
    c.fileKey = std::string("\x00\x11\x22\x33\xFF\xEE\xDD\xCC\x80\x7F", 10) +
                "abcdefghijklmnopqrstuvwxyz01"; // 38 bytes
    c.headerMark = 0x5C;
    c.trailerMark = 0xC0FFEE42;
    c.versionUrlText = EncodeKeyedHex(c.urlKey, "https://test.invalid/version.htm");
    c.setupUrlText = EncodeKeyedHex(c.urlKey, "https://test.invalid/setup.htm");
    c.publicKey = std::move(publicKey);
    c.programMajor = 1;
    c.programMinor = 1;
    return c;
}

std::string HeaderBytes(const HeaderFields& f) {
    std::string h(63, '\0');
    h[0] = char(f.headerMark);
    h[1] = char(f.byte1);
    h[2] = char(f.byte2);
    h[3] = char(f.programNameLength);
    h.replace(4, f.programNameChars.size(), f.programNameChars);
    h[24] = char(f.setupNameLength);
    h.replace(25, f.setupNameChars.size(), f.setupNameChars);
    for (int i = 0; i < 4; ++i) {
        h[std::size_t(55 + i)] = char((f.setupCrc32 >> (8 * i)) & 0xFF);
        h[std::size_t(59 + i)] = char((f.trailerMark >> (8 * i)) & 0xFF);
    }
    if (h.size() != 63) {
        throw std::logic_error("a header field is longer than its place");
    }
    return h;
}

HeaderFields ValidHeader(const UpdateConfig& config, std::string_view setupName,
                         std::string_view installer) {
    HeaderFields f;
    f.headerMark = config.headerMark;
    f.setupNameLength = std::uint8_t(setupName.size());
    f.setupNameChars = std::string(setupName);
    f.setupCrc32 = ReferenceCrc32(installer);
    f.trailerMark = config.trailerMark;
    return f;
}

std::string PackageBytes(const UpdateConfig& config, const std::string& header,
                         std::string_view installer) {
    return XorBytes(header, config.fileKey) + XorBytes(installer, config.fileKey);
}

std::filesystem::path FindProgram(std::string_view name) {
    const char* pathVar = std::getenv("PATH");
    std::string_view dirs = pathVar != nullptr ? pathVar : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(std::string(dirs.substr(0, colon))) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        dirs.remove_prefix(colon + 1);
    }
}

namespace {

std::string ReadAndRemove(const std::filesystem::path& file) {
    std::string text = ReadBytes(file);
    std::filesystem::remove(file);
    return text;
}

} // namespace

int RunProgram(const std::vector<std::string>& args, std::string* output, std::string* errors) {
    TempDir capture;
    const std::string outFile = (capture / "stdout").string();
    const std::string errFile = (capture / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output ? outFile.c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors ? errFile.c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (output) {
        *output = ReadAndRemove(outFile);
    }
    if (errors) {
        *errors = ReadAndRemove(errFile);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path MinisignProgram() {
    return FindProgram("minisign");
}

MinisignKeyPair MakeMinisignKey(const std::filesystem::path& folder, std::string_view name) {
    MinisignKeyPair key;
    key.publicKeyFile = folder / (std::string(name) + ".pub");
    key.secretKeyFile = folder / (std::string(name) + ".key");
    const int rc = RunProgram({MinisignProgram().string(), "-G", "-f", "-W", "-p",
                               key.publicKeyFile.string(), "-s", key.secretKeyFile.string()});
    if (rc != 0) {
        throw std::runtime_error("minisign -G failed");
    }
    const std::string pub = ReadBytes(key.publicKeyFile);
    const std::size_t lineBreak = pub.find('\n');
    const std::string comment = pub.substr(0, lineBreak);
    key.keyIdText = comment.substr(comment.rfind(' ') + 1);
    key.publicKeyLine = pub.substr(lineBreak + 1);
    while (!key.publicKeyLine.empty() &&
           (key.publicKeyLine.back() == '\n' || key.publicKeyLine.back() == '\r')) {
        key.publicKeyLine.pop_back();
    }
    return key;
}

bool SignWithMinisign(const MinisignKeyPair& key, const std::filesystem::path& file,
                      const std::filesystem::path& signature, std::string_view trustedComment,
                      bool legacy) {
    std::vector<std::string> args = {MinisignProgram().string(), "-S"};
    if (legacy) {
        args.emplace_back("-l");
    }
    if (!trustedComment.empty()) {
        args.emplace_back("-t");
        args.emplace_back(trustedComment);
    }
    for (const std::string& a : {std::string("-s"), key.secretKeyFile.string(), std::string("-m"),
                                 file.string(), std::string("-x"), signature.string()}) {
        args.push_back(a);
    }
    return RunProgram(args) == 0;
}

} // namespace z9k::test
