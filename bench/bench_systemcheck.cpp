// The system check of the densest network the grid allows (every row routed to the
// trunk, six speakers, lengths in every line cell), and its exact operating point.
#include "model/ExactCheck.h"
#include "model/Examples.h"
#include "model/SystemCheck.h"

#include <benchmark/benchmark.h>

static void BM_SystemCheckDense(benchmark::State& state) {
    z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        z9k::CheckResult r = z9k::RunSystemCheck(model);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SystemCheckDense);

static void BM_SystemCheckStart(benchmark::State& state) {
    z9k::Z9KModel model;
    for (auto _ : state) {
        z9k::CheckResult r = z9k::RunSystemCheck(model);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SystemCheckStart);

// The exact operating point of the dense network: Newton on the six slot voltages. The
// target is at most twice one system check (BM_SystemCheckDense).
static void BM_ExactOperatingPointDense(benchmark::State& state) {
    const z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        z9k::ExactResult r = z9k::ExactOperatingPoint(model);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExactOperatingPointDense);

// The collapse and limit factors of the dense network together; the target is at most 30
// system checks.
static void BM_ExactHeadroomDense(benchmark::State& state) {
    const z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        z9k::Headroom h = z9k::ExactHeadroom(model);
        benchmark::DoNotOptimize(h);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExactHeadroomDense);

// The same for a network close to its nose, where the solves take the most steps.
static void BM_ExactHeadroomNearCollapse(benchmark::State& state) {
    z9k::Z9KModel model;
    model.cell(0, 0).laenge = 100.0;
    z9k::PlaceTestSpeaker(model, 0, 84.0);
    for (auto _ : state) {
        z9k::Headroom h = z9k::ExactHeadroom(model);
        benchmark::DoNotOptimize(h);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExactHeadroomNearCollapse);
