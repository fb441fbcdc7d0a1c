// The sizing's search as it was before it took segments as units: a branch and bound over
// the runs one by one. It finishes on small and easy networks only; the tests compare the
// segment search with it there. Kept in the test tree, as a reference.
#pragma once

#include "plan/CableSizing.h"

#include <cstddef>
#include <string>
#include <vector>

namespace z9k::test {

struct RunByRunAnswer {
    bool finished = false;          // within the solve limit
    bool feasible = false;          // a plan keeps the limits
    std::vector<std::string> types; // the chosen type's name per sized run
    double copper = 0.0;            // sum of length x cross section, m * mm^2
    std::size_t evaluations = 0;
};

// Sizes as SizeCables does (the reserve and the kept runs of `options`), giving up after
// `solveLimit` exact solves.
RunByRunAnswer RunByRunSizing(const Z9KModel& model, const CableFamily& family,
                              const SizingOptions& options, std::size_t solveLimit);

} // namespace z9k::test
