// Where the main window's controls lie, and the one way its other windows open beside it.
#include "app/ColumnWindows.h"

#include <QMainWindow>

namespace z9k::gui {

QRect GridOnScreen(const QWidget& main) {
    const auto* window = qobject_cast<const QMainWindow*>(&main);
    if (!window || !window->centralWidget()) {
        return main.frameGeometry();
    }
    return {window->centralWidget()->mapToGlobal(kGridPlace.topLeft()), kGridPlace.size()};
}

void PlaceBesideMain(QWidget& window, QWidget& main, ColumnSlot slot, const QSize& wanted) {
    PlaceInColumn(window, main, GridOnScreen(main), slot, wanted, kColumnMinimumWidth);
}

} // namespace z9k::gui
