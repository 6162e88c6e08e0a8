// One frame of the level selection screen with every widget active: the choice panel, the
// levels panel with its twenty buttons and locks, the loading panel and its bar. Reports the
// time per frame and the heap allocations a frame makes while no load is under way (the goal
// is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

void BM_SelectionFrame(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);

    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.scene = "LevelSelection";
    app::GameRuntime game(options);
    if (!game.start()) {
        state.SkipWithError("the LevelSelection scene did not load");
        return;
    }
    game.store().setInt("T_Levels", 7);
    for (const char* panel : {"Canvas/LevelsPanel", "Canvas/Loading"})
        if (engine::GameObject* o = game.world().findByPath(panel)) o->setActive(true);
    game.run(5.0);  // the ads have loaded: the steady state

    const std::uint64_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        game.step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    engine::Log::setStderrEnabled(true);
}

BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
