// Z9K System Check - where the online update keeps its files while it works.
#pragma once

#include <filesystem>
#include <string_view>

namespace z9k {

// Every update (one opening of the update dialog) works in a folder of its own, made new
// inside the temporary folder and readable by the user alone; its files are created in
// it exclusively without following links (RawFile::create). So nothing that another user
// plants there beforehand can be written through or started. The folder and what it holds
// are removed when the update is aborted, refused or dropped; after a hand-over it holds
// the installer alone, and the next update removes it as a leftover.

// The names of the folders: this prefix (with the user's id on POSIX systems) and six
// random characters.
std::string UpdateFolderPrefix();

// The temporary folder: Windows: the user's own, as GetTempPathW gives it, in its long
// form; elsewhere std::filesystem::temp_directory_path(). Throws FileError when there is
// none.
std::filesystem::path TemporaryFolder();

// Creates a new folder `base`/<prefix>XXXXXX with mode 0700 (mkdtemp). Throws FileError,
// also when everyone may write in `base` and it has no sticky bit (POSIX): there another
// user could rename the new folder away and put one of their own in its place.
std::filesystem::path CreatePrivateFolder(const std::filesystem::path& base,
                                          std::string_view prefix);

// Removes the folders that earlier updates of this user left in `base`: real folders
// (not links) whose names start with UpdateFolderPrefix() (or are the single folder that
// older versions used), which belong to the user and which no one holds (a folder in use
// by this or another running instance is held, see CreateUpdateFolder). Nothing else is
// touched; a folder that cannot be removed is left.
void RemoveLeftoverUpdateFolders(const std::filesystem::path& base);

// RemoveLeftoverUpdateFolders(base), then a new update folder in `base`, held by this
// program until RemoveUpdateFolder or ReleaseUpdateFolder (or the program's end), so that
// another instance's cleaning leaves it alone while it is in use. A new folder that such a
// cleaning takes away before it is held is replaced by another; one that cannot be held
// (a file system without locks) is removed again and throws FileError, as does a cleaning
// that takes away a hundred new folders in a row.
std::filesystem::path CreateUpdateFolder(const std::filesystem::path& base);
// The same in TemporaryFolder().
std::filesystem::path CreateUpdateFolder();

// What a write into the update's folder that failed with the errno value `error` says:
// when the disk (or the user's quota) is full, that the disk is full, naming the folder;
// otherwise that the update cannot be written into the folder, and why.
std::string UpdateWriteFailureText(const std::filesystem::path& folder, int error);

// Whether the errno value `error` says that the disk (or the user's quota) is full.
bool IsDiskFull(int error);

// Lets go of an update folder this program holds; it is a leftover from now on.
void ReleaseUpdateFolder(const std::filesystem::path& folder);

// Whether a running program (this one or another) holds the folder.
bool UpdateFolderInUse(const std::filesystem::path& folder);

// Releases and removes an update folder with everything in it (links themselves, never
// what they point to). A folder whose name is not an update folder's is left alone, so that a
// path from elsewhere never removes more than the update's own files.
void RemoveUpdateFolder(const std::filesystem::path& folder);

} // namespace z9k
