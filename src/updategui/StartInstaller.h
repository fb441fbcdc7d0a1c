// Z9K System Check - starting a downloaded installer as a program of its own.
#pragma once

#include "update/VerifiedFile.h"

#include <string>

namespace z9k::gui {

// Starts the verified installer from the file that is held open, never by a name that
// someone could have pointed elsewhere since the check, and returns once its process
// exists; the program does not wait for it. Returns why it could not be started; empty
// when it runs. POSIX: the held descriptor is executed (VerifiedFile::startProgram; it
// must have its execute right already, VerifiedFile::makeExecutable). Windows: the
// shell's "open" (ShellExecuteExW, no owner window, shown normally) on the path, while the
// held handle still denies writing, renaming and deleting it, so that the path leads to
// the verified file until the process exists.
std::string StartInstaller(const VerifiedFile& installer);

} // namespace z9k::gui
