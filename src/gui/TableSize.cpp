/*
 * Sizes a table to its content with its own scroll bars off. The height is the header's hint plus
 * every row's height plus both frame edges plus `extra`. The minimum width is the header's total
 * section length plus a visible vertical header's width and the frame.
 */
#include "gui/TableSize.h"

#include <QHeaderView>
#include <QTableWidget>

namespace z9k::gui {

void ShowWholeTable(QTableWidget& table, int extra) {
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * table.frameWidth();
    const QHeaderView& head = *table.horizontalHeader();
    int rows = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        rows += table.rowHeight(row);
    }
    table.setFixedHeight(head.sizeHint().height() + rows + frame + extra);
    const int side =
        table.verticalHeader()->isVisible() ? table.verticalHeader()->sizeHint().width() : 0;
    table.setMinimumWidth(head.length() + side + frame);
}

} // namespace z9k::gui
