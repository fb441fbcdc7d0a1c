// Z9K System Check - the grid from the keyboard: a focusable layer over the cells and the
// speaker slots that shows a cell cursor and turns keys into grid commands.
#pragma once

#include <QWidget>

namespace z9k::gui {

// Lies over the grid and the slots without taking any click or drop (they reach the cells
// and speaker pictures below). The cursor stands on a cell, or in the slot column right
// of column 8 on that row's speaker slot.
class GridCursor : public QWidget {
    Q_OBJECT
public:
    // `cell` is the place of cell (0, 0) in the parent; cells follow at its size. The slot
    // of a row is drawn from the right edge of column 8 to the right edge of the layer.
    GridCursor(QRect cell, int rows, int columns, int width, QWidget* parent);

    int row() const { return m_row; }
    int column() const { return m_column; }
    bool onSlot() const { return m_column == m_columns; }
    void setPosition(int row, int column);
    // The cursor's frame in this layer's coordinates.
    QRect cursorRect() const;
    // Off while a picture of the window is taken.
    void setCursorShown(bool shown);

Q_SIGNALS:
    void moved(int row, int column);
    // Keys 1 to 6 (kinds 0 to 5) and Delete (the empty cell).
    void placeKind(int row, int column, int kind);
    // Enter or Space.
    void activated(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QSize m_cellSize;
    int m_rows;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
    bool m_shown = true;
};

} // namespace z9k::gui
