// Z9K System Check - where the online update keeps its files while it works.
#pragma once

#include <filesystem>

namespace z9k {

// The folder for the update's temporary files; the file names are appended to it with
// operator/.
//
// Windows: the user's own temporary folder, as GetTempPathW gives it, in its long form.
// Elsewhere the temporary folder is shared by every user, so a name in it could be taken
// over by another user (a symbolic link in place of the installer, say). There the files
// go into a folder of their own under std::filesystem::temp_directory_path(): see
// PrivateUpdateFolder.
//
// Throws FileError when the folder cannot be made safe to use.
std::filesystem::path UpdateTempFolder();

#ifndef _WIN32
// The folder "z9k-update-<user id>" under `base`, created with mode 0700 if it is
// missing. A folder that is there already is used only when it is a real folder (not a
// symbolic link) owned by the user; group and other rights are taken away (mode 0700),
// and a folder that others could write and whose rights cannot be changed is refused.
// Throws FileError naming the folder and the reason.
std::filesystem::path PrivateUpdateFolder(const std::filesystem::path& base);
#endif

} // namespace z9k
