// Z9K System Check - the grid from the keyboard: a focusable layer over the cells and the
// speaker slots that shows a cell cursor and turns keys into grid commands.
#pragma once

#include <QWidget>

namespace z9k::gui {

// Lies over the cell (or slot) under the cursor, as large as it, and draws a frame there
// while it has the focus; it takes no click or drop (they reach the cells and speaker
// pictures below). The cursor stands on a cell, or in the slot column right of column 8
// on that row's speaker slot.
class GridCursor : public QWidget {
    Q_OBJECT
public:
    // `cell` is the place of cell (0, 0) in the parent; cells follow at its size. The slot
    // of a row runs from the right edge of the last column to `slotRight` in the parent.
    GridCursor(QRect cell, int rows, int columns, int slotRight, QWidget* parent);

    int row() const { return m_row; }
    int column() const { return m_column; }
    bool onSlot() const { return m_column == m_columns; }
    void setPosition(int row, int column);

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
    // The place of the cell or slot under the cursor, in the parent.
    QRect cursorRect() const;

    QRect m_first;
    int m_slotRight;
    int m_rows;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
};

} // namespace z9k::gui
