// Frame time of the whole City in a 1280x720 window under this machine's OpenGL (software on
// a machine without a GPU): the game frame plus drawing, finished on the GPU each frame, and
// the draw calls it takes. Needs a display: run it under xvfb-run with SDL_VIDEODRIVER=x11.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "CountingAllocator.h"
#include "app/window/WindowMode.h"
#include "engine/render/Window.h"

namespace {

/// One window for the whole program: the benchmark runs its function more than once.
app::WindowMode* cityWindow(std::string& error) {
    static std::unique_ptr<app::WindowMode> mode;
    static std::string failure;
    if (!mode && failure.empty()) {
        if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) {
            failure = "needs a display: " + problem;
        } else {
            app::Options options;
            options.scene = "City";
            options.memoryStore = true;
            options.windowSize = "1280x720";
            options.root = KERBSIDE_SOURCE_DIR;
            mode = std::make_unique<app::WindowMode>(options);
            if (!mode->open(failure)) mode.reset();
            const float step = mode ? mode->game().world().fixedDeltaTime() : 0.0f;
            for (int i = 0; mode && i < 10; ++i) mode->frame(step);  // shaders compiled, draw list built
        }
    }
    error = failure;
    return mode.get();
}

void BM_CityFrame(benchmark::State& state) {
    std::string error;
    app::WindowMode* window = cityWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::WindowMode& mode = *window;
    const float step = mode.game().world().fixedDeltaTime();
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        mode.frame(step);
        glFinish();
    }
    // Every heap allocation of the process, the GL driver's and SDL's included.
    state.counters["allocationsPerFrame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = mode.renderer().drawCalls();
    state.counters["batches"] = static_cast<double>(mode.renderer().batchCount());
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
