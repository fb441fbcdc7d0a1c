// Z9K System Check - building the controls of the windows: labels, panels and buttons
// placed at fixed pixel positions, and the program's colours.
#pragma once

#include "drawing/TileDrawing.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRadioButton>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace z9k::gui {

inline const QColor kFormColour(240, 240, 240);
inline const QColor kSilver(192, 192, 192);
using drawing::kBrand; // the titles of the windows

// Fills the widget's background with `background`; its texts are black.
void SetColours(QWidget* widget, const QColor& background);
void SetTextColour(QWidget* widget, const QColor& colour);

// A label at `at`, sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                  const QFont& font);

// A raised text after `base` (the 2 of mm²), at `at` with its own font: part of the base's
// text, so it ends no room of the base; should the base's text ink past `at` in a wider
// font, the exponent moves right to follow it.
QLabel* MakeExponent(QLabel* base, const char* name, const QString& text, QPoint at,
                     const QFont& font);

// Keeps a label's text in the room the layout gives it, whatever font the system puts in
// place of the one asked for: the room ends at the label's parent's edge and at the next
// control to its right on the same rows, and, for a label whose box is not sized to its
// text, at the box. Where the text would run past it, the label's font is narrowed (then
// made smaller) just enough; with the fonts the layout was measured for nothing changes.
// A label made by MakeLabel is then sized to its text again, never past its room.
void FitLabelText(QLabel* label);
// FitLabelText for every label of a window that shows text; for the end of its set-up,
// when every control has its place.
void FitLabelsText(QWidget* window);
// Sets the text and fits it.
void SetLabelText(QLabel* label, const QString& text);
// A radio button without a caption, where the style has no text to mark the focus on:
// it draws a frame round its box while it has the focus.
class FocusFramedRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A raised panel filled with `colour`.
QFrame* MakePanel(QWidget* parent, const char* name, QRect place, const QColor& colour = kSilver);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QString& hint = {});

// A dialog without a default button: Enter clicks a push button only while it has the
// focus, and does nothing on any other control (a radio button, a list row), so a stray
// Enter never ends the dialog. Call it once the dialog's buttons exist.
void WithoutDefaultButton(QWidget* dialog);

} // namespace z9k::gui
