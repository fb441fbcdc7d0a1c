#include "model/SystemCheck.h"

#include <cmath>

namespace z9k {

SlotPath WalkSlotPath(const Z9KModel& model, int slot) {
    SlotPath path;
    const auto visit = [&path](int cell) { path.cells.at(std::size_t(path.length++)) = cell; };
    int r = slot;
    int c = kColumns - 1;
    for (;;) {
        const int kind = model.cell(r, c).typ;
        visit(CellIndex(r, c));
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

SlotPaths WalkSlotPaths(const Z9KModel& model) {
    SlotPaths paths;
    for (int k = 0; k < kSlotCount; ++k) {
        paths[std::size_t(k)] = WalkSlotPath(model, k);
    }
    return paths;
}

std::array<unsigned, kCellCount> CrossingSlots(const Z9KModel& model) {
    std::array<unsigned, kCellCount> crossing{};
    for (int k = 0; k < kSlotCount; ++k) {
        const SlotPath path = WalkSlotPath(model, k); // visited() refers into the path
        for (const int cell : path.visited()) {
            crossing[std::size_t(cell)] |= 1u << k;
        }
    }
    return crossing;
}

CheckResult RunSystemCheck(Z9KModel& model) {
    // 1. Resistances of every cell, whatever its kind.
    for (int i = 0; i < kCellCount; ++i) {
        TLeitung& cell = model.cell(i);
        cell.widerstand = CellResistance(cell, i);
    }

    // 2. Start values.
    std::array<double, kSlotCount> previous{};
    for (auto& slot : model.LautsprecherListe) {
        slot.Spannung = kCcuVoltage;
    }

    const SlotPaths paths = WalkSlotPaths(model);

    // The power of a slot does not change between passes; it is worked out in the first.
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
                power[k] = SlotPower(slot, model.ProfilPegel, k);
            }
            slot.Leistung = power[k];
            slot.Strom = slot.Spannung != 0.0 ? slot.Leistung / slot.Spannung : 0.0;
            RequireFiniteAtSlot(slot.Strom, k);
        }
        // c. Every slot starts again from the CCU's voltage.
        for (auto& slot : model.LautsprecherListe) {
            slot.Spannung = kCcuVoltage;
        }
        // d. Current walks: every cell on a path carries the slot's current.
        for (int k = 0; k < kSlotCount; ++k) {
            const SlotPath& path = paths[k];
            const double current = model.slot(k).Strom;
            for (const int i : path.visited()) {
                TLeitung& cell = model.cell(i);
                cell.strom += current;
                cell.spannung = cell.typ == Leitung_Horizontal ? cell.strom * cell.widerstand : 0.0;
            }
        }
        // e. Voltage walks: each slot loses the drop of every cell on its path.
        for (int k = 0; k < kSlotCount; ++k) {
            const SlotPath& path = paths[k];
            TKR_XX& slot = model.slot(k);
            for (const int i : path.visited()) {
                slot.Spannung -= model.cell(i).spannung;
            }
            if (path.broken) {
                slot.Spannung = 0.0;
            }
            RequireFiniteAtSlot(slot.Spannung, k);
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
    result.settled = Settled(measure);
    result.imax = model.cell(0).strom;
    result.imaxOk = CurrentWithinLimit(result.imax);
    for (int k = 0; k < kSlotCount; ++k) {
        const TKR_XX& slot = model.slot(k);
        SlotResult& out = result.slots[k];
        out.shown = slot.typ > 0;
        out.voltage = slot.Spannung;
        out.ok = VoltageWithinLimit(slot.Spannung);
    }
    return result;
}

std::string UnstableWarningText() {
    return Translate("z9k::Check", kUnstableWarning.data());
}

} // namespace z9k
