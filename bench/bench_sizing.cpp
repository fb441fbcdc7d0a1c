// Sizing every cable of the dense network (six loudspeakers, every row routed to the
// trunk, 29 runs) with IEC 60228 class 2 cables, and the longest length of every run.
#include "model/Examples.h"
#include "plan/CableSchedule.h"
#include "plan/CableSizing.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

const z9k::CableFamily& Class2() {
    for (const z9k::CableFamily& family : z9k::BuiltInCableFamilies()) {
        if (family.id == z9k::kIecClass2FamilyId) {
            return family;
        }
    }
    return z9k::BuiltInCableFamilies().front();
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
}

} // namespace

// The target is at most 50 ms; the counters give the exact solves and the sized runs.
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
