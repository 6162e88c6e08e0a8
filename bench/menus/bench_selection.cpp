// One frame of the level selection screen with every widget active: the choice panel, the
// levels panel with its twenty buttons and locks, the loading panel and its bar. Reports the
// time per frame and the heap allocations a frame makes while no load is under way (the goal
// is none).
#include <benchmark/benchmark.h>

#include "SceneFrames.h"
#include "engine/core/GameObject.h"

namespace {

void BM_SelectionFrame(benchmark::State& state) {
    const auto game = bench::startScene(state, "LevelSelection");
    if (!game) return;
    game->store().setInt("T_Levels", 7);
    for (const char* panel : {"Canvas/LevelsPanel", "Canvas/Loading"})
        if (engine::GameObject* o = game->world().findByPath(panel)) o->setActive(true);
    game->run(5.0);  // the ads have loaded: the steady state
    bench::stepFrames(state, *game);
}

BENCHMARK(BM_SelectionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
