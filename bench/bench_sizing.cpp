// Sizing every cable of the dense network (six loudspeakers, every row routed to the
// trunk, 29 runs) with IEC 60228 class 2 cables, and the longest length of every run;
// sizing 1,000 dense networks drawn from a seed, timed one by one.
#include "model/Examples.h"
#include "plan/CableSchedule.h"
#include "plan/CableSizing.h"
#include "plan/RandomNetworks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

namespace {

const z9k::CableFamily& FamilyOf(std::string_view id) {
    for (const z9k::CableFamily& family : z9k::BuiltInCableFamilies()) {
        if (family.id == id) {
            return family;
        }
    }
    return z9k::BuiltInCableFamilies().front();
}

const z9k::CableFamily& Class2() {
    return FamilyOf(z9k::kIecClass2FamilyId);
}

// The dense example as it is: 10 W per loudspeaker, 10 m per trunk cell, 5 m per row cell
// at 1.5 mm^2, 29 runs to size.
z9k::Z9KModel DenseToSize() {
    return z9k::ExampleDenseNetwork();
}

// The same grid with loads and trunk lengths that make the runs differ: 15 W per
// loudspeaker, 30 m per trunk cell, 5 m per row cell.
z9k::Z9KModel DenseLoaded() {
    z9k::Z9KModel m = z9k::ExampleDenseNetwork();
    for (z9k::TLeitung& cell : m.LeitungsNetz) {
        if (cell.typ == z9k::Leitung_Horizontal && cell.zeile == 0) {
            cell.laenge = 30.0;
        }
    }
    for (int k = 0; k < z9k::kSlotCount; ++k) {
        z9k::PlaceTestSpeaker(m, k, 15.0);
    }
    return m;
}

void Size(benchmark::State& state, const z9k::Z9KModel& model) {
    z9k::SizingResult result;
    for (auto _ : state) {
        result = z9k::SizeCables(model, Class2());
        benchmark::DoNotOptimize(result);
    }
    state.counters["exact_solves"] = double(result.evaluations);
    state.counters["sized_runs"] = double(result.runs.size());
    state.counters["feasible"] = result.feasible ? 1.0 : 0.0;
    state.counters["copper_after_kg"] = result.copperAfterKg;
    state.counters["cache_entries"] = double(result.memory.cacheEntries);
    state.counters["cache_bytes"] = double(result.memory.cacheBytes);
    state.counters["frontier_points"] = double(result.memory.frontierPoints);
    state.counters["frontier_bytes"] = double(result.memory.frontierBytes);
}

constexpr std::uint64_t kFirstSeed = 34000; // the networks are seeds 34000 to 34999
constexpr int kRandomNetworks = 1000;

// Every network sized once with the default reserve (20 %), each timed alone by the
// processor time it takes (one core, whatever else the machine runs). The counters: the
// median, the 99th percentile and the worst time in ms, the median exact solves, the worst
// one's exact solves, sized runs and seed, and how many sizings were not proven (none
// should).
// And the memory one sizing holds at its most, over all networks: the solve cache's
// entries and bytes, the frontiers' points and bytes, and the two together (the bytes as
// the blocks ask the heap for them, SizingMemory).
void SizeRandomDense(benchmark::State& state, std::string_view family) {
    std::vector<z9k::Z9KModel> networks;
    for (int i = 0; i < kRandomNetworks; ++i) {
        networks.push_back(z9k::RandomDenseNetwork(kFirstSeed + std::uint64_t(i)));
    }
    const z9k::CableFamily& cables = FamilyOf(family);
    std::vector<double> times;
    std::vector<std::size_t> solves;
    double worst = -1.0;
    z9k::SizingResult worstResult;
    int worstNetwork = 0;
    int unproven = 0;
    int infeasible = 0;
    z9k::SizingMemory most;
    std::size_t mostHeld = 0;
    for (auto _ : state) {
        times.clear();
        solves.clear();
        for (int i = 0; i < kRandomNetworks; ++i) {
            const std::clock_t start = std::clock();
            z9k::SizingResult result = z9k::SizeCables(networks[std::size_t(i)], cables);
            const double took = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
            benchmark::DoNotOptimize(result);
            times.push_back(took);
            solves.push_back(result.evaluations);
            if (took > worst) {
                worst = took;
                worstResult = result;
                worstNetwork = i;
            }
            unproven += result.proven ? 0 : 1;
            infeasible += result.feasible ? 0 : 1;
            const z9k::SizingMemory& held = result.memory;
            most.cacheEntries = std::max(most.cacheEntries, held.cacheEntries);
            most.cacheBytes = std::max(most.cacheBytes, held.cacheBytes);
            most.frontierPoints = std::max(most.frontierPoints, held.frontierPoints);
            most.frontierBytes = std::max(most.frontierBytes, held.frontierBytes);
            mostHeld = std::max(mostHeld, held.cacheBytes + held.frontierBytes);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(solves.begin(), solves.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["median_exact_solves"] = double(solves[solves.size() / 2]);
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["worst_ms"] = times.back();
    state.counters["worst_exact_solves"] = double(worstResult.evaluations);
    state.counters["worst_sized_runs"] = double(worstResult.runs.size());
    state.counters["worst_seed"] = double(kFirstSeed + std::uint64_t(worstNetwork));
    state.counters["unproven"] = unproven;
    state.counters["infeasible"] = infeasible;
    state.counters["peak_cache_entries"] = double(most.cacheEntries);
    state.counters["peak_cache_bytes"] = double(most.cacheBytes);
    state.counters["peak_frontier_points"] = double(most.frontierPoints);
    state.counters["peak_frontier_bytes"] = double(most.frontierBytes);
    state.counters["peak_held_bytes"] = double(mostHeld);
}

} // namespace

// Targets: worst at most 100 ms, median at most 5 ms, on one core.
static void BM_SizeCablesRandomDenseClass2(benchmark::State& state) {
    SizeRandomDense(state, z9k::kIecClass2FamilyId);
}
BENCHMARK(BM_SizeCablesRandomDenseClass2)->Unit(benchmark::kSecond)->Iterations(1);

static void BM_SizeCablesRandomDenseAwg(benchmark::State& state) {
    SizeRandomDense(state, z9k::kAwgFamilyId);
}
BENCHMARK(BM_SizeCablesRandomDenseAwg)->Unit(benchmark::kSecond)->Iterations(1);

// The target is at most 50 ms; the counters give the exact solves, the sized runs and what
// the sizing held. Processor time, run by run search before segments: 2.4 ms (118 solves)
// and 51 ms (2,101 solves) for the loaded one; by segments: 0.44 ms (9) and 1.8 ms (79);
// with the frontiers' points in place and the first answer by a shared step: 0.29 ms (9)
// and 1.4 ms (47).
static void BM_SizeCablesDense(benchmark::State& state) {
    Size(state, DenseToSize());
}
BENCHMARK(BM_SizeCablesDense)->Unit(benchmark::kMillisecond);

static void BM_SizeCablesDenseLoaded(benchmark::State& state) {
    Size(state, DenseLoaded());
}
BENCHMARK(BM_SizeCablesDenseLoaded)->Unit(benchmark::kMillisecond);

// The longest length of every run; the target is at most 5 ms.
static void BM_LongestRunLengthsDense(benchmark::State& state) {
    const z9k::Z9KModel model = DenseToSize();
    for (auto _ : state) {
        auto limits = z9k::LongestRunLengths(model, z9k::kDefaultSizingReserve);
        benchmark::DoNotOptimize(limits);
    }
}
BENCHMARK(BM_LongestRunLengthsDense)->Unit(benchmark::kMillisecond);

static void BM_LongestRunLengthsDenseLoaded(benchmark::State& state) {
    const z9k::Z9KModel model = DenseLoaded();
    for (auto _ : state) {
        auto limits = z9k::LongestRunLengths(model, z9k::kDefaultSizingReserve);
        benchmark::DoNotOptimize(limits);
    }
}
BENCHMARK(BM_LongestRunLengthsDenseLoaded)->Unit(benchmark::kMillisecond);

// The cable schedule, with the longest length of every run, as its window works it out
// again after every change of the network.
static void BM_CableScheduleDense(benchmark::State& state) {
    const z9k::Z9KModel model = DenseLoaded();
    const z9k::CableCatalog catalog;
    for (auto _ : state) {
        auto schedule = z9k::BuildCableSchedule(model, model.WorstCase, catalog);
        benchmark::DoNotOptimize(schedule);
    }
}
BENCHMARK(BM_CableScheduleDense)->Unit(benchmark::kMillisecond);
