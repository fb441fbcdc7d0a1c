/*
 * The constructor and ClearScreen both reset through ResetCellsAndSlots, which rebuilds each cell
 * from StartCell and each slot from a default TKR_XX. Content type selection maps a tag to its
 * level and stores both. SelectContentTypeButton runs that selection only when the button differs
 * from the stored one.
 */
#include "model/Network.h"

namespace z9k {

double ProfilPegelForTag(std::int32_t tag) {
    switch (tag) {
    case Speech:
        return -12.0;
    case Music:
        return -6.0;
    default:
        return 0.0;
    }
}

Z9KModel::Z9KModel() {
    ResetCellsAndSlots();
}

TLeitung Z9KModel::StartCell(int index) {
    TLeitung c;
    c.zeile = CellRow(index);
    c.spalte = CellColumn(index);
    // Row 0, the trunk, starts as a continuous line from the CCU; the other rows are empty.
    c.typ = c.zeile == 0 ? Leitung_Horizontal : Leer;
    return c;
}

TKR_XX Z9KModel::StartSlot() {
    return TKR_XX{};
}

void Z9KModel::ResetCellsAndSlots() {
    for (int i = 0; i < kCellCount; ++i) {
        // Overwriting the whole cell keeps zeile and spalte as they were, because StartCell
        // recomputes them from the same index.
        cell(i) = StartCell(i);
    }
    for (auto& slot : LautsprecherListe) {
        slot = StartSlot();
    }
}

void Z9KModel::SelectContentType(std::int32_t tag) {
    ProfilPegel = ProfilPegelForTag(tag);
    SoundProfil = tag;
}

bool Z9KModel::SelectContentTypeButton(std::int32_t button) {
    if (button == ContentTypeButton) {
        return false;
    }
    ContentTypeButton = button;
    SelectContentType(button);
    return true;
}

void Z9KModel::ClearScreen() {
    ResetCellsAndSlots();
    WorstCase = Conditions{};
    SelectContentTypeButton(Sinus);
}

} // namespace z9k
