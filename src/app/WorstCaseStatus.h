// Z9K System Check - the main window's status bar: the verdict of the exact operating point
// under the project's worst-case conditions, after every change, in red when a limit is
// broken and in green with the reserve left when none is.
#pragma once

class QLabel;
class QMainWindow;
class QUndoStack;

namespace z9k {
struct Z9KModel;
}

namespace z9k::gui {

// The status bar's height in pixels: fixed, so that the window's size is known before it is
// first shown, and the client area keeps its place above it.
inline constexpr int kStatusBarHeight = 20;

class WorstCaseStatus {
public:
    // Adds the line to `window`'s status bar; it follows every step of `undo` (every change
    // of the network and its conditions is one, and so is every undo and redo).
    WorstCaseStatus(QMainWindow& window, const Z9KModel& model, QUndoStack& undo);

    // Judges the network as it is now.
    void refresh();
    QLabel* label() const { return m_label; }

private:
    const Z9KModel& m_model;
    QLabel* m_label = nullptr;
};

} // namespace z9k::gui
