// One frame of the garage with every widget at work: the car list open on a car not owned (the
// price text rebuilt each frame), the smoke picker open (rear wheels spinning, smoke shown),
// the rating sliders, the cash text, and a finger held on the 3D view (the pointer-over test
// each frame) after dragging the orbit round. Reports the time per frame and the heap
// allocations a frame makes while no load is under way (the goal is none).
#include <benchmark/benchmark.h>

#include "SceneFrames.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/menus/MainMenu.h"

namespace {

void BM_GarageFrame(benchmark::State& state) {
    const auto game = bench::startScene(state, "MainMenu");
    if (!game) return;
    engine::GameObject* garageObject = game->world().findByPath("Garage");
    game::MainMenu* garage = garageObject ? garageObject->getComponent<game::MainMenu>() : nullptr;
    if (!garage) {
        state.SkipWithError("the menu has no garage");
        return;
    }
    game->step();
    if (engine::GameObject* privacy = game->world().findByPath("Canvas/privacyDial")) privacy->setActive(false);
    garage->CurrentPanel(1);
    garage->NextVehicle();  // car 1, not owned
    garage->ActiveSmokeColor(garage->menuGUI.smokeColor.get());
    // A finger on the 3D view, away from every control, drags the orbit round, then rests.
    glm::vec2 finger{1280.0f, 620.0f};
    engine::Input::injectTouchBegan(0, finger);
    for (int i = 0; i < 60; ++i) {
        engine::Input::injectTouchMoved(0, finger += glm::vec2(1.5f, 0.0f));
        game->step();
    }
    game->run(5.0);  // the ads have loaded: the steady state
    bench::stepFrames(state, *game);
    state.counters["orbit deg/frame"] = garage->x;
    engine::Input::reset();
}

BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
