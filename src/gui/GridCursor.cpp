/*
 * Keeps a row and column cursor over the grid, in a widget that mouse events pass through, and
 * turns keys into signals. setPosition clamps the target and moves the widget to cursorRect, so
 * the widget's geometry always matches the cell or slot under the cursor. paintEvent draws the
 * frame only while the widget has the focus, and the focus handlers repaint so the frame appears
 * and disappears. Column m_columns stands for the speaker slot, one past the last cell column.
 */
#include "gui/GridCursor.h"

#include "model/Definitionen.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace z9k::gui {

GridCursor::GridCursor(QRect cell, int rows, int columns, int slotRight, QWidget* parent)
    : QWidget(parent), m_first(cell), m_slotRight(slotRight), m_rows(rows), m_columns(columns) {
    // The cursor starts at (0, 0), so the widget first covers cell (0, 0).
    setGeometry(cursorRect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Reached by Tab only; it ignores the mouse, so a click never focuses it.
    setFocusPolicy(Qt::TabFocus);
}

void GridCursor::setPosition(int row, int column) {
    row = std::clamp(row, 0, m_rows - 1);
    // The column may reach m_columns, the slot: with 8 columns, 0 to 7 are cells and 8 is the
    // slot.
    column = std::clamp(column, 0, m_columns);
    // An unchanged position, such as Left at column 0, repaints nothing and emits no moved.
    if (row == m_row && column == m_column) {
        return;
    }
    m_row = row;
    m_column = column;
    setGeometry(cursorRect());
    update();
    Q_EMIT moved(m_row, m_column);
}

QRect GridCursor::cursorRect() const {
    const int top = m_first.top() + m_row * m_first.height();
    const int left = m_first.left() + m_column * m_first.width();
    if (onSlot()) {
        // With a cell at left 10, width 40 and 8 columns, the slot starts at 330 and is slotRight
        // - 330 wide.
        return {left, top, m_slotRight - left, m_first.height()};
    }
    return {QPoint(left, top), m_first.size()};
}

void GridCursor::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than keypad or Shift, as in Ctrl+Right, leaves the key to the base
    // handling.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        setPosition(m_row, m_column - 1);
        return;
    case Qt::Key_Right:
        setPosition(m_row, m_column + 1);
        return;
    case Qt::Key_Up:
        setPosition(m_row - 1, m_column);
        return;
    case Qt::Key_Down:
        setPosition(m_row + 1, m_column);
        return;
    case Qt::Key_Delete:
        Q_EMIT placeKind(m_row, m_column, Leer);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT activated(m_row, m_column);
        return;
    default:
        break;
    }
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_6) {
        // Key_1 to Key_6 are consecutive codes, so key 3 gives kind 2.
        Q_EMIT placeKind(m_row, m_column, event->key() - Qt::Key_1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void GridCursor::paintEvent(QPaintEvent*) {
    if (!hasFocus()) {
        return;
    }
    // Two rings of two pixels each, yellow outside over the tiles' blue border and black
    // inside over their light ground: at every point one of the two stands out, on every
    // tile and wherever a cable drawing meets the edge.
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 214, 0), 2));
    // A 2-pixel pen drawn 1 pixel in covers pixels 0 and 1, and the inner ring drawn 3 pixels in
    // covers 2 and 3, so the two rings meet without a gap.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
}

void GridCursor::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the frame shows now that the widget has the focus.
    update();
}

void GridCursor::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace z9k::gui
