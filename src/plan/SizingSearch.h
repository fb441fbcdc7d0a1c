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

// What one search may hold, so that its memory has a bound whatever the network and the
// family. The answer is the same under any bounds; smaller ones may cost much more time.
struct SizingBounds {
    // The exact solves the search keeps for a second look (at least 1): a full cache
    // starts afresh. Some 200 bytes each on a network of twenty segments, so the cache
    // holds at most some 30 MB however long the search runs.
    std::size_t cacheEntries = std::size_t(1) << 17;
    // The combinations a segment's frontier may grow from in one step, its run's types
    // times the points before (at least 1). A segment whose frontier would need more is
    // searched as two halves, each split again as it needs; a single run is never split.
    // So a frontier holds at most this many points (40 bytes each), and as many more for
    // the moment it grows, or, for one run, the family's types. Nine runs in one segment,
    // the most a path can hold, make 4,225 points with class 2, 2,057 with AWG, and some
    // 500 per type with a user's family of many types; the frontiers of the benchmark's
    // drawn dense networks hold at most 2,951 points (190 kB) together.
    std::size_t frontierGrowth = std::size_t(1) << 16;
};

// What one search holds on the heap at its most. The bytes count what its blocks ask the
// heap for (the heap's own bookkeeping, some 16 bytes a block, comes on top).
struct SizingMemory {
    std::size_t cacheEntries = 0;    // the most solves the cache held at once
    std::size_t cacheBytes = 0;      // what they held then: tree nodes and their keys
    std::size_t segments = 0;        // searched as units (halves of a segment counted apart)
    std::size_t frontierPoints = 0;  // the points of every segment's frontier together
    std::size_t largestFrontier = 0; // the points of the largest one
    std::size_t frontierBytes = 0;   // what every frontier holds, its points' types included
};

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
    SizingBounds bounds;
};

struct SizingSearchOutcome {
    bool found = false;  // `choice` keeps the limits
    SizingChoice choice; // the least copper found
    bool proven = false; // the search finished: `choice` is the optimum, or none exists
    bool cancelled = false;
    bool timedOut = false;
    std::size_t evaluations = 0;      // exact solves
    std::optional<Headroom> headroom; // of `choice`, or of the strongest types
    SizingMemory memory;
};

// The least copper (sum of length x cross section) over the runs, `types` ordered from the
// weakest to the strongest with the resistance falling and the cross section growing
// strictly. Among equal copper (within 1e-9 of the total) the fewest different types, then
// the stronger type at the first run (in the order of `runs`) where two plans differ.
SizingSearchOutcome SearchLeastCopper(const Z9KModel& model, const std::vector<int>& runs,
                                      const std::vector<CableType>& types,
                                      const SizingSearchSettings& settings);

} // namespace z9k
