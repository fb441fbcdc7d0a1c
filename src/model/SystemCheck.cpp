#include "model/SystemCheck.h"

#include "model/NumberFormat.h"

#include <cmath>
#include <span>

namespace z9k {
namespace {

// The cells a slot's walk visits, in order, and how the walk ends. The path depends
// only on the kinds, so it is the same in every pass and both walks of a pass.
struct Path {
    std::array<int, kColumns + kSlotCount> cells{}; // at most 9 + k cells
    int length = 0;
    bool broken = false; // ended at an empty cell or a lead upwards into no line

    std::span<const int> visited() const { return std::span(cells).first(std::size_t(length)); }
    void visit(int cell) { cells.at(std::size_t(length++)) = cell; }
};

Path WalkPath(const Z9KModel& model, int slot) {
    Path path;
    int r = slot;
    int c = kColumns - 1;
    for (;;) {
        const int kind = model.cell(r, c).typ;
        path.visit(CellIndex(r, c));
        if (LeadsUpwards(kind)) {
            // The cell above must have a line towards this one.
            --r;
            if (r < 0) {
                path.broken = true; // no cell above the trunk
                return path;
            }
            if (HasNoLineDownwards(model.cell(r, c).typ)) {
                path.broken = true;
                return path;
            }
        } else if (kind == Leer) {
            path.broken = true; // the empty cell still received the current
            return path;
        } else {
            --c;
            if (c < 0) {
                return path; // the left edge counts as the CCU in every row
            }
        }
    }
}

void RequireFinite(double value, int slot) {
    if (!std::isfinite(value)) {
        throw ArithmeticError("Floating point overflow in the system check at " + SlotName(slot) +
                              ".");
    }
}

} // namespace

CheckResult RunSystemCheck(Z9KModel& model) {
    // 1. Resistances of every cell, whatever its kind.
    for (int i = 0; i < kCellCount; ++i) {
        TLeitung& cell = model.cell(i);
        if (cell.querschnitt == 0.0) {
            throw ArithmeticError("Division by zero in the system check: " + CellName(i) +
                                  " has a cable cross section of 0 mm\u00b2.");
        }
        cell.widerstand = 2.0 * cell.laenge * cell.spezifisch / cell.querschnitt;
        if (!std::isfinite(cell.widerstand)) {
            throw ArithmeticError("Floating point overflow in the system check: the line "
                                  "resistance of " +
                                  CellName(i) + " is out of range.");
        }
    }

    // 2. Start values.
    std::array<double, kSlotCount> previous{};
    for (auto& slot : model.LautsprecherListe) {
        slot.Spannung = kCcuVoltage;
    }

    std::array<Path, kSlotCount> paths;
    for (int k = 0; k < kSlotCount; ++k) {
        paths[k] = WalkPath(model, k);
    }

    // The power of a slot does not change between passes; it is worked out in the first.
    const double profileFactor = std::pow(10.0, model.ProfilPegel / 10.0);
    std::array<double, kSlotCount> power{};

    double measure = 0.0;
    for (int pass = 0; pass < kPasses; ++pass) {
        // a. No current anywhere yet.
        for (auto& cell : model.LeitungsNetz) {
            cell.strom = 0.0;
        }
        // b. Power and current of every slot from the voltage of the previous pass.
        for (int k = 0; k < kSlotCount; ++k) {
            TKR_XX& slot = model.slot(k);
            if (pass == 0) {
                if (slot.wirkungsgrad == 0.0) {
                    throw ArithmeticError("Division by zero in the system check: " + SlotName(k) +
                                          " has an efficiency of 0.");
                }
                power[k] = (slot.leistung_PA * std::pow(10.0, slot.gain / 10.0) * profileFactor +
                            slot.leitsung_DSP) /
                           slot.wirkungsgrad;
                RequireFinite(power[k], k);
            }
            slot.Leistung = power[k];
            slot.Strom = slot.Spannung != 0.0 ? slot.Leistung / slot.Spannung : 0.0;
            RequireFinite(slot.Strom, k);
        }
        // c. Every slot starts again from the CCU's voltage.
        for (auto& slot : model.LautsprecherListe) {
            slot.Spannung = kCcuVoltage;
        }
        // d. Current walks: every cell on a path carries the slot's current.
        for (int k = 0; k < kSlotCount; ++k) {
            const Path& path = paths[k];
            const double current = model.slot(k).Strom;
            for (const int i : path.visited()) {
                TLeitung& cell = model.cell(i);
                cell.strom += current;
                cell.spannung = cell.typ == Leitung_Horizontal ? cell.strom * cell.widerstand : 0.0;
            }
        }
        // e. Voltage walks: each slot loses the drop of every cell on its path.
        for (int k = 0; k < kSlotCount; ++k) {
            const Path& path = paths[k];
            TKR_XX& slot = model.slot(k);
            for (const int i : path.visited()) {
                slot.Spannung -= model.cell(i).spannung;
            }
            if (path.broken) {
                slot.Spannung = 0.0;
            }
            RequireFinite(slot.Spannung, k);
        }
        // f. Convergence measure: the largest change of a slot voltage in this pass.
        measure = 0.0;
        for (int k = 0; k < kSlotCount; ++k) {
            const double change = std::fabs(model.slot(k).Spannung - previous[k]);
            if (change > measure) {
                measure = change;
            }
            previous[k] = model.slot(k).Spannung;
        }
    }

    CheckResult result;
    result.measure = measure;
    result.settled = !(measure > kSettledLimit);
    result.imax = model.cell(0).strom;
    result.imaxOk = !(result.imax > kMaxCurrent);
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        SlotResult& out = result.slots[k];
        out.shown = slot.typ > 0;
        out.voltage = slot.Spannung;
        out.ok = slot.Spannung >= kMinVoltage;
    }
    return result;
}

std::string MaxCurrentText(std::string_view decimalSeparator) {
    return FormatFixed(kMaxCurrent, 1, decimalSeparator) + " A";
}

std::string MinVoltageText(std::string_view decimalSeparator) {
    return FormatFixed(kMinVoltage, 1, decimalSeparator) + " V";
}

SlotPath WalkSlotPath(const Z9KModel& model, int slot) {
    const Path path = WalkPath(model, slot);
    return SlotPath{path.cells, path.length, path.broken};
}

} // namespace z9k
