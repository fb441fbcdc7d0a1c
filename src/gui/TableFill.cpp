/*
 * Rebuilds a table widget from a TextTable: header labels first, then one read-only item per cell.
 * Each item's alignment follows the cell's kind, a limit breach gets red text, and a marked row
 * gets the given background and tooltip.
 */
#include "gui/TableFill.h"

#include "gui/Locale.h"

#include <QTableWidget>

#include <algorithm>

namespace z9k::gui {

void FillTable(QTableWidget& table, const TextTable& text, const DiffersMark& differs) {
    // clear() drops the old items and header labels; the counts are then set again from the text.
    table.clear();
    table.setColumnCount(int(text.header.size()));
    table.setRowCount(int(text.rows.size()));
    QStringList header;
    for (const std::string& h : text.header) {
        header << ToQString(h);
    }
    table.setHorizontalHeaderLabels(header);
    for (int r = 0; r < int(text.rows.size()); ++r) {
        const std::vector<TextCell>& row = text.rows[std::size_t(r)];
        // Decided once per row, so every cell of a row with a non-empty Differs cell is marked,
        // not just that cell; an invalid colour skips the search altogether.
        const bool marked = differs.background.isValid() &&
                            std::any_of(row.begin(), row.end(), [](const TextCell& cell) {
                                return cell.kind == TextCell::Kind::Differs && !cell.text.empty();
                            });
        for (int c = 0; c < int(row.size()); ++c) {
            const TextCell& cell = row[std::size_t(c)];
            auto* item = new QTableWidgetItem(ToQString(cell.text));
            item->setTextAlignment(
                Qt::AlignVCenter |
                (cell.kind == TextCell::Kind::Number ? Qt::AlignRight : Qt::AlignLeft));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (cell.breaksLimit()) {
                item->setForeground(Qt::red);
            }
            if (marked) {
                item->setBackground(differs.background);
                item->setToolTip(differs.hint);
            }
            table.setItem(r, c, item);
        }
    }
}

} // namespace z9k::gui
