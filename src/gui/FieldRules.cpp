#include "gui/FieldRules.h"

#include "gui/Locale.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace z9k::gui {
namespace {

// Keys that move the cursor, select or delete, or leave the field: they work as in any
// edit and are not characters for the handler.
bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Shift, Ctrl and the like pressed on their own.
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Copy, cut, paste and their undo: a typed field takes only typed characters.
bool IsClipboardOrUndoKey(const QKeyEvent* event) {
    for (auto k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                   QKeySequence::Redo}) {
        if (event->matches(k)) {
            return true;
        }
    }
    return false;
}

} // namespace

void FilterNumberKey(QChar& key) {
    const QChar separator = DecimalSeparatorChar();
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        key = separator;
    }
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!(key == QChar(kBackspaceKey) || digit || key == separator)) {
        key = QChar(kBellKey);
    }
}

FieldRules::FieldRules(QObject* parent) : QObject(parent), m_beep([] { QApplication::beep(); }) {}

void FieldRules::add(QLineEdit* field, KeyPress keyPress, Exit exit) {
    m_fields.push_back(Field{field, std::move(keyPress), std::move(exit)});
    field->installEventFilter(this);
}

void FieldRules::setBeep(std::function<void()> beep) {
    m_beep = std::move(beep);
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut) {
        for (const Field& field : m_fields) {
            if (watched != field.edit) {
                continue;
            }
            if (event->type() == QEvent::KeyPress) {
                return KeyPressed(field, static_cast<QKeyEvent*>(event));
            }
            return FocusLeft(field, static_cast<QFocusEvent*>(event));
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FieldRules::KeyPressed(const Field& field, QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QChar key(kEnterKey);
        field.keyPress(key);
        if (key == QChar(kBellKey)) {
            m_beep();
        }
        return true; // never inserted
    }
    if (IsClipboardOrUndoKey(event)) {
        m_beep();
        return true;
    }
    if (IsNavigationKey(event->key()) || IsModifierKey(event->key())) {
        return false;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        // The field's other shortcuts (select all, delete a word, ...) are control
        // characters to the handler.
        m_beep();
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return false; // a modifier or a function key: nothing to insert
    }
    QString accepted;
    bool changed = false;
    for (const QChar typed : text) {
        QChar key = typed;
        field.keyPress(key);
        if (key == QChar(kSwallowedKey)) {
            changed = true;
        } else if (key == QChar(kBellKey)) {
            m_beep();
            changed = true;
        } else {
            changed = changed || key != typed;
            accepted += key;
        }
    }
    if (!changed) {
        return false; // let the field handle the key as it came (backspace included)
    }
    if (!accepted.isEmpty()) {
        field.edit->insert(accepted);
    }
    return true;
}

bool FieldRules::FocusLeft(const Field& field, const QFocusEvent* event) {
    // An exit is a move to another control of the field's window, and it runs before that
    // control gets the focus (so a field it rewrites is entered afresh). The window losing
    // the activation (to a message box, a context menu) is no exit.
    if (m_quiet || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason) {
        return false;
    }
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now == field.edit || now->window() != field.edit->window()) {
        return false;
    }
    field.exit();
    // A failed exit has given the field the focus back: it must not see this focus-out.
    return QApplication::focusWidget() == field.edit;
}

} // namespace z9k::gui
