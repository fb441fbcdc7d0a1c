// Z9K System Check - sizing every cable of a network at once: for a family of catalogue
// cables and a load reserve, the least copper that keeps every limit of the exact
// operating point, and per run the longest length that still keeps them.
//
// With constant-power loudspeakers every run's size changes every other run's current,
// so the runs are sized together. A larger cable on any run never lowers a loudspeaker's
// exact voltage nor raises I(max) on the stable branch, so the limit factor never falls
// when one run gets a stronger cable or a shorter length. The sizing is a branch and
// bound that rests on exactly that: its answer is the optimum over every combination.
#pragma once

#include "model/CableCatalog.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "plan/SizingSearch.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace z9k {

// The exact figures the sizing judges by. The defaults are ExactHeadroom(model) and
// ExactOperatingPoint(model); a caller that computes under other conditions passes its
// own. Both must keep the monotony above.
using HeadroomEvaluator = std::function<Headroom(const Z9KModel&)>;
using OperatingPointEvaluator = std::function<ExactResult(const Z9KModel&)>;

inline constexpr double kDefaultSizingReserve = 0.20; // limit factor at least 1.20

struct SizingResult;

struct SizingOptions {
    double reserve = kDefaultSizingReserve; // the limit factor must reach 1 + reserve
    std::set<int> kept;                     // cell indexes of the runs that keep their cable
    HeadroomEvaluator headroom;             // empty: ExactHeadroom
    OperatingPointEvaluator operatingPoint; // empty: ExactOperatingPoint
    // Checked before every exact solve; once it is true the sizing stops and returns what
    // it has with `cancelled` set.
    const std::atomic<bool>* cancel = nullptr;
    // Called after every 32nd exact solve with the count so far; for a progress display.
    std::function<void(std::size_t evaluations)> progress;
    // The search stops once this much time has passed (checked before every exact solve)
    // and returns the best plan found, with `timedOut` set. Empty: no limit.
    std::optional<std::chrono::duration<double>> timeLimit;
    // The clock the time limit is measured by; empty: std::chrono::steady_clock. A test
    // gives one that a count of solves drives.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // Called with every plan that keeps the limits and has less copper (or wins a tie)
    // than the ones found before it: `feasible` set, `proven` not, `runs`, the copper and
    // the limit factor filled in. On the thread that runs SizeCables, between exact
    // solves, never twice at once; a window on another thread copies what it needs.
    // The name a run's cable is shown with (CableTypeNameOfRun with the program's
    // catalogue); empty: the family's type with exactly the run's values, or "custom".
    std::function<std::string(const TLeitung&)> cableName;
    std::function<void(const SizingResult& bestSoFar)> better;
    // What the search may hold (SizingBounds); the answer is the same under any bounds.
    SizingBounds bounds;
};

// One run the sizing chose a cable for.
struct SizedRun {
    int cell = 0;         // cell index
    double length = 0.0;  // m
    std::string from;     // the catalogue name of its cable now, or "custom"
    CableType to;         // the suggested cable (on an infeasible network: the largest)
    bool changed = false; // `to` differs from the run's cable now
};

// Which limit stays out when even the largest cable on every sized run cannot keep the
// reserve.
enum class SizingLimit {
    None,        // feasible
    MaxCurrent,  // I(max) above 4.0 A
    SlotVoltage, // a loudspeaker's U(in,min) below 32.0 V
    Collapse,    // the line collapses before any limit is reached
    NoPath,      // a loudspeaker's path does not reach the CCU
};

struct SizingResult {
    bool feasible = false;
    // Stopped early, by `cancel` or the time limit. `feasible` then says whether a plan that
    // keeps the limits had been found; `runs` holds the best one (not necessarily the least
    // copper) with its copper and limit factor, or else the largest cables.
    bool cancelled = false;
    bool timedOut = false; // stopped by the time limit (`cancelled` is set too)
    // The search finished: `runs` hold the least copper by the rules below, or (when
    // infeasible) even the largest cables cannot keep the limits. False when stopped early:
    // the plan then keeps every limit but a plan with less copper may exist.
    bool proven = false;
    std::string family; // the family's id
    double reserve = 0.0;
    std::vector<SizedRun> runs; // every sized run in cell order, changed or not
    // The limit factor with the suggested cables; with the largest ones when infeasible.
    std::optional<double> limitFactorAfter;
    double copperBeforeKg = 0.0; // the sized runs' copper as they are now
    double copperAfterKg = 0.0;  // with the suggested cables
    std::size_t evaluations = 0; // exact solves (calls of the headroom evaluator)
    SizingMemory memory;         // what the search held at its most

    // When infeasible: the limit that stays out, the loudspeaker (slot index, or -1 for
    // I(max) and the collapse) and the largest reserve the largest cables reach
    // (limit factor - 1; negative when even the load as it is breaks a limit).
    SizingLimit limit = SizingLimit::None;
    int slot = -1;
    double reachableReserve = 0.0;
};

// The cells a sizing chooses cables for: every straight line (kind 0) with a length above 0
// on the path of a loudspeaker slot that reaches the CCU and has a speaker or draws power,
// in cell order, without the `kept` ones.
std::vector<int> SizableRuns(const Z9KModel& model, const std::set<int>& kept = {});

// Sizes the network's runs with the family's cables.
//
// The answer has the least copper (sum of length x cross section); among equal copper
// (within 1e-9 of the total) the fewest different cable types; among those, the one whose
// runs, read in cell order (the trunk first, from the CCU), have the stronger cable at
// the first run where they differ. A type of the family that another type beats in both
// resistance and cross section is never chosen; of identical types the first is used.
//
// Throws std::invalid_argument for an empty family or a reserve that is not a finite
// number from 0 to 10 (the text names it), and what the evaluator throws (ArithmeticError
// for a network the check refuses).
SizingResult SizeCables(const Z9KModel& model, const CableFamily& family,
                        const SizingOptions& options = {});

// The same network with the result's suggested cables applied (a feasible result).
Z9KModel ApplySizing(const Z9KModel& model, const SizingResult& result);

// How long one run may be with everything else as it is.
struct RunLengthLimit {
    enum class Kind {
        AnyLength, // no length breaks a limit (no current crosses it, or beyond 100 km)
        UpTo,      // up to `longest`
        NoLength,  // the limits are broken even at length 0
    };
    int cell = 0;
    double length = 0.0; // m, now
    Kind kind = Kind::AnyLength;
    double longest = 0.0; // m, when kind is UpTo
};

// The bracket the longest length is found within: the figure is at most 1 cm below the
// true one and always keeps the limits.
inline constexpr double kLengthTolerance = 0.01;  // m
inline constexpr double kLongestLength = 100000.; // m; beyond it a run counts as any length

// For every straight line with a length on the path of a loudspeaker (SizableRuns without
// kept runs), the longest length that keeps the limit factor at 1 + reserve. Throws as
// SizeCables does.
std::vector<RunLengthLimit> LongestRunLengths(const Z9KModel& model, double reserve,
                                              const HeadroomEvaluator& headroom = {});

} // namespace z9k
