// Z9K System Check - starting a downloaded installer as a program of its own.
#pragma once

#include <QString>

namespace z9k::gui {

// Starts the installer and returns at once; the program neither waits for it nor looks
// at the result. Windows: the shell's "open" (ShellExecuteW, no owner window, shown
// normally). Elsewhere it runs as a detached process; it must have its execute right
// already (VerifiedFile::makeExecutable).
void StartInstaller(const QString& path);

} // namespace z9k::gui
