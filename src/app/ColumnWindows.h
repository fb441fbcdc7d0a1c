// Z9K System Check - where the main window's controls lie, and the one way its other
// windows open beside it.
#pragma once

#include "gui/WindowPlacement.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace z9k::gui {

// The client area below the menu bar, where every control has its fixed place.
inline constexpr int kClientWidth = 714;
inline constexpr int kClientHeight = 661;

// The grid's cells in the client area; the windows beside the main window never cover them.
inline const QRect kGridPlace{108, 111, 9 * 50, 6 * 80};

// The part of the main window `main` that the windows beside it never cover: its grid, in
// screen coordinates (the whole window for any other).
QRect GridOnScreen(const QWidget& main);

// Puts `window` (of `wanted` inner size) in its slot of the column beside the main window
// `main`, never over its grid, at least kColumnMinimumWidth wide.
void PlaceBesideMain(QWidget& window, QWidget& main, ColumnSlot slot, const QSize& wanted);

} // namespace z9k::gui
