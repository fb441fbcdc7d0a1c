#include "update/UpdateFolder.h"

#include "base/Errors.h"
#include "base/Wording.h"
#include "update/FileIo.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace z9k {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The one folder of older versions: the prefix without its last "-".
std::string OldFolderName() {
    const std::string prefix = UpdateFolderPrefix();
    return prefix.substr(0, prefix.size() - 1);
}

bool IsUpdateFolderName(const std::string& name) {
    const std::string prefix = UpdateFolderPrefix();
    return (StartsWith(name, prefix) && name.size() == prefix.size() + 6) ||
           name == OldFolderName();
}

std::string NameOf(const std::filesystem::path& p) {
    const std::u8string u8 = p.filename().u8string();
    return std::string(u8.begin(), u8.end());
}

// The errors of the update's folder, in the user's language.
FileError NoTemporaryFolder(const std::string& reason) {
    return FileError(
        {},
        Substitute(Translate("UpdateFolder", "Cannot find the temporary folder: %1"), {reason}));
}

FileError NoUpdateFolder(const std::filesystem::path& base, const std::string& reason) {
    return FileError(
        base,
        Substitute(Translate("UpdateFolder", "Cannot create a folder for the update in \"%1\": %2"),
                   {DisplayPath(base), reason}));
}

// A real folder of this user, not a link; examined without following links.
bool IsOwnFolder(const std::filesystem::path& p) {
#ifdef _WIN32
    // In the user's own temporary folder every entry is the user's.
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::directory;
#else
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
#endif
}

} // namespace

#ifdef _WIN32

std::string UpdateFolderPrefix() {
    // The user's temporary folder is the user's own.
    return "z9k-update-";
}

std::filesystem::path TemporaryFolder() {
    std::wstring shortForm(MAX_PATH + 1, L'\0');
    DWORD n = ::GetTempPathW(DWORD(shortForm.size()), shortForm.data());
    if (n > shortForm.size()) {
        shortForm.resize(n);
        n = ::GetTempPathW(DWORD(shortForm.size()), shortForm.data());
    }
    if (n == 0 || n > shortForm.size()) {
        throw NoTemporaryFolder(std::system_category().message(int(::GetLastError())));
    }
    shortForm.resize(n);
    DWORD m = ::GetLongPathNameW(shortForm.c_str(), nullptr, 0);
    std::wstring longForm(m, L'\0');
    if (m == 0 || (m = ::GetLongPathNameW(shortForm.c_str(), longForm.data(), m)) == 0 ||
        m >= longForm.size()) {
        throw NoTemporaryFolder(std::system_category().message(int(::GetLastError())));
    }
    longForm.resize(m);
    return std::filesystem::path(longForm);
}

std::filesystem::path CreatePrivateFolder(const std::filesystem::path& base,
                                          std::string_view prefix) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 6; ++i) {
            name += kChars[random() % (sizeof kChars - 1)];
        }
        const std::filesystem::path folder = base / name;
        // The folder inherits the rights of the user's own temporary folder.
        if (::CreateDirectoryW(folder.c_str(), nullptr)) {
            return folder;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw NoUpdateFolder(base, std::system_category().message(int(::GetLastError())));
}

#else

std::string UpdateFolderPrefix() {
    return "z9k-update-" + std::to_string(::geteuid()) + "-";
}

std::filesystem::path TemporaryFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        throw NoTemporaryFolder(ec.message());
    }
    return base;
}

std::filesystem::path CreatePrivateFolder(const std::filesystem::path& base,
                                          std::string_view prefix) {
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp makes a new folder with mode 0700, or fails.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw NoUpdateFolder(base, std::generic_category().message(errno));
    }
    return std::filesystem::path(pattern);
}

#endif

void RemoveLeftoverUpdateFolders(const std::filesystem::path& base) {
    std::vector<std::filesystem::path> leftovers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (IsUpdateFolderName(NameOf(it->path()))) {
            leftovers.push_back(it->path());
        }
    }
    for (const std::filesystem::path& folder : leftovers) {
        if (IsOwnFolder(folder)) {
            std::filesystem::remove_all(folder, ec);
        }
    }
}

std::filesystem::path CreateUpdateFolder(const std::filesystem::path& base) {
    RemoveLeftoverUpdateFolders(base);
    return CreatePrivateFolder(base, UpdateFolderPrefix());
}

std::filesystem::path CreateUpdateFolder() {
    return CreateUpdateFolder(TemporaryFolder());
}

void RemoveUpdateFolder(const std::filesystem::path& folder) {
    if (folder.empty() || !IsUpdateFolderName(NameOf(folder))) {
        return;
    }
    if (!IsOwnFolder(folder)) {
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace z9k
