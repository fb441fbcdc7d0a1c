// Z9K System Check - the check itself: currents and voltages of the network by a
// fixed-point iteration, and its verdict.
#pragma once

#include "model/Network.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace z9k {

// Fixed values of the check.
inline constexpr double kCcuVoltage = 40.0;  // V at the CCU output
inline constexpr int kPasses = 8;            // always all of them
inline constexpr double kSettledLimit = 0.2; // V, largest change in the last pass
inline constexpr double kMaxCurrent = 4.0;   // A, above it I(max) is red
inline constexpr double kMinVoltage = 32.0;  // V, below it U(in,min) is red

// A division by zero or a value that overflows during the check. The message names
// the cell or the slot. Values computed before the failure stay in the model.
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
// or when a value overflows.
CheckResult RunSystemCheck(Z9KModel& model);

// The limits as texts name them: "4.0 A", "32.0 V" (or with another separator).
std::string MaxCurrentText(std::string_view decimalSeparator = ".");
std::string MinVoltageText(std::string_view decimalSeparator = ".");

// The cells a slot's current and voltage walks visit, in order, and how they end. The
// path depends only on the kinds of the cells.
struct SlotPath {
    std::array<int, kColumns + kSlotCount> cells{}; // at most 9 + k cells
    int length = 0;
    bool broken = false; // ended at an empty cell or a lead upwards into no line
};
SlotPath WalkSlotPath(const Z9KModel& model, int slot);

inline constexpr std::string_view kUnstableWarning = "The Z9K system shown could become unstable!";

} // namespace z9k
