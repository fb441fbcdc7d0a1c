// Z9K System Check - a table widget filled from a table of text cells, the same way in
// every window: each cell aligned and coloured by what it holds.
#pragma once

#include "model/TextTable.h"

#include <QColor>
#include <QString>

class QTableWidget;

namespace z9k::gui {

// How a window marks a row whose two verdicts differ (a row with a non-empty "differs"
// cell); an invalid colour leaves such rows as they are.
struct DiffersMark {
    QColor background;
    QString hint;
};

// Fills `table` with the heads and cells of `text`, replacing what it held: numbers
// right-aligned, every other cell left-aligned, a verdict that breaks a limit in red, and
// each row with a non-empty "differs" cell marked with `differs`. No cell is editable.
void FillTable(QTableWidget& table, const TextTable& text, const DiffersMark& differs = {});

} // namespace z9k::gui
