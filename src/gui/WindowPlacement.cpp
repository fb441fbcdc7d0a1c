#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace z9k::gui {

QPoint CentredFramePosition(const QRect& available, const QSize& frame) {
    const int left = available.left() + (available.width() - frame.width()) / 2;
    const int top = available.top() + (available.height() - frame.height()) / 2;
    return {std::max(left, available.left()), std::max(top, available.top())};
}

QRect ColumnFrame(const QRect& available, const QRect& main, const QRect& keepFree, int slot,
                  int slots, const QSize& wanted, int minimumWidth, ColumnSide side) {
    const int share = available.height() / std::max(slots, 1);
    const int height = std::min(wanted.height(), share);
    const int top = available.top() + std::clamp(slot, 0, std::max(slots, 1) - 1) * share;
    const int rightRoom = std::max(0, available.right() - main.right());
    const int leftRoom = std::max(0, main.left() - available.left());
    const bool right = side == ColumnSide::Roomier ? rightRoom >= leftRoom
                                                   : side == ColumnSide::Right;
    const int room = right ? rightRoom : leftRoom;
    if (room >= minimumWidth) {
        const int width = std::min(wanted.width(), room);
        const int left = right ? main.right() + 1 : main.left() - width;
        return {left, top, width, height};
    }
    // Too narrow beside it: over the end of the main window, up to what must stay free.
    // A screen too small for both keeps the window usable, over what should stay free.
    const int width = std::min(minimumWidth, available.width());
    if (right) {
        int left = std::max(available.right() + 1 - width, keepFree.right() + 1);
        if (available.right() + 1 - left < width / 2) {
            left = available.right() + 1 - width;
        }
        return {left, top, available.right() + 1 - left, height};
    }
    int end = std::min(available.left() + width, keepFree.left());
    if (end - available.left() < width / 2) {
        end = available.left() + width;
    }
    return {available.left(), top, end - available.left(), height};
}

namespace {

// With room on both sides, the Plan menu's windows go right of the main window and the
// Check menu's left of it, each column in fewer, higher slots.
bool PlanColumn(ColumnSlot slot) {
    return slot == kScheduleSlot || slot == kSizingSlot || slot == kCableTypesSlot;
}

int PlaceInPlanColumn(ColumnSlot slot) {
    return slot == kScheduleSlot ? 0 : slot == kSizingSlot ? 1 : 2;
}

} // namespace

QRect SlotFrame(const QRect& available, const QRect& main, const QRect& keepFree,
                ColumnSlot slot, const QSize& wanted, int minimumWidth) {
    const bool bothSides = available.right() - main.right() >= minimumWidth &&
                           main.left() - available.left() >= minimumWidth;
    if (!bothSides) {
        return ColumnFrame(available, main, keepFree, slot, kColumnSlots, wanted, minimumWidth);
    }
    if (PlanColumn(slot)) {
        return ColumnFrame(available, main, keepFree, PlaceInPlanColumn(slot), 3, wanted,
                           minimumWidth, ColumnSide::Right);
    }
    return ColumnFrame(available, main, keepFree, slot == kDetailsSlot ? 0 : 1, 2, wanted,
                       minimumWidth, ColumnSide::Left);
}

QRect MainFrameBesideColumn(const QRect& available, const QRect& main, int minimumWidth) {
    const int rightRoom = available.right() - main.right();
    const int leftRoom = main.left() - available.left();
    if (std::max(rightRoom, leftRoom) >= minimumWidth ||
        available.width() - main.width() < minimumWidth) {
        return main;
    }
    return main.translated(available.left() - main.left(), 0);
}

namespace {

// A window that may be resized gets a frame of its own from the window manager (openbox
// adds a grip at the bottom, which the fixed main window lacks): once it has it, the window
// is fitted into its slot again with that frame, so that it covers no neighbour.
class FitWhenFramed : public QObject {
public:
    FitWhenFramed(QWidget& window, const QRect& frame)
        : QObject(&window), m_window(window), m_frame(frame) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Show ||
             event->type() == QEvent::Resize) &&
            m_window.frameGeometry().size() != m_window.geometry().size()) {
            m_window.removeEventFilter(this);
            deleteLater();
            const QRect outer = m_window.frameGeometry();
            const QRect inner = m_window.geometry();
            const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
            if (outer != m_frame) {
                m_window.resize(m_frame.marginsRemoved(margins).size());
                m_window.move(m_frame.topLeft());
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    QRect m_frame;
};

} // namespace

void PlaceInColumn(QWidget& window, QWidget& main, const QRect& keepFree, ColumnSlot slot,
                   const QSize& wanted, int minimumWidth) {
    const QScreen* screen = main.screen();
    if (!screen) {
        return;
    }
    // Our frame is the main window's: the same decorations.
    const QRect before = main.frameGeometry();
    const QRect inner = main.geometry();
    const QMargins margins(inner.left() - before.left(), inner.top() - before.top(),
                           before.right() - inner.right(), before.bottom() - inner.bottom());
    const QRect mainFrame =
        MainFrameBesideColumn(screen->availableGeometry(), before, minimumWidth);
    const QPoint moved = mainFrame.topLeft() - before.topLeft();
    if (!moved.isNull()) {
        main.move(mainFrame.topLeft());
    }
    const QRect frame = SlotFrame(screen->availableGeometry(), mainFrame,
                                  keepFree.translated(moved), slot, wanted.grownBy(margins),
                                  minimumWidth);
    window.resize(frame.marginsRemoved(margins).size());
    window.move(frame.topLeft());
    new FitWhenFramed(window, frame);
}

QWidget* ScrolledContent(QWidget& window) {
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return content;
}

void AddBelowScrolledContent(QWidget& window, QLayout* row) {
    auto* outer = qobject_cast<QVBoxLayout*>(window.layout());
    if (!outer) {
        return;
    }
    const int margin = window.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    row->setContentsMargins(margin, margin / 2, margin, margin);
    outer->addLayout(row);
}

QSize FinalFrameSize(QWidget& window) {
    if (QLayout* layout = window.layout()) {
        // A fixed-size layout sets the window's size as it activates.
        layout->activate();
    }
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // Before the window manager has framed the window, both are the same.
    return window.size() + (frame.size() - inner.size());
}

namespace {

// Centres a window again once the window manager has framed it: before, its frame's size
// was not known.
class RecentreWhenFramed : public QObject {
public:
    explicit RecentreWhenFramed(QWidget& window) : QObject(&window), m_window(window) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Show) &&
            m_window.frameGeometry().size() != m_window.geometry().size()) {
            m_window.removeEventFilter(this);
            deleteLater();
            CentreOnScreen(m_window);
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void CentreAtStart(QWidget& window) {
    CentreOnScreen(window);
    if (window.frameGeometry().size() == window.geometry().size()) {
        new RecentreWhenFramed(window);
    }
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) {
        return;
    }
    window.move(CentredFramePosition(screen->availableGeometry(), FinalFrameSize(window)));
}

} // namespace z9k::gui
