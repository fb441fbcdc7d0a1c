/*
 * Runs the passes, then the exact check, then walks the slot paths, and describes all three last,
 * because DescribeCheck reads each of them.
 */
#include "model/CheckOutcome.h"

namespace z9k {

CheckOutcome RunCheck(Z9KModel& model, const Conditions& conditions) {
    CheckOutcome outcome;
    outcome.check = RunSystemCheck(model);
    outcome.exact = RunExactCheck(model, conditions);
    outcome.conditions = conditions;
    outcome.paths = WalkSlotPaths(model);
    outcome.details = DescribeCheck(model, outcome.check, outcome.exact, outcome.paths);
    return outcome;
}

} // namespace z9k
