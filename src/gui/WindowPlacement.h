// Z9K System Check - where a window goes on its screen: centred, or beside another.
#pragma once

#include <QRect>

class QWidget;

namespace z9k::gui {

// The top-left corner of a frame of `frame` size centred in `available` (the screen's
// area without its panels). A frame larger than the area keeps its top-left corner, and
// with it the title bar, on the area.
QPoint CentredFramePosition(const QRect& available, const QSize& frame);

// The frame of a window of `wanted` frame size beside `beside` in `available`: right of it
// where the area has room, else left, else below; else at the wider side at the width
// that is left there, but never narrower than `minimumWidth` (then it covers the end of
// `beside` that lies right of `keepFree`, never `keepFree` itself). The height is cut to
// the area.
QRect BesideFrame(const QRect& available, const QRect& beside, const QRect& keepFree,
                  const QSize& wanted, int minimumWidth);

// Puts `window` beside `beside` on the screen that holds `beside` (BesideFrame above), in
// a frame like the one the window manager gave `beside`.
void PlaceBeside(QWidget& window, const QWidget& beside, const QRect& keepFree, int minimumWidth);

// The size a window's frame will have: its final size (its layout applied) and the window
// manager's frame once it has one.
QSize FinalFrameSize(QWidget& window);

// Centres a window at its final frame size on the screen that holds it.
void CentreOnScreen(QWidget& window);
// The same for a window not yet on the screen, and once more as soon as the window
// manager has put its frame around it (the frame's size is known only then).
void CentreAtStart(QWidget& window);

} // namespace z9k::gui
