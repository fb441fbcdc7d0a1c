// Undo and redo of the main window.
#include "app/UndoSteps.h"

#include <QUndoStack>

namespace z9k::gui {
namespace {

// One change of the network: the window's state before and after it. The change has
// already happened when the step is pushed, so its first redo does nothing.
class WindowStep final : public QUndoCommand {
public:
    WindowStep(const QString& text, WindowState before, WindowState after,
               std::function<void(const WindowState&)> apply)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
          m_apply(std::move(apply)) {}

    void undo() override { m_apply(m_before); }
    void redo() override {
        if (m_done) {
            m_done = false;
            return;
        }
        m_apply(m_after);
    }

private:
    WindowState m_before;
    WindowState m_after;
    std::function<void(const WindowState&)> m_apply;
    bool m_done = true;
};

} // namespace

UndoSteps::UndoSteps(QObject* owner, std::function<WindowState()> snapshot,
                     std::function<void(const WindowState&)> apply)
    : m_stack(new QUndoStack(owner)), m_snapshot(std::move(snapshot)), m_apply(std::move(apply)) {}

void UndoSteps::push(const QString& text, const WindowState& before) {
    WindowState after = m_snapshot();
    if (after == before) {
        return;
    }
    m_stack->push(new WindowStep(text, before, std::move(after), m_apply));
}

bool UndoSteps::hasUnsavedChanges() const {
    return !m_stack->isClean();
}

void UndoSteps::markSaved() {
    m_stack->setClean();
}

} // namespace z9k::gui
