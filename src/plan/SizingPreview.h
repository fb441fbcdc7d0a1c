// Z9K System Check - one sizing as the program, the command-line check and the tests ask
// for it: the request built from a network, its conditions, a family, the reserve and the
// kept runs; the options the core's sizing gets for it; and the preview the Size Cables
// window shows, with every sized run's exact voltage drop before and after.
#pragma once

#include "model/CableCatalog.h"
#include "model/Conditions.h"
#include "model/Network.h"
#include "plan/CableSizing.h"

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace z9k {

// What a sizing sizes and judges by.
struct SizingRequest {
    Z9KModel from;         // the network as it was when the sizing was asked for
    Conditions conditions; // the exact figures are worked out under these
    CableFamily family;
    double reserve = kDefaultSizingReserve;
    std::set<int> kept; // cell indexes of the runs that keep their cable

    // Two requests size alike: the same inputs of the network (SizingInputs), conditions,
    // family, reserve and kept runs.
    friend bool operator==(const SizingRequest& a, const SizingRequest& b);
};

// What a sizing reads of a network: everything but the figures a check writes into it and
// the file it was last saved to. Two networks with the same inputs size alike.
Z9KModel SizingInputs(const Z9KModel& model);

// The request to size `model` under its own worst-case conditions (model.WorstCase), or
// under `conditions` where a caller gives others.
SizingRequest MakeSizingRequest(const Z9KModel& model, const CableFamily& family, double reserve,
                                const std::set<int>& kept = {},
                                const std::optional<Conditions>& conditions = std::nullopt);

// The options SizeCables gets for a request: the exact headroom and operating point under
// the request's conditions, the kept runs and the catalogue's names for the runs' cables
// (`catalog` must outlive the options). `beforeSolve` runs before every exact solve.
SizingOptions SizingOptionsFor(const SizingRequest& request, const CableCatalog& catalog,
                               const std::atomic<bool>* cancel = nullptr,
                               std::function<void()> beforeSolve = {});

// SizeCables for a request. Throws what SizeCables throws.
SizingResult SizeCables(const SizingRequest& request, const CableCatalog& catalog,
                        const std::atomic<bool>* cancel = nullptr,
                        std::function<void()> beforeSolve = {});

// A sizing and what the window shows of it.
struct SizingPreview {
    SizingRequest request;
    SizingResult result;
    // The exact voltage drop on each of result.runs (same order), V, under the request's
    // conditions, now and with the suggested cables (the largest ones when infeasible);
    // absent without an operating point.
    std::vector<std::optional<double>> dropBefore;
    std::vector<std::optional<double>> dropAfter;
    // The runs whose cable changes, as the network gets them (their displayed loop
    // resistance worked out as the cable data dialog does): the suggested cables, or the
    // largest ones when even they cannot keep the reserve. Empty for a stopped sizing that
    // found no plan that keeps the limits.
    std::vector<std::pair<int, TLeitung>> changes;
};

// The runs whose cable the result changes, as the network gets them: the result's cable
// on each changed run of `from`, its displayed loop resistance worked out as the cable
// data dialog does. What a preview's `changes` hold, for a finished sizing and for the
// best plan so far alike.
std::vector<std::pair<int, TLeitung>> SizingChanges(const Z9KModel& from,
                                                    const SizingResult& result);

// Works out the preview of a sizing: the sizing itself, then the drops before and after.
// A sizing stopped before it found a plan that keeps the limits leaves the drops and
// changes empty; one stopped with such a plan gets them for that plan. `better` gets every
// better plan as the search finds it (SizingOptions::better). Throws what SizeCables throws.
SizingPreview PreviewSizing(const SizingRequest& request, const CableCatalog& catalog,
                            const std::atomic<bool>* cancel = nullptr,
                            std::function<void()> beforeSolve = {},
                            std::function<void(const SizingResult&)> better = {});

} // namespace z9k
