// One full system check of the densest network the grid allows: every row routed to
// the trunk, six speakers, lengths in every line cell.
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
