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
    default:
        return "PNG_Leer";
    }
}

std::string_view PaletteHint(std::int32_t kind) {
    switch (kind) {
    case Leitung_Horizontal:
        return "This element is used for a horizontal connection including line parameters. ";
    case Abzweigung_Vertikal:
        return "This element is used to create a junction.";
    case Leer:
        return "This element is used to delete an element.";
    case Abzweigung_Horizontal:
        return "This element is used to create a junction.";
    case Knick_Rechts:
        return "This element is used to connect a line. ";
    case Leitung_Vertikal:
        return "This element is used for a vertical connection without line parameters. ";
    default:
        return {};
    }
}

// Rows, columns and slots in texts for people are counted from 1, as people count them;
// the records count from 0.
std::string CellName(int index) {
    return "cell (row " + std::to_string(CellRow(index) + 1) + ", column " +
           std::to_string(CellColumn(index) + 1) + ")";
}

std::string SlotName(int slot) {
    return "loudspeaker slot " + std::to_string(slot + 1);
}

std::string_view ElementName(std::int32_t kind) {
    switch (kind) {
    case Leitung_Horizontal:
        return "Straight Line";
    case Abzweigung_Vertikal:
        return "Junction";
    case Leer:
        return "Empty Cell";
    case Abzweigung_Horizontal:
        return "Right Junction";
    case Knick_Rechts:
        return "Bend";
    case Leitung_Vertikal:
        return "Vertical Line";
    default:
        return "Element";
    }
}

} // namespace z9k
