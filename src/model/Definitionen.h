// Z9K System Check - records of the network model and the element kinds.
#pragma once

#include "base/Wording.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace z9k {

// Element kinds of a grid cell. Only Leitung_Horizontal carries line parameters;
// every other kind is an ideal connector without resistance.
enum ElementKind : std::int32_t {
    Leitung_Horizontal = 0,    // line touches left and right
    Abzweigung_Vertikal = 1,   // left, right and down: junction branching downwards
    Leer = 2,                  // empty cell; also what the palette's delete element puts down
    Abzweigung_Horizontal = 3, // up, down and right: vertical line branching to the right
    Knick_Rechts = 4,          // up and right: bend coming from above
    Leitung_Vertikal = 5,      // up and down
};

inline constexpr int kRows = 6;
inline constexpr int kColumns = 9;
inline constexpr int kCellCount = kRows * kColumns; // 54
inline constexpr int kSlotCount = 6;

// One grid cell. The view links (picture, length label) live in the GUI, in a
// structure indexed like LeitungsNetz.
struct TLeitung {
    std::int32_t typ = Leer;
    double laenge = 0.0;        // m
    double querschnitt = 0.75;  // mm^2, one conductor
    double spezifisch = 0.0178; // ohm * mm^2 / m
    double strom = 0.0;         // A, computed
    double widerstand = 0.0;    // ohm, loop resistance of both conductors, computed
    double spannung = 0.0;      // V, voltage drop, computed
    std::int32_t spalte = 0;    // column 0..8
    std::int32_t zeile = 0;     // row 0..5

    friend bool operator==(const TLeitung&, const TLeitung&) = default;
};

// One loudspeaker slot at the right end of a row.
struct TKR_XX {
    std::int32_t typ = 0;       // speaker model, 0 = no speaker
    double gain = 0.0;          // dB
    double leistung_PA = 0.0;   // W, amplifier power at 0 dB with a sine signal
    double leitsung_DSP = 0.0;  // W, constant power of the signal processing
    double wirkungsgrad = 0.83; // efficiency
    double Spannung = 0.0;      // V, computed input voltage
    double Strom = 0.0;         // A, computed
    double Leistung = 0.0;      // W, computed electrical input power
    std::string ls_name = "Without a Speaker";

    friend bool operator==(const TKR_XX&, const TKR_XX&) = default;
};

// The name of an empty slot, as the project file stores it; WithoutSpeakerText() is the
// name people read, in their language.
inline constexpr std::string_view kWithoutSpeaker =
    QT_TRANSLATE_NOOP("z9k::Network", "Without a Speaker");
std::string WithoutSpeakerText();
// A slot's name to show: the speaker model's, or WithoutSpeakerText() for an empty slot
// that bears the stored name.
std::string SlotModelName(const TKR_XX& slot);

// Resource name of the tile picture for a kind; anything outside 0..5 is the empty tile.
std::string_view TileNameForType(std::int32_t kind);

// How messages name a cell and a slot: "cell (row 2, column 3)", "loudspeaker slot 4".
// These and the names below are in the user's language (Translate).
std::string CellName(int index);
std::string SlotName(int slot);

// The name of an element kind as the palette offers it: "Straight Line", "Junction",
// "Empty Cell", "Right Junction", "Bend", "Vertical Line"; "Element" for anything else.
std::string ElementName(std::int32_t kind);

constexpr int CellIndex(int zeile, int spalte) {
    return zeile * kColumns + spalte;
}
constexpr int CellRow(int index) {
    return index / kColumns;
}
constexpr int CellColumn(int index) {
    return index % kColumns;
}

// Cell indexes run from 0 to kCellCount - 1, slot indexes from 0 to kSlotCount - 1.
constexpr bool IsCellIndex(int index) {
    return index >= 0 && index < kCellCount;
}
constexpr bool IsSlotIndex(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// Row 0, the trunk that starts at the CCU, accepts only straight lines and junctions
// branching downwards; rows 1 to 5 accept every kind.
constexpr bool KindAllowedInRow(int zeile, std::int32_t kind) {
    return zeile > 0 || kind == Leitung_Horizontal || kind == Abzweigung_Vertikal;
}
constexpr bool KindAllowedInCell(int index, std::int32_t kind) {
    return KindAllowedInRow(CellRow(index), kind);
}

// Every kind above Leer (junction to the right, bend, vertical line) leads upwards from
// its cell into the cell above.
constexpr bool LeadsUpwards(std::int32_t kind) {
    return kind > Leer;
}

// A lead upwards needs a line down into it from the cell above: a straight horizontal
// line, an empty cell and a bend coming from above have none.
constexpr bool HasNoLineDownwards(std::int32_t kind) {
    return kind == Leitung_Horizontal || kind == Leer || kind == Knick_Rechts;
}

// The hint of each kind's picture, on the main window's palette and in the cable data
// dialog alike; an empty text for anything outside 0..5.
std::string PaletteHint(std::int32_t kind);

} // namespace z9k
