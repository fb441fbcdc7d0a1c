/*
 * Maps element kinds and indexes to the names the interface shows: tile resource names, palette
 * hints and palette names per kind, and translated labels for cells and slots counted from 1. Each
 * switch over kinds has a default branch, so any value outside the enum still gets the empty tile,
 * an empty hint or the generic "Element". An empty slot's stored, untranslated name is replaced by
 * its translated form only when the slot also has no speaker model.
 */
#include "model/Definitionen.h"

namespace z9k {

std::string_view TileNameForType(std::int32_t kind) {
    switch (kind) {
    case Leitung_Horizontal:
        return "PNG_Leitung_Horizontal";
    case Abzweigung_Vertikal:
        return "PNG_Abzweigung_Vertikal";
    case Abzweigung_Horizontal:
        return "PNG_Abzweigung_Horizontal";
    case Knick_Rechts:
        return "PNG_Knick_Rechts";
    case Leitung_Vertikal:
        return "PNG_Leitung_Vertikal";
    // Leer takes this branch as well, so it needs no case of its own.
    default:
        return "PNG_Leer";
    }
}

std::string PaletteHint(std::int32_t kind) {
    switch (kind) {
    case Leitung_Horizontal:
        return Translate("z9k::Network", "This element is used for a horizontal connection "
                                         "including line parameters. ");
    case Abzweigung_Vertikal:
    // Both junction kinds share one hint.
    case Abzweigung_Horizontal:
        return Translate("z9k::Network", "This element is used to create a junction.");
    case Leer:
        return Translate("z9k::Network", "This element is used to delete an element.");
    case Knick_Rechts:
        return Translate("z9k::Network", "This element is used to connect a line. ");
    case Leitung_Vertikal:
        return Translate("z9k::Network", "This element is used for a vertical connection without "
                                         "line parameters. ");
    default:
        return {};
    }
}

// Rows, columns and slots in texts for people are counted from 1, as people count them;
// the records count from 0.
std::string CellName(int index) {
    // Example: index 20 gives row 20 / 9 = 2 and column 20 % 9 = 2, shown as "cell (row 3, column
    // 3)".
    return Substitute(Translate("z9k::Network", "cell (row %1, column %2)"),
                      {std::to_string(CellRow(index) + 1), std::to_string(CellColumn(index) + 1)});
}

std::string SlotName(int slot) {
    return Substitute(Translate("z9k::Network", "loudspeaker slot %1"), {std::to_string(slot + 1)});
}

std::string ElementName(std::int32_t kind) {
    switch (kind) {
    case Leitung_Horizontal:
        return Translate("z9k::Network", "Straight Line");
    case Abzweigung_Vertikal:
        return Translate("z9k::Network", "Junction");
    case Leer:
        return Translate("z9k::Network", "Empty Cell");
    case Abzweigung_Horizontal:
        return Translate("z9k::Network", "Right Junction");
    case Knick_Rechts:
        return Translate("z9k::Network", "Bend");
    case Leitung_Vertikal:
        return Translate("z9k::Network", "Vertical Line");
    default:
        return Translate("z9k::Network", "Element");
    }
}

std::string WithoutSpeakerText() {
    // The stored key is translated on each call, so the same stored text reads in the current
    // language.
    return Translate("z9k::Network", kWithoutSpeaker.data());
}

std::string SlotModelName(const TKR_XX& slot) {
    // Both tests are needed: a slot with a model number keeps its name even when it equals the
    // stored empty name, and a slot with typ 0 but another name shows that name unchanged.
    return slot.typ == 0 && slot.ls_name == kWithoutSpeaker ? WithoutSpeakerText() : slot.ls_name;
}

} // namespace z9k
