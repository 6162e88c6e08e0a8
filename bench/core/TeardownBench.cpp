// Cost of leaving a scene of many root objects: it should grow with the number of objects,
// not with its square.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void BM_TearDownRoots(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        Scene& next = world.createScene("next", 1);
        for (std::int64_t i = 0; i < state.range(0); ++i) world.createObject("root");
        state.ResumeTiming();
        world.switchToScene(next);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_TearDownRoots)->RangeMultiplier(4)->Range(12'500, 200'000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
