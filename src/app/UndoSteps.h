// Z9K System Check - undo and redo of the main window: every change of the network is one
// step that keeps the whole window state before and after it.
#pragma once

#include "model/Network.h"

#include <QString>

#include <functional>

class QObject;
class QUndoStack;

namespace z9k::gui {

// What an undo step keeps and gives back: the network, the window's caption (as specified,
// without the mark of unsaved changes) and the file File -> Save writes to (empty: none).
struct WindowState {
    Z9KModel model;
    QString caption;
    QString currentFile;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The steps of one window. `snapshot` tells the window's state now; `apply` shows a
// state again (undo and redo).
class UndoSteps {
public:
    UndoSteps(QObject* owner, std::function<WindowState()> snapshot,
              std::function<void(const WindowState&)> apply);

    QUndoStack& stack() { return *m_stack; }
    // Runs a change of the network and records it as one step named `text`; a change that
    // leaves the network and the caption as they were records nothing. A change that
    // throws is recorded as well (what it did before it failed is a change too).
    template <class F> void step(const QString& text, F&& change);
    // Whether the window's state has changed since it was last saved or loaded.
    bool hasUnsavedChanges() const;
    // The state now is the one saved or loaded.
    void markSaved();

private:
    void push(const QString& text, const WindowState& before);

    QUndoStack* m_stack;
    std::function<WindowState()> m_snapshot;
    std::function<void(const WindowState&)> m_apply;
};

template <class F> void UndoSteps::step(const QString& text, F&& change) {
    const WindowState before = m_snapshot();
    try {
        std::forward<F>(change)();
    } catch (...) {
        push(text, before);
        throw;
    }
    push(text, before);
}

} // namespace z9k::gui
