// Z9K System Check - tables that show every row and every column whole.
#pragma once

class QTableWidget;

namespace z9k::gui {

// Makes `table` exactly as high as its head and all its rows (plus `extra` pixels), and at
// least as wide as its heads and columns, without scroll bars of its own: where its window
// lacks room, the window's scroll area scrolls instead of the table hiding rows behind a
// scroll bar.
void ShowWholeTable(QTableWidget& table, int extra = 0);

} // namespace z9k::gui
