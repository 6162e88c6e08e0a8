// One frame of free driving in the city: the whole scene (streets, blocks, every pickup and
// volume, the panels) with one car driving a wide circle on the open ground of the stunt park.
// Reports the time per frame and the heap allocations a steady-state frame makes (the goal is
// none).
#include <benchmark/benchmark.h>

#include "SceneFrames.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

void BM_CityFrame(benchmark::State& state) {
    const auto game = bench::startScene(state, "City");
    if (!game) return;
    engine::GameObject* car = game::VehicleManagerScript::SelectedCar.get();
    auto* controller = car ? car->getComponent<engine::CarController>() : nullptr;
    if (!controller) {
        state.SkipWithError("no car drives in the city");
        return;
    }
    game->place(*car, {0.0f, 0.6f, 330.0f}, engine::Transform::quatFromEuler({0.0f, 90.0f, 0.0f}));
    engine::CarInputs in;
    in.throttle = 0.6f;
    in.steer = 0.35f;
    controller->setInputs(in);
    game->run(10.0);  // up to speed on its circle: the steady state
    bench::stepFrames(state, *game);
    state.counters["km/h"] = controller->speed();
}

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
