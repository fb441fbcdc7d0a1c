/*
 * Starts a program without a shell and waits for it, with its standard input, output and error
 * bound to files or to the null device. RunProgram writes any input into a fresh temporary folder
 * and has the platform's Run start the child: CreateProcessW on Windows, posix_spawnp elsewhere.
 * It then reads the captured output back, and the folder goes when it returns. FindProgram walks
 * PATH; the Windows Run uses it for a bare name, while posix_spawnp searches PATH itself.
 */
#include "Process.h"

#include "FileBytes.h"
#include "TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace z9k::test {
namespace {

// Going through std::u8string makes the path read the bytes as UTF-8 rather than in the narrow
// locale encoding.
std::filesystem::path FromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32

constexpr char kPathSeparator = ';';
constexpr const char* kDefaultPath = "";
// Tried in this order in each folder, so an exact name wins over the same name with ".exe".
constexpr const char* kSuffixes[] = {"", ".exe"};

bool IsProgram(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// One argument as CommandLineToArgvW and the C runtime read it back: quoted when it holds
// blanks or quotes, a quote escaped with a backslash, and backslashes doubled where they
// come before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    // An empty argument is still quoted, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// A handle the child inherits: a file to read or to write, or the null device.
HANDLE InheritableFile(const std::filesystem::path& file, bool write) {
    // Made inheritable so that CreateProcessW, called with bInheritHandles TRUE, hands it to the
    // child as a standard stream.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.empty() ? L"NUL" : file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Run(const std::vector<std::string>& args, const std::filesystem::path& in,
        const std::filesystem::path& out, const std::filesystem::path& err,
        const std::filesystem::path& folder) {
    std::filesystem::path program = FromUtf8(args.at(0));
    // CreateProcessW does not search PATH for an application name, so a bare name is resolved
    // here; if nothing is found it is used as given.
    if (!program.has_parent_path()) {
        const std::filesystem::path found = FindProgram(args.at(0));
        if (!found.empty()) {
            program = found;
        }
    }
    std::wstring line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            line += L' ';
        }
        AppendQuoted(line, i == 0 ? program.wstring() : FromUtf8(args[i]).wstring());
    }
    const HANDLE handles[] = {InheritableFile(in, false), InheritableFile(out, true),
                              InheritableFile(err, true)};
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = handles[0];
    start.hStdOutput = handles[1];
    start.hStdError = handles[2];
    PROCESS_INFORMATION process{};
    // CreateProcessW is only called when all three redirects opened.
    const bool started =
        handles[0] != INVALID_HANDLE_VALUE && handles[1] != INVALID_HANDLE_VALUE &&
        handles[2] != INVALID_HANDLE_VALUE &&
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, folder.empty() ? nullptr : folder.c_str(), &start, &process);
    // The parent's copies are closed in every case; a started child keeps its own inherited ones.
    for (HANDLE h : handles) {
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
    if (!started) {
        return -1;
    }
    DWORD status = 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    const bool exited = GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exited ? int(status) : -1;
}

#else

constexpr char kPathSeparator = ':';
constexpr const char* kDefaultPath = "/usr/bin:/bin";
constexpr const char* kSuffixes[] = {""};

bool IsProgram(const std::filesystem::path& file) {
    return ::access(file.c_str(), X_OK) == 0;
}

int Run(const std::vector<std::string>& args, const std::filesystem::path& in,
        const std::filesystem::path& out, const std::filesystem::path& err,
        const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Added before the opens, which run in order in the child, so relative redirect paths resolve
    // from folder.
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, 0, in.empty() ? "/dev/null" : in.c_str(), O_RDONLY,
                                     0);
    // Created capture files get mode 0600, readable and writable by the user only.
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.empty() ? "/dev/null" : err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno; the caller only sees -1.
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    // A wait interrupted by a signal is retried; any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

} // namespace

// Empty PATH entries are skipped, not taken as the current folder: "/a::/b" tries /a/name, then
// /b/name.
std::filesystem::path FindProgram(std::string_view name) {
    const char* pathVar = std::getenv("PATH");
    // Without PATH the default list is searched; on Windows that list is empty, so nothing is
    // found.
    std::string_view dirs = pathVar != nullptr ? pathVar : kDefaultPath;
    while (!dirs.empty()) {
        const std::size_t end = dirs.find(kPathSeparator);
        const std::filesystem::path dir = FromUtf8(dirs.substr(0, end));
        for (const char* suffix : kSuffixes) {
            std::filesystem::path candidate = dir / FromUtf8(name);
            candidate += suffix;
            if (!dir.empty() && IsProgram(candidate)) {
                return candidate;
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        dirs.remove_prefix(end + 1);
    }
    return {};
}

int RunProgram(const std::vector<std::string>& args, std::string* output, std::string* errors,
               const std::string* input, const std::filesystem::path& folder) {
    // Capture files live in a folder deleted on return, after their content has been read.
    TempDir capture;
    const std::filesystem::path in = input ? capture / "stdin" : std::filesystem::path();
    const std::filesystem::path out = output ? capture / "stdout" : std::filesystem::path();
    const std::filesystem::path err = errors ? capture / "stderr" : std::filesystem::path();
    if (input) {
        WriteBytes(in, *input);
    }
    const int status = Run(args, in, out, err, folder);
    // Nothing is read after a failure, so output and errors keep their old content.
    if (status < 0) {
        return status;
    }
    if (output) {
        *output = ReadBytes(out);
    }
    if (errors) {
        *errors = ReadBytes(err);
    }
    return status;
}

} // namespace z9k::test
