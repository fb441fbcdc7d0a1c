#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace z9k::gui {

QPoint CentredFramePosition(const QRect& available, const QSize& frame) {
    const int left = available.left() + (available.width() - frame.width()) / 2;
    const int top = available.top() + (available.height() - frame.height()) / 2;
    return {std::max(left, available.left()), std::max(top, available.top())};
}

QRect BesideFrame(const QRect& available, const QRect& beside, const QRect& keepFree,
                  const QSize& wanted, int minimumWidth) {
    const int height = std::min(wanted.height(), available.height());
    // The top of `beside`, moved up as far as the area's bottom requires.
    const int top =
        std::max(available.top(), std::min(beside.top(), available.bottom() + 1 - height));
    const int rightRoom = available.right() - beside.right();
    const int leftRoom = beside.left() - available.left();
    if (rightRoom >= wanted.width()) {
        return {beside.right() + 1, top, wanted.width(), height};
    }
    if (leftRoom >= wanted.width()) {
        return {beside.left() - wanted.width(), top, wanted.width(), height};
    }
    const int belowRoom = available.bottom() - beside.bottom();
    if (belowRoom >= std::min(wanted.height(), available.height() / 3)) {
        const int width = std::min(wanted.width(), available.width());
        const int left = std::clamp(beside.left(), available.left(), available.right() + 1 - width);
        return {left, beside.bottom() + 1, width, std::min(wanted.height(), belowRoom)};
    }
    if (std::max(rightRoom, leftRoom) >= minimumWidth) {
        if (rightRoom >= leftRoom) {
            return {beside.right() + 1, top, rightRoom, height};
        }
        return {available.left(), top, leftRoom, height};
    }
    // No side has room: over the end of `beside` right of what must stay free.
    const int width = std::min(std::max(minimumWidth, rightRoom), available.width());
    const int left = std::max(available.right() + 1 - width, keepFree.right() + 1);
    return {left, top, available.right() + 1 - left, height};
}

void PlaceBeside(QWidget& window, const QWidget& beside, const QRect& keepFree, int minimumWidth) {
    const QScreen* screen = beside.screen();
    if (!screen) {
        return;
    }
    const QSize frameMargins = beside.frameGeometry().size() - beside.geometry().size();
    const QRect frame = BesideFrame(screen->availableGeometry(), beside.frameGeometry(), keepFree,
                                    window.size() + frameMargins, minimumWidth);
    window.resize(frame.size() - frameMargins);
    window.move(frame.topLeft());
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

QRect BesideMainWindow(const QRect& mainFrame, const QSize& wanted, const QRect& available,
                       QPoint* mainMovedTo) {
    QRect main = mainFrame;
    const int height = std::min(wanted.height(), available.height());
    const int top = std::clamp(main.top(), available.top(), available.bottom() + 1 - height);
    const int roomRight = available.right() - main.right();
    const int roomLeft = main.left() - available.left();
    if (roomRight >= wanted.width()) {
        return QRect(main.right() + 1, top, wanted.width(), height);
    }
    if (roomLeft >= wanted.width()) {
        return QRect(main.left() - wanted.width(), top, wanted.width(), height);
    }
    // Neither side has room: the main window goes to the left edge, the window beside it
    // takes what is left, up to the size it wants.
    main.moveLeft(available.left());
    if (mainMovedTo) {
        *mainMovedTo = main.topLeft();
    }
    const int width = std::max(0, std::min(wanted.width(), available.right() - main.right()));
    return QRect(main.right() + 1, top, width, height);
}

void PlaceBesideMainWindow(QWidget& window, QWidget& main, const QSize& wanted) {
    QScreen* screen = main.screen();
    if (!screen) {
        return;
    }
    const QRect mainFrame = main.frameGeometry();
    // Our frame is the main window's: the same decorations.
    const QMargins frame(
        main.geometry().left() - mainFrame.left(), main.geometry().top() - mainFrame.top(),
        mainFrame.right() - main.geometry().right(), mainFrame.bottom() - main.geometry().bottom());
    QPoint mainMovedTo(-1, -1);
    const QRect place = BesideMainWindow(mainFrame, wanted.grownBy(frame),
                                         screen->availableGeometry(), &mainMovedTo);
    if (mainMovedTo != QPoint(-1, -1)) {
        main.move(mainMovedTo);
    }
    const QRect inner = place.marginsRemoved(frame);
    window.resize(inner.size());
    window.move(place.topLeft());
}

} // namespace z9k::gui
