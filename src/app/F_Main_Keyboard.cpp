// The main window: the grid from the keyboard and the names screen readers give the
// cells and slots.
#include "app/F_Main.h"
#include "gui/GridControls.h"
#include "gui/GridCursor.h"

#include <QLabel>

namespace z9k::gui {

// Created last, so that it lies over the cells and slots and comes last in the tab chain.
void TForm1::createGridCursor() {
    m_gridCursor = new GridCursor(QRect(108, 111, 50, 80), kRows, kColumns, kClientWidth, m_client);
    m_gridCursor->setObjectName(QStringLiteral("GridCursor"));
    connect(m_gridCursor, &GridCursor::placeKind, this, [this](int zeile, int spalte, int kind) {
        command([=, this] { GridKeyPlace(zeile, spalte, kind); });
    });
    connect(m_gridCursor, &GridCursor::activated, this, [this](int zeile, int spalte) {
        command([=, this] { GridKeyActivate(zeile, spalte); });
    });
    connect(m_gridCursor, &GridCursor::moved, this, [this] { updateCursorName(); });
    // A click on a cell moves the cursor there as well.
    for (const CellView& v : m_cells) {
        connect(v.ICON, &CellPicture::clicked, m_gridCursor,
                [this](int cell) { m_gridCursor->setPosition(CellRow(cell), CellColumn(cell)); });
    }
    // The slots get their names for screen readers as the cells got theirs.
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    updateCursorName();
}

void TForm1::GridKeyPlace(int zeile, int spalte, std::int32_t kind) {
    if (spalte >= kColumns || !Image1DragOver(CellIndex(zeile, spalte), kind)) {
        m_options.beep();
        return;
    }
    Image1DragDrop(CellIndex(zeile, spalte), kind);
}

void TForm1::GridKeyActivate(int zeile, int spalte) {
    if (spalte >= kColumns) {
        Image2Click(zeile);
    } else {
        Image1Click(CellIndex(zeile, spalte));
    }
    // Back on the grid once the dialog has closed, whichever control it ended on.
    m_gridCursor->setFocus(Qt::OtherFocusReason);
}

void TForm1::updateCursorName() {
    if (!m_gridCursor) {
        return;
    }
    const int zeile = m_gridCursor->row();
    const QWidget* under =
        m_gridCursor->onSlot()
            ? static_cast<QWidget*>(m_slots[std::size_t(zeile)].picture)
            : m_cells[std::size_t(CellIndex(zeile, m_gridCursor->column()))].ICON;
    m_gridCursor->setAccessibleName(under->accessibleName());
}

} // namespace z9k::gui
