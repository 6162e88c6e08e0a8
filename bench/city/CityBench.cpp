// Frames of driving in the city, the whole scene loaded (streets, blocks, every pickup and volume,
// the panels), each reporting the time per frame and the heap allocations a steady-state frame
// makes (the goal is none):
// - CityFrame: one car driving a wide circle on the open ground of the stunt park;
// - CityLoopThroughPickups: the car driven round the block of streets that holds the cash
//   pickups, collecting each (a trigger and a write to the store's file) as it comes back.
// With --state-hash FRAMES it runs each drive for that many frames instead and prints the world's
// state hash and the car's lowest and highest height, to compare builds and to see that the car
// stays on the ground.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "SceneFrames.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/support/RouteDriver.h"
#include "tests/support/TempDir.h"

namespace {

using test_support::LinePoint;
using test_support::RouteDriver;

/// A drive of the city: where the car starts, and what it does each frame.
struct Drive {
    engine::CarController* controller = nullptr;
    std::vector<LinePoint> loop;  // empty: the circle
    std::optional<RouteDriver> driver;
    int laps = 0;  // of the loop, completed

    explicit Drive(engine::CarController& car) : controller(&car), driver(std::in_place, car) {}

    void frame() {
        if (loop.empty() || driver->follow(loop)) return;
        driver.emplace(*controller);  // round again
        ++laps;
        driver->follow(loop);
    }
};

/// Starts the city and its car on a drive; nullptr when there is no car.
engine::CarController* startDrive(app::GameRuntime& game, bool throughPickups) {
    engine::GameObject* car = game::VehicleManagerScript::SelectedCar.get();
    auto* controller = car ? car->getComponent<engine::CarController>() : nullptr;
    if (!controller) return nullptr;
    if (throughPickups) {
        game.place(*car, {-160.0f, 0.6f, -160.0f}, engine::Transform::quatFromEuler({0.0f, 90.0f, 0.0f}));
    } else {
        game.place(*car, {0.0f, 0.6f, 330.0f}, engine::Transform::quatFromEuler({0.0f, 90.0f, 0.0f}));
        engine::CarInputs in;
        in.throttle = 0.6f;
        in.steer = 0.35f;
        controller->setInputs(in);
    }
    return controller;
}

/// The street loop through the cash pickups at z = -160 and z = 160.
std::vector<LinePoint> pickupLoop() {
    return {{{-160.0f, 0.0f, -160.0f}, 45.0f},
            {{160.0f, 0.0f, -160.0f}, 45.0f},
            {{160.0f, 0.0f, 160.0f}, 45.0f},
            {{-160.0f, 0.0f, 160.0f}, 45.0f},
            {{-160.0f, 0.0f, -160.0f}, 45.0f}};
}

void cityDrive(benchmark::State& state, bool throughPickups) {
    // The pickups write the cash balance: into a store file, as the game keeps it.
    const kerbside::test::TempDir storeFolder;
    const auto game = bench::startScene(state, "City", throughPickups ? &storeFolder.path() : nullptr);
    if (!game) return;
    engine::CarController* controller = startDrive(*game, throughPickups);
    if (!controller) {
        state.SkipWithError("no car drives in the city");
        return;
    }
    Drive drive(*controller);
    if (throughPickups) drive.loop = pickupLoop();
    // Up to speed on its way: the steady state. The loop is driven round once first: a game's
    // first pickups write their key into the store and fill the pools that later ones reuse.
    const int warmUpLaps = throughPickups ? 1 : 0;
    for (int i = 0; i < 600 || drive.laps < warmUpLaps; ++i) {
        drive.frame();
        game->step();
    }
    bench::runFrames(state, [&] {
        drive.frame();
        game->step();
    });
    engine::Log::setStderrEnabled(true);
    state.counters["km/h"] = controller->speed();
}

void BM_CityFrame(benchmark::State& state) { cityDrive(state, false); }
void BM_CityLoopThroughPickups(benchmark::State& state) { cityDrive(state, true); }

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityLoopThroughPickups)->Unit(benchmark::kMicrosecond);

/// Runs both drives for a number of frames from a fixed seed and prints what they end in.
int printStateHashes(long frames) {
    engine::Log::setStderrEnabled(false);
    for (const bool throughPickups : {false, true}) {
        app::Options options;
        options.headless = true;
        options.memoryStore = true;
        options.seed = 5;
        options.scene = "City";
        app::GameRuntime game(options);
        if (!game.start()) return 1;
        engine::CarController* controller = startDrive(game, throughPickups);
        if (!controller) return 1;
        Drive drive(*controller);
        if (throughPickups) drive.loop = pickupLoop();
        float lowest = 1e9f, highest = -1e9f;
        for (long i = 0; i < frames; ++i) {
            drive.frame();
            game.step();
            const float y = controller->transform().position().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        const glm::vec3 at = controller->transform().position();
        std::printf("%-22s %ld frames: state hash %016llx, car height %.3f..%.3f m, at (%.0f, %.0f), cash %d\n",
                    throughPickups ? "loop through pickups" : "circle", frames,
                    static_cast<unsigned long long>(game.world().stateHash()), lowest, highest, at.x, at.z,
                    game.store().getInt(game::keys::GameScore));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--state-hash") == 0) return printStateHashes(std::atol(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
