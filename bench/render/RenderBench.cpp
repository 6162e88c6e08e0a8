// Frame time of the whole City in a 1280x720 window under this machine's OpenGL (software on
// a machine without a GPU): the game frame plus drawing, finished on the GPU each frame, and
// the draw calls it takes. Needs a display: run it under xvfb-run with SDL_VIDEODRIVER=x11.
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/window/WindowMode.h"
#include "engine/render/Window.h"

namespace {

void BM_CityFrame(benchmark::State& state) {
    if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) {
        state.SkipWithError(("needs a display: " + problem).c_str());
        return;
    }
    app::Options options;
    options.scene = "City";
    options.memoryStore = true;
    options.windowSize = "1280x720";
    options.root = KERBSIDE_SOURCE_DIR;
    app::WindowMode mode(options);
    std::string error;
    if (!mode.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const float step = mode.game().world().fixedDeltaTime();
    for (int i = 0; i < 10; ++i) mode.frame(step);  // shaders compiled, draw list built
    for (auto _ : state) {
        mode.frame(step);
        glFinish();
    }
    state.counters["drawCalls"] = mode.renderer().drawCalls();
    state.counters["batches"] = static_cast<double>(mode.renderer().batchCount());
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
