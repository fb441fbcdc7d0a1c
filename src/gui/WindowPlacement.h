// Z9K System Check - where a window goes on its screen: centred, or beside another.
#pragma once

#include <QRect>

class QLayout;
class QWidget;

namespace z9k::gui {

// The top-left corner of a frame of `frame` size centred in `available` (the screen's
// area without its panels). A frame larger than the area keeps its top-left corner, and
// with it the title bar, on the area.
QPoint CentredFramePosition(const QRect& available, const QSize& frame);

// Every window of the program opens in one column beside the main window, each in its own
// slot of it, so that none covers the main window or another one where the screen has room.
enum ColumnSlot : int {
    kScheduleSlot,
    kSizingSlot,
    kDetailsSlot,
    kProfileSlot,
    kCableTypesSlot,
    kColumnSlots // how many there are
};

// The narrowest a window of the column is made (in pixels, its frame included); what does
// not fit scrolls.
inline constexpr int kColumnMinimumWidth = 300;

// Where the main window's frame `main` stands for a column of `minimumWidth` to fit beside
// it on the free area `available`: where it is, while either side has that room; at the
// area's left edge where only that gives the room (a 1024 px screen with the main window
// centred); where it is again on a screen too narrow for both.
QRect MainFrameBesideColumn(const QRect& available, const QRect& main, int minimumWidth);

// Which side of the main window a column takes.
enum class ColumnSide { Roomier, Left, Right };

// The frame of the window in `slot` of `slots` in the column beside the main window's frame
// `main` on the free area `available`. The column lies on `side`, by default the side with
// more room (right when both have the same), as wide as that room up to `wanted`'s width. Where that room is
// narrower than `minimumWidth`, the column covers the end of the main window that lies
// beyond `keepFree`, never `keepFree` itself (unless that leaves less than half of
// `minimumWidth`: then it takes `minimumWidth` at the area's edge). Each slot has an equal share of
// the area's height, at most `wanted`'s height, from the top down. Frames include the title bar.
QRect ColumnFrame(const QRect& available, const QRect& main, const QRect& keepFree, int slot,
                  int slots, const QSize& wanted, int minimumWidth,
                  ColumnSide side = ColumnSide::Roomier);

// The frame of the window of `slot`: where both sides of the main window have
// `minimumWidth` of room, the Plan menu's windows (schedule, sizing, cable types) in a column
// of three on the right and the Check menu's (details, profile) in a column of two on the
// left; elsewhere all of them in one column of kColumnSlots.
QRect SlotFrame(const QRect& available, const QRect& main, const QRect& keepFree,
                ColumnSlot slot, const QSize& wanted, int minimumWidth);

// Puts `window` (of `wanted` inner size) in its slot of the column beside `main`, on the
// screen that holds `main`, in a frame like the one the window manager gave `main`; first
// moves `main` (and `keepFree`, which lies on it, with it) where MainFrameBesideColumn says.
void PlaceInColumn(QWidget& window, QWidget& main, const QRect& keepFree, ColumnSlot slot,
                   const QSize& wanted, int minimumWidth);

// Fills `window` with a frameless scroll area and returns the widget inside it, for the
// window's layout: a window made smaller than its content (a small screen, a narrow slot
// beside the main window) scrolls rather than cutting its content off or running off the
// screen.
QWidget* ScrolledContent(QWidget& window);

// Puts `row` (a window's buttons) below the scroll area of ScrolledContent(`window`), so
// that the buttons stay in sight however little of the content the window shows.
void AddBelowScrolledContent(QWidget& window, QLayout* row);

// The size a window's frame will have: its final size (its layout applied) and the window
// manager's frame once it has one.
QSize FinalFrameSize(QWidget& window);

// Centres a window at its final frame size on the screen that holds it.
void CentreOnScreen(QWidget& window);
// The same for a window not yet on the screen, and once more as soon as the window
// manager has put its frame around it (the frame's size is known only then).
void CentreAtStart(QWidget& window);

} // namespace z9k::gui
