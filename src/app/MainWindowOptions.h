// Z9K System Check - what the main window takes from outside: the splash, the file to
// open at start, and the ways it reaches the system (web pages, the connectivity test,
// the installer, the beep, the print dialog), which tests replace.
#pragma once

#include "update/VerifiedFile.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>

class QPrinter;

namespace z9k::gui {

struct MainWindowOptions {
    // The splash at the first paint; off in tests that look at the window itself.
    bool splash = true;
    // Opens a web page or a local file in the browser; QDesktopServices unless a test wants
    // to see the address. False when no program could be started for it.
    std::function<bool(const QUrl&)> openUrl;
    // Update: the connectivity test (InternetConnected unless a test decides) and the
    // start of a downloaded installer (StartInstaller unless a test records it).
    std::function<bool(std::uint32_t&)> internetConnected;
    // It returns why the installer could not be started, empty when it runs.
    std::function<std::string(const VerifiedFile&)> startInstaller;
    // The project file named on the command line, opened once the window shows (after
    // the splash); empty for none.
    QString startFile;
    // The refusal of a key on the grid; QApplication::beep unless a test counts it.
    std::function<void()> beep;
    // Where Help -> User Manual looks for the manual; empty for UserManualFolders().
    QStringList manualFolders;
    // The print dialog of "Print Report…": true to print with the printer as set.
    // QPrintDialog unless a test answers it.
    std::function<bool(QPrinter&)> printDialog;
};

} // namespace z9k::gui
