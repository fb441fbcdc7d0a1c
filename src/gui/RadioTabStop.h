// Z9K System Check - a row of exclusive radio buttons is one stop in the focus order.
#pragma once

#include <QAbstractButton>

namespace z9k::gui {

// Only `stop` (the selected button, or the first one when none is selected) is reached
// by Tab and by the Enter move; a click still focuses any of them.
template <class Buttons> void KeepOneTabStop(const Buttons& buttons, const QAbstractButton* stop) {
    for (QAbstractButton* b : buttons) {
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

} // namespace z9k::gui
