// One frame of the garage with every widget at work: the car list open on an unowned car (the
// price text rebuilt each frame), the smoke picker open (rear wheels spinning, smoke shown),
// the rating sliders, the cash text, and a one-finger drag orbiting the camera. Reports the
// time per frame and the heap allocations a frame makes while no load is under way (the goal
// is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menus/MainMenu.h"

namespace {

void BM_GarageFrame(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.scene = "MainMenu";
    app::GameRuntime game(options);
    engine::GameObject* garageObject = game.start() ? game.world().findByPath("Garage") : nullptr;
    game::MainMenu* garage = garageObject ? garageObject->getComponent<game::MainMenu>() : nullptr;
    if (!garage) {
        state.SkipWithError("the MainMenu scene did not load");
        return;
    }
    game.step();
    garage->CurrentPanel(1);
    garage->NextVehicle();  // car 1, not owned
    garage->ActiveSmokeColor(garage->menuGUI.smokeColor.get());
    // A finger on the 3D view, away from every control.
    const glm::vec2 spot{1280.0f, 620.0f};
    engine::Input::injectTouchBegan(0, spot);
    game.step();
    float x = spot.x;
    for (int i = 0; i < 60; ++i) {
        engine::Input::injectTouchMoved(0, {x += 1.5f, spot.y});
        game.step();
    }

    const std::uint64_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::Input::injectTouchMoved(0, {x += 1.5f, spot.y});
        game.step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["orbit deg/frame"] = garage->x;
    engine::Input::injectTouchEnded(0);
    engine::Log::setStderrEnabled(true);
}

BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
