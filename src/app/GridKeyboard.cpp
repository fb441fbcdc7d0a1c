// The main window's view: the cell cursor of the keyboard and the names screen readers
// give the cells, the slots and the cursor over them.
#include "app/GridView.h"

#include "gui/GridCursor.h"
#include "gui/Locale.h"
#include "language/Language.h"
#include "model/NumberFormat.h"

#include <QCoreApplication>
#include <QLabel>

namespace z9k::gui {
namespace {

// "Row 1, column 6: straight line, 100 m" (counted from 1); the length only where the
// kind has one.
QString CellAccessibleName(int i, const TLeitung& cell) {
    QString kind = QString::fromStdString(ElementName(cell.typ));
    // English writes the kind in small letters within the sentence; German keeps its nouns.
    if (CurrentLanguage() == Language::English) {
        kind = kind.toLower();
    }
    QString name = QCoreApplication::translate("GridView", "Row %1, column %2: %3")
                       .arg(CellRow(i) + 1)
                       .arg(CellColumn(i) + 1)
                       .arg(kind);
    if (cell.typ == Leitung_Horizontal) {
        name += QStringLiteral(", ") + QString::fromStdString(LengthLabelText(cell.laenge));
    }
    return name;
}

// "Slot 3: Telvar 10, −3.0 dB" (counted from 1; a minus sign that screen readers say as "minus");
// the gain only where a speaker is placed.
QString SlotAccessibleName(int k, const TKR_XX& slot) {
    QString name = QCoreApplication::translate("GridView", "Slot %1: %2")
                       .arg(k + 1)
                       .arg(QString::fromStdString(SlotModelName(slot)));
    if (slot.typ != 0) {
        QString gain = QString::fromStdString(GainValueText(slot.gain, DecimalSeparator()));
        if (gain.startsWith(QLatin1Char('-'))) {
            gain.replace(0, 1, QChar(0x2212));
        }
        name += QStringLiteral(", ") + gain;
    }
    return name;
}

} // namespace

void GridView::createCursor() {
    m_cursor = new GridCursor(QRect(108, 111, 50, 80), kRows, kColumns, m_area->width(), m_area);
    m_cursor->setObjectName(QStringLiteral("GridCursor"));
    connect(m_cursor, &GridCursor::placeKind, this, &GridView::keyPlace);
    connect(m_cursor, &GridCursor::activated, this, &GridView::keyActivate);
    connect(m_cursor, &GridCursor::moved, this, [this] { updateCursorName(); });
    // A click on a cell moves the cursor there as well.
    for (const CellView& v : m_cells) {
        connect(v.ICON, &CellPicture::clicked, m_cursor,
                [this](int cell) { m_cursor->setPosition(CellRow(cell), CellColumn(cell)); });
    }
    // The slots get their names for screen readers as the cells got theirs.
    for (int k = 0; k < kSlotCount; ++k) {
        ShowSpeaker(k);
    }
    updateCursorName();
}

void GridView::nameCell(int index) {
    m_cells[std::size_t(index)].ICON->setAccessibleName(
        CellAccessibleName(index, m_model.cell(index)));
    updateCursorName();
}

void GridView::nameSlot(int slot) {
    m_slots[std::size_t(slot)].picture->setAccessibleName(
        SlotAccessibleName(slot, m_model.slot(slot)));
    updateCursorName();
}

void GridView::updateCursorName() {
    if (!m_cursor) {
        return;
    }
    const int row = m_cursor->row();
    const QWidget* under = m_cursor->onSlot()
                               ? static_cast<QWidget*>(m_slots[std::size_t(row)].picture)
                               : m_cells[std::size_t(CellIndex(row, m_cursor->column()))].ICON;
    m_cursor->setAccessibleName(under->accessibleName());
}

} // namespace z9k::gui
