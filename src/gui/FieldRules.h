// Z9K System Check - the key and exit rules of the program's typed fields, as an event
// filter: a field's key handler sees every typed character and may replace or refuse it,
// and its exit handler runs when the focus moves from it to another control of the same
// window.
#pragma once

#include <QObject>
#include <QScopedValueRollback>

#include <functional>
#include <vector>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace z9k::gui {

// The characters a key handler sees and may hand back.
inline constexpr char16_t kEnterKey = 13;    // Enter; never inserted
inline constexpr char16_t kBellKey = 7;      // refuses the key with a beep
inline constexpr char16_t kBackspaceKey = 8; // deletes as in any field
inline constexpr char16_t kSwallowedKey = 0; // drops the key silently

// A number field takes digits, backspace and the user's decimal separator (a typed point
// or comma becomes it); anything else becomes the bell.
void FilterNumberKey(QChar& key);

class FieldRules : public QObject {
public:
    // A typed character, which the handler may replace with any character or with one of
    // the keys above. Enter arrives as kEnterKey.
    using KeyPress = std::function<void(QChar& key)>;
    // The field was left for another control of its window. If the handler gives the
    // field the focus back, the field does not see that it was left.
    using Exit = std::function<void()>;

    explicit FieldRules(QObject* parent);

    void add(QLineEdit* field, KeyPress keyPress, Exit exit);

    // What a refused key does; QApplication::beep unless set.
    void setBeep(std::function<void()> beep);

    // While the returned guard lives, focus moves run no exit handler (the window itself
    // moves the focus: opening, sending it back to a field whose text failed).
    [[nodiscard]] QScopedValueRollback<bool> quietFocus() {
        return QScopedValueRollback<bool>(m_quiet, true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QLineEdit* edit;
        KeyPress keyPress;
        Exit exit;
    };
    bool KeyPressed(const Field& field, QKeyEvent* event);
    bool FocusLeft(const Field& field, const QFocusEvent* event);

    std::vector<Field> m_fields;
    std::function<void()> m_beep;
    bool m_quiet = false;
};

} // namespace z9k::gui
