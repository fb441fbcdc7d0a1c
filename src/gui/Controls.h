// Z9K System Check - building the controls of the windows: labels, panels and buttons
// placed at fixed pixel positions, and the program's colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace z9k::gui {

inline const QColor kFormColour(240, 240, 240);
inline const QColor kSilver(192, 192, 192);
inline const QColor kBrand(0, 80, 158);

// Fills the widget's background with `background`; its texts are black.
void SetColours(QWidget* widget, const QColor& background);
void SetTextColour(QWidget* widget, const QColor& colour);

// A label at `at`, sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at,
                  const QFont& font);
// A raised panel filled with `colour`.
QFrame* MakePanel(QWidget* parent, const char* name, QRect place, const QColor& colour = kSilver);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect place,
                        const QString& hint = {});

// A dialog without a default button: Enter clicks a push button only while it has the
// focus, and does nothing on any other control (a radio button, a list row), so a stray
// Enter never ends the dialog. Call it once the dialog's buttons exist.
void WithoutDefaultButton(QWidget* dialog);

} // namespace z9k::gui
