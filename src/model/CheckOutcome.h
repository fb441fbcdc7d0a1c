// Z9K System Check - the whole outcome of one check of a network: the eight passes, the
// exact operating point with its headroom, and every figure of both. The main window's
// labels, markers and hints, the details window, the report and z9k-check read this one
// value; none of them runs the steps that make it on its own.
#pragma once

#include "model/CheckDetails.h"
#include "model/Conditions.h"
#include "model/ExactCheck.h"
#include "model/Network.h"
#include "model/SystemCheck.h"

namespace z9k {

struct CheckOutcome {
    CheckResult check;     // the eight passes
    ExactResult exact;     // the exact operating point and its headroom, under `conditions`
    Conditions conditions; // those the exact point is worked out under
    CheckDetails details;  // every figure of both, and where their verdicts differ
    SlotPaths paths;       // the path of every slot, walked once
};

// Runs the eight passes on `model`, which keeps their figures as the window's labels show
// them, and the exact operating point with its headroom under `conditions` (by default the
// specified check's 40.0 V and 20 °C), and describes both. Throws what RunSystemCheck and
// RunExactCheck throw; figures the passes computed before the error stay in the model.
CheckOutcome RunCheck(Z9KModel& model, const Conditions& conditions = Conditions{});

} // namespace z9k
