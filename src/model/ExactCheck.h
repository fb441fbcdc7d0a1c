// Z9K System Check - the exact operating point of the check's own equations, and how
// far the load may grow before a limit is broken or the line collapses.
//
// The check itself runs eight passes from 40.0 V and shows what the eighth pass gives.
// Here the same equations (the same paths, resistances, powers and walk rules, broken
// paths and left-edge ends included) are solved to full precision: the slot voltages U
// at which one more pass changes nothing. Constant-power loads allow two such solutions;
// this is the one reached continuously from the unloaded network.
//
// Each figure can be worked out under worst-case conditions as well: the CCU output at
// their lowest voltage instead of 40.0 V, every line's resistance at their temperature.
// The limits stay 4.0 A and 32.0 V. Without conditions, or with the defaults, the figures
// are those at 40.0 V and 20 °C, bit for bit.
#pragma once

#include "model/Conditions.h"
#include "model/SystemCheck.h"

#include <array>
#include <optional>
#include <vector>

namespace z9k {

struct ExactSlot {
    bool connected = false; // the slot's path reaches the CCU; a broken path has no voltage
    double voltage = 0.0;   // V, when connected
    double current = 0.0;   // A; 0 on a broken path
    bool shown = false;     // typ > 0: judged as the voltage label is
    bool ok = true;         // shown slots: connected and voltage >= 32.0 V
};

struct ExactCell {
    double current = 0.0; // A, the sum of the currents of the slots whose paths cross it
    double drop = 0.0;    // V, current x loop resistance; only line cells (kind 0) drop
};

// How far every slot's power may be scaled by the same factor. Each factor is empty when
// the network draws no power, and +infinity when no finite factor exists (no load
// current flows through any resistance, or no limit can be broken).
struct Headroom {
    // The largest factor at which the operating point exists (the nose of the curve).
    std::optional<double> collapseFactor;
    // The largest factor, not above collapseFactor, at which I(max) <= 4.0 A and every
    // shown slot keeps U(in,min) >= 32.0 V. Below 1 it says how far the load must shrink;
    // 0 when a shown slot has no path to the CCU at all.
    std::optional<double> limitFactor;
};

struct ExactResult {
    bool solvable = false; // false: the load is beyond what the line can carry; no values
    double imax = 0.0;     // A, current of cell (0, 0)
    bool imaxOk = true;    // imax <= 4.0 A
    std::array<ExactSlot, kSlotCount> slots{};
    std::array<ExactCell, kCellCount> cells{};
    Headroom headroom;
};

// The operating point alone; the headroom is left empty. The model is not changed.
// Throws ArithmeticError where the check does: a zero cross section or efficiency, or a
// resistance or power out of range. Under `conditions` (the model's own WorstCase is not
// consulted: the caller chooses) it throws ConditionsError for conditions outside their
// bounds (ConditionsProblem).
ExactResult ExactOperatingPoint(const Z9KModel& model);
ExactResult ExactOperatingPoint(const Z9KModel& model, const Conditions& conditions);

// The two factors alone. Throws as ExactOperatingPoint does.
Headroom ExactHeadroom(const Z9KModel& model);
Headroom ExactHeadroom(const Z9KModel& model, const Conditions& conditions);

// The operating point and the headroom.
ExactResult RunExactCheck(const Z9KModel& model);
ExactResult RunExactCheck(const Z9KModel& model, const Conditions& conditions);

// The operating points as every slot's power grows by the same factor, from 0 up to the
// collapse or `maxFactor`, whichever comes first: at every multiple of `step`, at 1 (the
// operating point itself, the same figures as ExactOperatingPoint), at the limit factor and
// at the collapse factor (the nose, its figures at the fold). Each point continues from the
// one before on the branch reached from the unloaded network, so that no sample lands on
// the other solution. Throws as ExactOperatingPoint does.
struct LoadSample {
    double factor = 0.0;
    ExactResult point; // solvable; its headroom is left empty
};
struct LoadSweep {
    std::vector<LoadSample> samples; // ascending factors
    Headroom headroom;               // the same as ExactHeadroom's
};
LoadSweep ExactLoadSweep(const Z9KModel& model, const Conditions& conditions, double step,
                         double maxFactor);

// Whether the exact point is within every limit the check judges: I(max) and each
// shown slot. False when there is no operating point.
bool ExactWithinLimits(const ExactResult& exact);

} // namespace z9k
