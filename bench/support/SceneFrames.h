#pragma once
// A scene of the game run headless for a frame benchmark: started with its log kept off
// stderr, then stepped one frame per iteration while the heap allocations are counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrameLoop.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"

namespace bench {

/// The game started in scene, its progress in memory or, given a folder, in a store file there
/// as the game keeps it; nullptr, with the benchmark skipped, when the scene does not load.
inline std::unique_ptr<app::GameRuntime> startScene(benchmark::State& state, const std::string& scene,
                                                    const std::filesystem::path* storeFolder = nullptr) {
    engine::Log::setStderrEnabled(false);
    app::Options options;
    options.headless = true;
    options.memoryStore = !storeFolder;
    if (storeFolder) options.dataDir = storeFolder->string();
    options.scene = scene;
    auto game = std::make_unique<app::GameRuntime>(options);
    if (game->start()) return game;
    state.SkipWithError(("the " + scene + " scene did not load").c_str());
    return nullptr;
}

/// One frame per iteration; reports the heap allocations per frame as "allocs/frame".
inline void stepFrames(benchmark::State& state, app::GameRuntime& game) {
    runFrames(state, [&game] { game.step(); });
    engine::Log::setStderrEnabled(true);
}

}  // namespace bench
