// Z9K System Check - the two pictures of the exact figures: the voltage along every
// loudspeaker's path over the cable distance from the CCU, and the load curve, the lowest
// loudspeaker voltage and I(max) as every load grows by the same factor.
//
// Both are worked out under the project's worst-case conditions, as the cable schedule's
// figures are, and recomputed after every edit.
#pragma once

#include "model/ExactCheck.h"
#include "model/Network.h"
#include "model/SystemCheck.h"

#include <optional>
#include <string>
#include <vector>

namespace z9k {

// One point of a loudspeaker's line: where a run ends (or the CCU at 0 m).
struct ProfilePoint {
    double distanceM = 0.0; // the sum of the run lengths passed from the CCU
    double voltage = 0.0;   // V, exact
    int cell = -1;          // the run that ends here (cell index); -1 at the CCU
};

struct SpeakerProfile {
    int slot = 0;           // 0..5
    std::string model;      // the speaker model's name
    bool connected = false; // false: no path to the CCU, and no points
    // From the CCU (0 m, the supply voltage) to the loudspeaker (its exact U(in,min)), with
    // a point after every run, where the current may change at a junction or a bend.
    std::vector<ProfilePoint> points;
    // The eight passes' U(in,min) of this loudspeaker, when they settle.
    std::optional<double> eightPasses;
};

struct VoltageProfile {
    bool solvable = false;                // false: no operating point, no lines to draw
    double supplyVoltage = kCcuVoltage;   // V at 0 m, the conditions' lowest CCU output
    std::vector<SpeakerProfile> speakers; // every placed loudspeaker, by slot
};

// The profile of `exact`, the operating point of `model` under `conditions` (as
// ExactOperatingPoint or RunExactCheck gives it). `eight` (may be null) gives the eight
// passes' figure of each loudspeaker.
VoltageProfile DescribeVoltageProfile(const Z9KModel& model, const Conditions& conditions,
                                      const ExactResult& exact, const CheckResult* eight);

// One sample of the load curve.
struct LoadCurvePoint {
    double factor = 0.0;              // every slot's power times this
    std::optional<double> minVoltage; // V, the lowest placed loudspeaker with a path
    double imax = 0.0;                // A
};

// A marked point of the curve, with its figures.
struct LoadCurveMark {
    double factor = 0.0;
    std::optional<double> minVoltage;
    double imax = 0.0;
};

struct LoadCurve {
    // From 0 up to the collapse or to 2.0, whichever comes first; at least every 0.02 of the
    // factor and at each mark. Empty when the network draws no power at any factor.
    std::vector<LoadCurvePoint> points;
    std::optional<LoadCurveMark> planned;  // 1.0, when the operating point exists
    std::optional<LoadCurveMark> limit;    // the headroom's limit factor, when on the curve
    std::optional<LoadCurveMark> collapse; // the headroom's collapse factor, when up to 2.0
    Headroom headroom;                     // as ExactHeadroom gives it
};

inline constexpr double kLoadCurveStep = 0.02;
inline constexpr double kLoadCurveEnd = 2.0;

// The load curve of `model` under `conditions`, on the stable branch continued from the
// unloaded network through the operating point. Throws as ExactOperatingPoint does.
LoadCurve DescribeLoadCurve(const Z9KModel& model, const Conditions& conditions);

// Both pictures of a model under its own worst-case conditions, as the window and the
// report show them: the eight passes are run on a copy. `error` receives the check's
// error (a zero cross section, say) in place of the pictures.
struct ProfilePictures {
    VoltageProfile profile;
    LoadCurve curve;
    std::string error; // empty when the figures could be worked out
};
ProfilePictures DescribeProfilePictures(const Z9KModel& model);

// The same from figures worked out already, as the report has them: `eight` the eight
// passes of `model` (may be null), `exact` its operating point under model.WorstCase.
// Only the load curve is worked out here.
ProfilePictures DescribeProfilePictures(const Z9KModel& model, const CheckResult* eight,
                                        const ExactResult& exact);

} // namespace z9k
