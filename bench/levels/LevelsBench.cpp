// A numbered level while driving: the Levels scene at level 1 with the car on the course's first
// straight under throttle, put back at the start every 3 s (outside the timed frames) so it
// never reaches a checkpoint. Reports the time per frame and the heap allocations a timed frame
// makes: none while no bonus is paid and no load is under way. A second benchmark times the
// nitro's boost rule alone with the boost off, as every physics step runs it.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "app/GameRuntime.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/contacts/VehicleNitro.h"
#include "game/flow/GamePlayScript.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

constexpr int framesPerRun = 180;  // 3 s at 60 frames a second

struct Level {
    Level() {
        options.headless = true;
        options.memoryStore = true;
        options.scene = "Levels";
    }
    bool open() {
        game = std::make_unique<app::GameRuntime>(options);
        game->store().setInt(game::keys::C_Level, 1);
        if (!game->start()) return false;
        game->run(3.5);  // past the countdown
        car = game::VehicleManagerScript::SelectedCar.get();
        controller = car ? car->getComponent<engine::CarController>() : nullptr;
        return controller != nullptr;
    }
    const engine::Transform* startPoint() const {
        engine::GameObject* start = game->world().findByPath("CarStartPos");
        return start ? &start->transform() : nullptr;
    }
    void putCarAtStart() { game->place(*car, {0.0f, 0.6f, 0.0f}, engine::Transform::quatFromEuler({0.0f, 0.0f, 0.0f})); }

    app::Options options;
    std::unique_ptr<app::GameRuntime> game;
    engine::GameObject* car = nullptr;
    engine::CarController* controller = nullptr;
};

void BM_LevelFrameDriving(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    Level level;
    if (!level.open()) {
        state.SkipWithError("the Levels scene did not load with a car");
        return;
    }
    engine::CarInputs in;
    in.throttle = 1.0f;
    level.controller->setInputs(in);
    level.putCarAtStart();
    level.game->run(0.5);  // the put-back's own frames settle before timing starts

    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    double speedSum = 0.0;
    int frameOfRun = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        level.game->step();
        allocations += bench::allocationCount() - before;
        ++frames;
        speedSum += level.controller->speed();
        if (++frameOfRun == framesPerRun) {
            state.PauseTiming();
            level.putCarAtStart();
            level.game->step();
            frameOfRun = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["mean km/h"] = speedSum / static_cast<double>(frames);
    // The straight ends at the first checkpoint; a run that reached it would time other work.
    if (game::GamePlayScript::lastCheckpointPosition.get() != level.startPoint())
        state.SkipWithError("the car reached a checkpoint");
    engine::Log::setStderrEnabled(true);
}

BENCHMARK(BM_LevelFrameDriving)->Unit(benchmark::kMicrosecond);

void BM_NitroRuleFlagClear(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    Level level;
    if (!level.open()) {
        state.SkipWithError("the Levels scene did not load with a car");
        return;
    }
    auto* nitro = level.car->getComponent<game::VehicleNitro>();
    game::VehicleNitro::IsNitro = false;
    for (auto _ : state) {
        nitro->fixedUpdate();
        benchmark::ClobberMemory();
    }
    engine::Log::setStderrEnabled(true);
}

BENCHMARK(BM_NitroRuleFlagClear)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
