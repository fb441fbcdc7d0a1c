// The main window: the menu bar, undo and redo, and the questions that would discard
// unsaved changes.
#include "app/F_Main.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QUndoStack>

namespace z9k::gui {
namespace {

// This line is shown under the question only when the undo stack is not clean.
const QString kUnsavedLine = QStringLiteral("The network has changes that are not saved.");

// One change of the network: the window's state before and after it. The change has
// already happened when the step is pushed, so its first redo does nothing.
class WindowStep final : public QUndoCommand {
public:
    WindowStep(const QString& text, WindowState before, WindowState after,
               std::function<void(const WindowState&)> apply)
        : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
          m_apply(std::move(apply)) {}

    // Undo restores the snapshot taken before the change.
    void undo() override { m_apply(m_before); }
    // QUndoStack::push calls redo() at once. Because the change has already been applied, that
    // first call only clears m_done; every later redo applies the after state.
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
    // This stays true only until the redo() that push triggers.
    bool m_done = true;
};

} // namespace

void TForm1::createMenus() {
    // The stack is parented to the window, so Qt deletes it with the window.
    m_undo = new QUndoStack(this);

    // A menu command runs the handler of its button under the same error report.
    const auto addCommand = [this](QMenu* menu, const char* name, const QString& text,
                                   const QKeySequence& keys, void (TForm1::*handler)()) {
        // The object name lets findChild locate the action. Its handler runs under the same error
        // report as the button's handler.
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this,
                [this, handler] { command([this, handler] { (this->*handler)(); }); });
        return action;
    };

    m_menuFile = menuBar()->addMenu(QStringLiteral("&File"));
    m_menuFile->setObjectName(QStringLiteral("menuFile"));
    addCommand(m_menuFile, "actionOpen", QStringLiteral("&Open\u2026"), QKeySequence::Open,
               &TForm1::Button3Click);
    // The recent list is rebuilt each time the submenu is about to open, and once now so it is not
    // empty before its first opening.
    m_menuRecent = m_menuFile->addMenu(QStringLiteral("Open &Recent"));
    m_menuRecent->setObjectName(QStringLiteral("menuOpenRecent"));
    connect(m_menuRecent, &QMenu::aboutToShow, this,
            [this] { command([this] { fillRecentMenu(); }); });
    fillRecentMenu();
    addCommand(m_menuFile, "actionSave", QStringLiteral("&Save"), QKeySequence::Save,
               &TForm1::Button2Click);
    m_menuFile->addSeparator();
    addReportActions(m_menuFile);
    m_actionScreenshot =
        addCommand(m_menuFile, "actionScreenshot", QStringLiteral("Screenshot to &File\u2026"),
                   QKeySequence(), &TForm1::Button4Click);
    m_menuFile->addSeparator();
    // Ctrl+Q also where the platform has no standard key to quit.
    const QKeySequence quit(QKeySequence::Quit);
    // When the platform defines no Quit key, QKeySequence::Quit is empty and Ctrl+Q is used
    // instead.
    addCommand(m_menuFile, "actionQuit", QStringLiteral("&Quit"),
               quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit, &TForm1::QuitClick);

    m_menuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_menuEdit->setObjectName(QStringLiteral("menuEdit"));

    auto* undo = m_menuEdit->addAction(QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    // The action starts disabled and follows canUndoChanged. Its text tracks the step name, for
    // example "Undo Cable Data"; with no step it reads "Undo" alone.
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, this, [this] { command([this] { m_undo->undo(); }); });
    connect(m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        undo->setText(text.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + text);
    });

    auto* redo = m_menuEdit->addAction(QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    // Both common redo keys are bound: Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, this, [this] { command([this] { m_undo->redo(); }); });
    connect(m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::redoTextChanged, redo, [redo](const QString& text) {
        redo->setText(text.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + text);
    });

    m_menuCheck = menuBar()->addMenu(QStringLiteral("&Check"));
    m_menuCheck->setObjectName(QStringLiteral("menuCheck"));
    addCommand(m_menuCheck, "actionStartCheck", QStringLiteral("&Start Z9K System Check"),
               QKeySequence(Qt::Key_F5), &TForm1::Button1Click);
    addCommand(m_menuCheck, "actionSystemDetails", QStringLiteral("System &Details\u2026"),
               QKeySequence(Qt::CTRL | Qt::Key_D), &TForm1::SystemDetailsClick);

    m_menuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    m_menuHelp->setObjectName(QStringLiteral("menuHelp"));
    addCommand(m_menuHelp, "actionOnlineHelp", QStringLiteral("Online &Help"),
               QKeySequence::HelpContents, &TForm1::Button7Click);
    addCommand(m_menuHelp, "actionCheckForUpdate", QStringLiteral("Check for &Update\u2026"),
               QKeySequence(), &TForm1::Button6Click);
    m_menuHelp->addSeparator();
    addCommand(m_menuHelp, "actionAbout", QStringLiteral("&About Z9K System Check"), QKeySequence(),
               &TForm1::AboutClick);
}

// In this version the snapshot holds the model and the window title.
WindowState TForm1::windowState() const {
    return WindowState{m_model, windowTitle()};
}

// Undo and redo show the network as every change does: results hidden, every cell,
// slot and the content type shown again.
void TForm1::applyWindowState(const WindowState& state) {
    m_model = state.model;
    HideResults();
    for (int i = 0; i < kCellCount; ++i) {
        ShowCell(i);
    }
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    ShowContentTypeButton();
    setWindowTitle(state.caption);
}

// This is called after a change, with the state from before it. When nothing differs (for example
// a dialog closed with OK but no edit), no step is pushed, so the undo list and the unsaved flag
// stay unchanged.
void TForm1::pushStep(const QString& text, const WindowState& before) {
    WindowState after = windowState();
    if (after == before) {
        return;
    }
    m_undo->push(new WindowStep(text, before, std::move(after),
                                [this](const WindowState& state) { applyWindowState(state); }));
}

// isClean compares the stack's index with its clean index. Undoing back to the last saved state
// therefore counts as saved again.
bool TForm1::hasUnsavedChanges() const {
    return !m_undo->isClean();
}

bool TForm1::askDiscard(const QString& title, const QString& text) {
    if (!hasUnsavedChanges()) {
        return m_prompter.question(this, title, text);
    }
    switch (m_prompter.questionWithSave(this, title, text, kUnsavedLine)) {
    case DiscardAnswer::Yes:
        return true;
    case DiscardAnswer::No:
        return false;
    case DiscardAnswer::Save:
        // A failed save throws and ends the command; a cancelled one goes nowhere.
        return saveProject();
    }
    // This is reached only for a value outside the three answers handled above.
    return false;
}

} // namespace z9k::gui
