// Cost of leaving a scene of many root objects: it should grow with the number of objects,
// not with its square.
#include <benchmark/benchmark.h>

#include <vector>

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

// 100 objects destroyed in one frame among 30,000: one pass over the world, not one each.
void BM_Destroy100Among30000(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 30'000; ++i) objects.push_back(&world.createObject("o"));
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> doomed;
        for (int i = 0; i < 100; ++i) {
            doomed.push_back(objects[next]);
            objects[next] = &world.createObject("o");
            next = (next + 1) % objects.size();
        }
        for (GameObject* o : doomed) world.destroy(*o);
        state.ResumeTiming();
        world.frame(1.0f / 60);
    }
}

}  // namespace

BENCHMARK(BM_Destroy100Among30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TearDownRoots)->RangeMultiplier(4)->Range(12'500, 200'000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
