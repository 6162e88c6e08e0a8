// Replay speed: a 10-second City drive played back headless from its recording (with --check's
// state comparison every 60 frames, and without), beside the plain headless run of the same
// drive, each on a progress store in a fresh folder. Each reports simulated seconds per
// wall-clock second (the scene load and the store's writes to disk included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameRuntime.h"
#include "app/ReplaySession.h"
#include "app/RunRecorder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"

#include <unistd.h>

namespace {

constexpr double driveSeconds = 10.0;

app::Options cityOptions() {
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    options.scene = "City";
    options.seed = 3;
    options.root = KERBSIDE_SOURCE_DIR;
    return options;
}

/// The drive: full throttle, a turn on the handbrake, then straight on.
void drive(app::GameRuntime& game) {
    using engine::DriveAxis;
    engine::Input::reset();
    engine::Input::setAxis(DriveAxis::Throttle, 1.0f);
    game.run(3.0);
    engine::Input::setAxis(DriveAxis::Steer, 1.0f);
    engine::Input::setAxis(DriveAxis::Handbrake, 1.0f);
    game.run(2.0);
    engine::Input::setAxis(DriveAxis::Steer, 0.0f);
    engine::Input::setAxis(DriveAxis::Handbrake, 0.0f);
    game.run(driveSeconds - 5.0);
    engine::Input::reset();
}

const std::filesystem::path& recording() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() / ("kerbside-bench-" + std::to_string(::getpid()) + ".replay");
        engine::ClassRegistry::instance().resetStaticFields();  // as a fresh process records
        app::GameRuntime game(cityOptions());
        std::string error;
        auto recorder = app::startRecording(game, path, error);
        if (!recorder || !game.start()) std::abort();
        drive(game);
        return path;
    }();
    return file;
}

void setRate(benchmark::State& state) {
    state.counters["simSecondsPerSecond"] = benchmark::Counter(driveSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainHeadlessCityDrive(benchmark::State& state) {
    for (auto _ : state) {
        // On a store in a fresh folder, as `kerbside --headless` and the replay keep theirs.
        const engine::TemporaryFolder folder(app::replayFolderPrefix);
        app::Options options = cityOptions();
        options.memoryStore = false;
        options.dataDir = folder.path().string();
        app::GameRuntime game(options);
        if (!game.start()) state.SkipWithError("City did not load");
        drive(game);
    }
    setRate(state);
}

void BM_ReplayedCityDrive(benchmark::State& state) {
    const bool check = state.range(0) != 0;
    app::Options base = cityOptions();
    base.memoryStore = false;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (app::runReplay(base, recording(), check, out, err) != 0) state.SkipWithError(err.str().c_str());
    }
    setRate(state);
}

}  // namespace

BENCHMARK(BM_PlainHeadlessCityDrive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplayedCityDrive)->Arg(0)->Arg(1)->ArgName("check")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    engine::Log::setStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    recording();  // before the plain runs change the class-wide values
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove(recording());
    return 0;
}
