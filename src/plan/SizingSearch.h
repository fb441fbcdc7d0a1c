// Z9K System Check - the exact search behind the network-wide sizing: the least copper
// over every combination of the candidate types on the sized runs, proven by bounds.
//
// Runs that the same loudspeakers' paths cross carry the same current, so the rest of the
// network sees them only through their summed resistance. The search treats such a
// segment as one unit whose choices are the combinations no other beats in both copper
// and resistance, and runs a branch and bound over the segments.
#pragma once

#include "model/CableCatalog.h"
#include "model/ExactCheck.h"
#include "model/Network.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace z9k {

// One choice per sized run: an index into the candidate types, 0 the weakest.
using SizingChoice = std::vector<std::uint16_t>;

struct SizingSearchSettings {
    double need = 1.0;                                 // the limit factor must reach it
    std::function<Headroom(const Z9KModel&)> evaluate; // monotone in every run's resistance
    const std::atomic<bool>* cancel = nullptr;         // checked before every exact solve
    std::optional<std::chrono::steady_clock::time_point> deadline; // likewise
    // The clock the deadline is read from; empty: std::chrono::steady_clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // After every 32nd exact solve, with the count so far.
    std::function<void(std::size_t evaluations)> progress;
    // Every plan that keeps the limits and beats the ones before it, as it is found, with
    // its headroom.
    std::function<void(const SizingChoice& choice, const Headroom& headroom)> better;
};

struct SizingSearchOutcome {
    bool found = false;  // `choice` keeps the limits
    SizingChoice choice; // the least copper found
    bool proven = false; // the search finished: `choice` is the optimum, or none exists
    bool cancelled = false;
    bool timedOut = false;
    std::size_t evaluations = 0;      // exact solves
    std::optional<Headroom> headroom; // of `choice`, or of the strongest types
};

// The least copper (sum of length x cross section) over the runs, `types` ordered from the
// weakest to the strongest with the resistance falling and the cross section growing
// strictly. Among equal copper (within 1e-9 of the total) the fewest different types, then
// the stronger type at the first run (in the order of `runs`) where two plans differ.
SizingSearchOutcome SearchLeastCopper(const Z9KModel& model, const std::vector<int>& runs,
                                      const std::vector<CableType>& types,
                                      const SizingSearchSettings& settings);

} // namespace z9k
