// Z9K System Check - the check itself: currents and voltages of the network by a
// fixed-point iteration, and its verdict.
#pragma once

#include "model/CheckRules.h"
#include "model/Network.h"

#include <array>
#include <span>
#include <string_view>

namespace z9k {

struct SlotResult {
    bool shown = false; // typ > 0: the slot's voltage label is shown
    double voltage = 0.0;
    bool ok = true; // voltage >= 32.0 V (black); false: red
};

struct CheckResult {
    bool settled = false; // measure of the last pass <= 0.2 V; otherwise only the warning
    double measure = 0.0; // largest change of a slot voltage in the last pass, V
    double imax = 0.0;    // current of cell (0, 0), A
    bool imaxOk = true;   // imax <= 4.0 A (black); false: red
    std::array<SlotResult, kSlotCount> slots{};
};

// Runs the whole calculation on the model, writes the computed values into it and
// returns the verdict. Throws ArithmeticError for a zero cross section or efficiency,
// or when a value overflows; values computed before the failure stay in the model.
CheckResult RunSystemCheck(Z9KModel& model);

// The cells a slot's current and voltage walks visit, in order, and how they end. The
// path depends only on the kinds of the cells, so it is the same in every pass and both
// walks of a pass.
struct SlotPath {
    std::array<int, kColumns + kSlotCount> cells{}; // at most 9 + k cells
    int length = 0;
    bool broken = false; // ended at an empty cell or a lead upwards into no line

    std::span<const int> visited() const { return std::span(cells).first(std::size_t(length)); }
};
SlotPath WalkSlotPath(const Z9KModel& model, int slot);
// The path of every slot, by slot index.
using SlotPaths = std::array<SlotPath, kSlotCount>;
SlotPaths WalkSlotPaths(const Z9KModel& model);
// Which slots' paths cross each cell, one bit per slot (bit k: slot k); broken paths too,
// as far as they reach.
std::array<unsigned, kCellCount> CrossingSlots(const Z9KModel& model);

// The warning of a network that does not settle: the English text, and the text in the
// user's language.
inline constexpr std::string_view kUnstableWarning =
    QT_TRANSLATE_NOOP("z9k::Check", "The Z9K system shown could become unstable!");
std::string UnstableWarningText();

} // namespace z9k
