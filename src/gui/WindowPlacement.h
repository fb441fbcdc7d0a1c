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

// Where a window of `wanted` size goes beside a main window whose frame is `mainFrame`,
// on a screen whose free area is `available`: right of the main window where it fits,
// else left of it. Where neither side has room, the main window moves to the left edge
// of the free area (`mainMovedTo` is set to its new top-left corner) and the window goes
// right of it. The window is never larger than the room beside the main window, and the
// two never overlap. Frames include the title bar; the result is a frame as well.
QRect BesideMainWindow(const QRect& mainFrame, const QSize& wanted, const QRect& available,
                       QPoint* mainMovedTo);

// Puts `window`, of `wanted` inner size, beside the main window `main` (BesideMainWindow on
// the main window's screen, in a frame like the main window's), moving the main window
// where neither side has room.
void PlaceBesideMainWindow(QWidget& window, QWidget& main, const QSize& wanted);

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
