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

// Creates a new folder `base`/<prefix>XXXXXX with mode 0700 (mkdtemp). Throws FileError.
std::filesystem::path CreatePrivateFolder(const std::filesystem::path& base,
                                          std::string_view prefix);

// Removes the folders that earlier updates of this user left in `base`: real folders
// (not links) whose names start with UpdateFolderPrefix() (or are the single folder that
// older versions used) and which belong to the user. Nothing else is touched; a folder
// that cannot be removed is left.
void RemoveLeftoverUpdateFolders(const std::filesystem::path& base);

// RemoveLeftoverUpdateFolders(base), then a new update folder in `base`.
std::filesystem::path CreateUpdateFolder(const std::filesystem::path& base);
// The same in TemporaryFolder().
std::filesystem::path CreateUpdateFolder();

// Removes an update folder with everything in it (links themselves, never what they
// point to). A folder whose name is not an update folder's is left alone, so that a
// path from elsewhere never removes more than the update's own files.
void RemoveUpdateFolder(const std::filesystem::path& folder);

} // namespace z9k
