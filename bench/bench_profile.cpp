// The two pictures of the densest network, worked out again after every edit: the voltage
// along every loudspeaker's path and the load curve (with the eight passes for the marks,
// the operating point and the headroom). The target is at most 5 ms for both together.
#include "model/Examples.h"
#include "model/VoltageProfile.h"

#include <benchmark/benchmark.h>

static void BM_ProfilePicturesDense(benchmark::State& state) {
    const z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        z9k::ProfilePictures p = z9k::DescribeProfilePictures(model);
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProfilePicturesDense)->Unit(benchmark::kMillisecond);

// The same under worst-case conditions, where the line lies nearer its nose.
static void BM_ProfilePicturesDenseWorstCase(benchmark::State& state) {
    z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    model.WorstCase = {36.0, 60.0};
    for (auto _ : state) {
        z9k::ProfilePictures p = z9k::DescribeProfilePictures(model);
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProfilePicturesDenseWorstCase)->Unit(benchmark::kMillisecond);

// The load curve alone: about a hundred solves, each continued from the one before.
static void BM_LoadCurveDense(benchmark::State& state) {
    const z9k::Z9KModel model = z9k::ExampleDenseNetwork();
    for (auto _ : state) {
        z9k::LoadCurve c = z9k::DescribeLoadCurve(model, model.WorstCase);
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadCurveDense)->Unit(benchmark::kMillisecond);
