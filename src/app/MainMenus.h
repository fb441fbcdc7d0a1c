// Z9K System Check - the main window's menu bar: File (with Open Recent), Edit (undo and
// redo), Check, Plan and Help.
#pragma once

#include "language/Language.h"

#include <QString>

#include <functional>

class QMainWindow;
class QUndoStack;

namespace z9k::gui {

class PlanWindows;

// Runs a command's body under the window's error report.
using RunCommand = std::function<void(const std::function<void()>&)>;

// What the menus run of the main window: the handlers of the buttons they stand for and
// the commands no button has.
class MainMenuCommands {
public:
    virtual void Button3Click() = 0; // Load
    virtual void openRecentFile(const QString& path) = 0;
    virtual void saveCommand() = 0;   // File -> Save
    virtual void saveAsCommand() = 0; // File -> Save As…
    virtual void exportReport() = 0;
    virtual void printReport() = 0;
    virtual void Button4Click() = 0; // Screenshot to File
    virtual void quit() = 0;
    virtual void startCheck() = 0;
    virtual void showSystemDetails() = 0;
    virtual void showVoltageProfile() = 0;
    virtual void Button7Click() = 0; // Online Help!
    virtual void showUserManual() = 0;
    virtual void chooseLanguage(Language language) = 0;
    virtual void Button6Click() = 0; // Update?
    virtual void showAbout() = 0;

protected:
    ~MainMenuCommands() = default;
};

// Builds the menus on the window's menu bar. Each command runs its handler in `commands`
// or `plan` through `run`; Undo and Redo work on `undoStack` and show the name of the step
// they take back or do again.
void CreateMainMenus(QMainWindow& window, MainMenuCommands& commands, PlanWindows& plan,
                     QUndoStack& undoStack, const RunCommand& run);

} // namespace z9k::gui
