// Z9K System Check - the main window's menu bar: File (with Open Recent), Edit (undo and
// redo), Check, Plan and Help.
#pragma once

#include <functional>

class QUndoStack;

namespace z9k::gui {

class TForm1;

// Runs a command's body under the window's error report.
using RunCommand = std::function<void(const std::function<void()>&)>;

// Builds the menus on the window's menu bar. Each command runs the window's handler of
// the button it stands for, through `run`; Undo and Redo work on `undoStack` and show the
// name of the step they take back or do again.
void CreateMainMenus(TForm1& window, QUndoStack& undoStack, const RunCommand& run);

} // namespace z9k::gui
