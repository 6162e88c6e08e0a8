// The target arrows: one frame of 50 indicators while the camera turns, so arrows move along
// the borders and show and hide; and a city frame with and without 50 of them (each arrow asks
// for the main camera every frame). Reports the time per frame and the heap allocations per
// frame (the goal is none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "FrameLoop.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "game/world/Indicator.h"

namespace {

constexpr int targets = 50;

/// 50 targets on a ring around the camera, each with its arrow.
void addIndicators(engine::World& world) {
    for (int i = 0; i < targets; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / targets;
        engine::GameObject& target = world.createObject("Target" + std::to_string(i));
        target.transform().setPosition({40.0f * std::sin(angle), static_cast<float>(i % 7) * 3.0f, 40.0f * std::cos(angle)});
        target.addComponent<game::Indicator>().arrow = &world.createObject("Arrow" + std::to_string(i));
    }
}

/// Frames with the camera turning 1 degree a frame.
template <class Frame>
void measure(benchmark::State& state, engine::GameObject& camera, Frame frame) {
    float yaw = 0.0f;
    const auto turnAndStep = [&] {
        yaw += 1.0f;
        camera.transform().setEulerAngles({10.0f, yaw, 0.0f});
        frame();
    };
    for (int i = 0; i < 400; ++i) turnAndStep();  // every arrow has been shown and hidden
    bench::runFrames(state, turnAndStep);
}

void BM_IndicatorFrame50(benchmark::State& state) {
    engine::World world;
    engine::GameObject& camera = world.createObject("Camera");
    camera.setTag(engine::Camera::mainCameraTag);
    camera.addComponent<engine::Camera>();
    addIndicators(world);
    measure(state, camera, [&] { world.frame(1.0f / 60.0f); });
}

/// A city frame with 0 or 50 indicators: the difference is what the arrows cost there, where
/// the camera follows the standing car.
void BM_CityFrameWithIndicators(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.scene = "City";
    app::GameRuntime game(options);
    if (!game.start() || !engine::Camera::main()) {
        state.SkipWithError("the City did not load with a main camera");
        return;
    }
    if (state.range(0) > 0) addIndicators(game.world());
    game.run(2.0);
    bench::runFrames(state, [&] { game.step(); });
    engine::Log::setStderrEnabled(true);
}

BENCHMARK(BM_IndicatorFrame50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityFrameWithIndicators)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
