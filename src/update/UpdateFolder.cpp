#include "update/UpdateFolder.h"

#include "base/Errors.h"
#include "base/Wording.h"
#include "update/FileIo.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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

// A folder in use is held locked by the program that uses it, from its creation until it
// is removed (or the program ends): another instance's cleaning leaves it alone. POSIX: an
// exclusive flock on the folder itself; Windows: a handle on the folder that denies
// deleting it. A folder just made is a leftover to the others until it is held; what
// holding it came to:
enum class HoldResult { Held, TakenAway, Failed };

#ifdef _WIN32
using FolderHandle = HANDLE;
const FolderHandle kNoFolderHandle = INVALID_HANDLE_VALUE;

FolderHandle OpenFolder(const std::filesystem::path& folder, DWORD access, DWORD share) {
    return ::CreateFileW(folder.c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Holds the folder: others may read and write in it, but not delete or rename it.
FolderHandle LockFolder(const std::filesystem::path& folder) {
    return OpenFolder(folder, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

// Whether someone holds the folder: opening it for deletion, sharing nothing, fails then.
bool HeldByAnyone(const std::filesystem::path& folder) {
    const HANDLE probe = OpenFolder(folder, DELETE, 0);
    if (probe == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    }
    ::CloseHandle(probe);
    return false;
}

void Unlock(FolderHandle h) {
    ::CloseHandle(h);
}

// Holds a folder this program has just made. TakenAway: another instance's cleaning has
// it (open to remove it, or marked for deletion) or has removed it already.
HoldResult HoldNewFolder(const std::filesystem::path& folder, FolderHandle& handle,
                         std::string& reason) {
    handle = LockFolder(folder);
    if (handle != kNoFolderHandle) {
        return HoldResult::Held; // from now on no one can remove it
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
        error == ERROR_DELETE_PENDING) {
        return HoldResult::TakenAway;
    }
    reason = std::system_category().message(int(error));
    return HoldResult::Failed;
}
#else
using FolderHandle = int;
constexpr FolderHandle kNoFolderHandle = -1;

FolderHandle LockFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return kNoFolderHandle;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return kNoFolderHandle;
    }
    return fd;
}

bool HeldByAnyone(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // gives up the lock it may just have taken
    return held;
}

void Unlock(FolderHandle fd) {
    ::close(fd);
}

// Holds a folder this program has just made. TakenAway: another instance's cleaning holds
// it to remove it, or has removed it already (also when the lock came only after that
// cleaning let go of it: the folder held is no longer the one of that name).
HoldResult HoldNewFolder(const std::filesystem::path& folder, FolderHandle& handle,
                         std::string& reason) {
    handle = kNoFolderHandle;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return HoldResult::TakenAway;
        }
        reason = std::generic_category().message(errno);
        return HoldResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return HoldResult::TakenAway;
        }
        reason = std::generic_category().message(error);
        return HoldResult::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || held.st_nlink == 0 || ::lstat(folder.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return HoldResult::TakenAway;
    }
    handle = fd;
    return HoldResult::Held;
}
#endif

// The folders this program holds, by path.
std::mutex s_heldMutex;
std::map<std::filesystem::path, FolderHandle>& HeldFolders() {
    static std::map<std::filesystem::path, FolderHandle> held;
    return held;
}

// How often a new folder is made when other instances' cleaning takes each one away
// before it is held: far more than any number of instances starting at once needs.
constexpr int kFolderAttempts = 100;

} // namespace

// The update's files are written through RawFile, whose error codes are errno values on
// every platform.
bool IsDiskFull(int error) {
#ifdef EDQUOT
    return error == ENOSPC || error == EDQUOT;
#else
    return error == ENOSPC;
#endif
}

std::string UpdateWriteFailureText(const std::filesystem::path& folder, int error) {
    const std::string reason = std::generic_category().message(error);
    if (IsDiskFull(error)) {
        return Substitute(
            Translate("UpdateFolder", "The disk is full: the update does not fit into \"%1\"."),
            {DisplayPath(folder)});
    }
    return Substitute(Translate("UpdateFolder", "The update cannot be written into \"%1\": %2"),
                      {DisplayPath(folder), reason});
}

void ReleaseUpdateFolder(const std::filesystem::path& folder) {
    const std::lock_guard<std::mutex> guard(s_heldMutex);
    const auto it = HeldFolders().find(folder);
    if (it != HeldFolders().end()) {
        Unlock(it->second);
        HeldFolders().erase(it);
    }
}

bool UpdateFolderInUse(const std::filesystem::path& folder) {
    return HeldByAnyone(folder);
}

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
    // In a folder that everyone may write in without the sticky bit, another user could
    // rename our folder away and put one of their own in its place.
    struct stat st {};
    if (::stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) &&
        !(st.st_mode & S_ISVTX)) {
        throw NoUpdateFolder(base, Translate("UpdateFolder",
                                             "everyone may write in it, and without its sticky "
                                             "bit anyone may replace what others keep there"));
    }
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
        if (!IsOwnFolder(folder)) {
            continue;
        }
        // Held for the time of the removal, so that no other instance starts to use it
        // meanwhile; one that is held already is in use (by this program or another).
        const FolderHandle h = LockFolder(folder);
        if (h == kNoFolderHandle) {
            continue;
        }
#ifdef _WIN32
        Unlock(h); // a held folder cannot be removed on Windows
        if (HeldByAnyone(folder)) {
            continue;
        }
        std::filesystem::remove_all(folder, ec);
#else
        std::filesystem::remove_all(folder, ec);
        Unlock(h);
#endif
    }
}

std::filesystem::path CreateUpdateFolder(const std::filesystem::path& base) {
    RemoveLeftoverUpdateFolders(base);
    // Until it is held, a new folder is a leftover to the cleaning of other instances:
    // one that they take away is replaced by another.
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        std::filesystem::path folder = CreatePrivateFolder(base, UpdateFolderPrefix());
        FolderHandle handle = kNoFolderHandle;
        std::string reason;
        switch (HoldNewFolder(folder, handle, reason)) {
        case HoldResult::Held: {
            const std::lock_guard<std::mutex> guard(s_heldMutex);
            HeldFolders()[folder] = handle;
            return folder;
        }
        case HoldResult::TakenAway:
            break; // what is left of it is the others' to remove, or a leftover of ours

        case HoldResult::Failed: {
            // Unheld, it would not be safe from other instances: it is not used.
            std::error_code ec;
            std::filesystem::remove(folder, ec);
            throw NoUpdateFolder(
                base, Substitute(Translate("UpdateFolder", "the new folder cannot be locked: %1"),
                                 {reason}));
        }
        }
    }
    throw NoUpdateFolder(base,
                         Translate("UpdateFolder", "other running instances of the program removed "
                                                   "every new folder before it could be locked"));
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
    ReleaseUpdateFolder(folder);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace z9k
