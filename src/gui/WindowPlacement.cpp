#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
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
                  int slots, const QSize& wanted, int minimumWidth) {
    const int share = available.height() / std::max(slots, 1);
    const int height = std::min(wanted.height(), share);
    const int top = available.top() + std::clamp(slot, 0, std::max(slots, 1) - 1) * share;
    const int rightRoom = std::max(0, available.right() - main.right());
    const int leftRoom = std::max(0, main.left() - available.left());
    const bool right = rightRoom >= leftRoom;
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

void PlaceInColumn(QWidget& window, const QWidget& main, const QRect& keepFree, ColumnSlot slot,
                   const QSize& wanted, int minimumWidth) {
    const QScreen* screen = main.screen();
    if (!screen) {
        return;
    }
    const QRect mainFrame = main.frameGeometry();
    // Our frame is the main window's: the same decorations.
    const QMargins margins(
        main.geometry().left() - mainFrame.left(), main.geometry().top() - mainFrame.top(),
        mainFrame.right() - main.geometry().right(), mainFrame.bottom() - main.geometry().bottom());
    const QRect frame = ColumnFrame(screen->availableGeometry(), mainFrame, keepFree, slot,
                                    kColumnSlots, wanted.grownBy(margins), minimumWidth);
    window.resize(frame.marginsRemoved(margins).size());
    window.move(frame.topLeft());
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
