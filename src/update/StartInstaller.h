// Z9K System Check - starting a downloaded installer as a program of its own.
#pragma once

#include <QString>

namespace z9k::gui {

// Starts the installer and returns at once; the program neither waits for it nor looks
// at the result. Windows: the shell's "open" (ShellExecuteW, no owner window, shown
// normally). Elsewhere the file first gets its owner's execute right, then runs as a
// detached process.
void StartInstaller(const QString& path);

} // namespace z9k::gui
