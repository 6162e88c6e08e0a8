// The window's frame with a HUD on screen (the city's time trial, a numbered level's driving
// controls), and the widget drawing alone: its time and
// its heap allocations per frame (operator new and ImGui's own allocator), which must be 0 once
// a panel has been shown. Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24"
// with SDL_VIDEODRIVER=x11; without one the benchmarks say so and skip.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "CountingAllocator.h"
#include "app/window/WindowMode.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace {

std::uint64_t imguiAllocations = 0;

void* countedAlloc(std::size_t size, void*) {
    ++imguiAllocations;
    return std::malloc(size);
}
void countedFree(void* p, void*) { std::free(p); }

/// A scene of the game in a 1280x720 window on a store in memory, or nullptr (the state says why).
std::unique_ptr<app::WindowMode> openScene(benchmark::State& state, const std::string& scene) {
    if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) {
        state.SkipWithError(("no display: " + problem).c_str());
        return nullptr;
    }
    ImGui::SetAllocatorFunctions(countedAlloc, countedFree);
    app::Options options;
    options.scene = scene;
    options.memoryStore = true;
    options.windowSize = "1280x720";
    options.root = KERBSIDE_SOURCE_DIR;
    auto mode = std::make_unique<app::WindowMode>(options);
    std::string error;
    if (!mode->open(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return mode;
}

void frames(app::WindowMode& mode, int count) {
    for (int i = 0; i < count; ++i) mode.frame(1.0f / 60.0f);
}

/// The city with a time trial running, so its HUD shows.
std::unique_ptr<app::WindowMode> cityWithHud(benchmark::State& state) {
    auto mode = openScene(state, "City");
    if (!mode) return nullptr;
    engine::World& world = mode->game().world();
    frames(*mode, 30);
    if (engine::GameObject* volume = world.findByPath("All_Check_Point/TimeMode"))
        if (engine::GameObject* player = game::VehicleManagerScript::SelectedCar.get())
            mode->game().place(*player, volume->transform().position() + glm::vec3(0, 0.6f, 0), player->transform().rotation());
    frames(*mode, 10);
    if (engine::GameObject* accept = world.findByPath("Canvas/TimeTrialPanel/Accept")) {
        const glm::vec2 size(mode->window().drawableSize());
        if (const auto rect = engine::RectTransform::screenRect(*accept, size)) engine::EventSystem::tap((rect->min + rect->max) * 0.5f, size);
    }
    frames(*mode, 30);  // every panel drawn once
    if (!world.find("Canvas/Timemode_UI")) state.SkipWithError("the time trial's HUD did not show");
    return mode;
}

/// Level 1 after its countdown: the whole driving HUD (pedals, aids, flip, repair, pause, the
/// balances and the minimap), after the pause panel has been shown once and closed.
std::unique_ptr<app::WindowMode> levelWithHud(benchmark::State& state) {
    auto mode = openScene(state, "Levels");
    if (!mode) return nullptr;
    engine::World& world = mode->game().world();
    engine::GameObject* controls = world.findByPath("Canvas/Controls");
    engine::GameObject* pause = world.findByPath("Canvas/PauseDialouge");
    for (int i = 0; i < 400 && controls && !controls->activeSelf(); ++i) frames(*mode, 1);
    if (!controls || !controls->activeSelf() || !pause) {
        state.SkipWithError("the level's controls did not show");
        return nullptr;
    }
    pause->setActive(true);
    frames(*mode, 5);
    pause->setActive(false);
    frames(*mode, 5);
    return mode;
}

using Setup = std::unique_ptr<app::WindowMode> (*)(benchmark::State&);

template <Setup setup>
void BM_WindowFrameWithHud(benchmark::State& state) {
    auto mode = setup(state);
    if (!mode) return;
    for (auto _ : state) mode->frame(1.0f / 60.0f);
}
BENCHMARK_TEMPLATE(BM_WindowFrameWithHud, cityWithHud)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WindowFrameWithHud, levelWithHud)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

template <Setup setup>
void BM_WidgetDrawing(benchmark::State& state) {
    auto mode = setup(state);
    if (!mode) return;
    engine::WidgetPainter& painter = mode->play().painter();
    const glm::vec2 size(mode->window().drawableSize());
    // The process's allocator counts every thread, the GL driver's too. The widget drawing's own
    // count is what the painter and ImGui allocate (the widget walk, the draw lists, ImGui's
    // render); the driver's share while the draw lists go to GL is reported apart. glFinish keeps
    // the driver's rendering threads of one frame out of the next frame's count.
    std::uint64_t own = 0, driver = 0;
    auto drawOnce = [&] {
        const std::uint64_t start = bench::allocationCount();
        painter.begin(size, 1.0f / 60.0f);
        painter.drawWidgets({640.0f, 360.0f});
        const std::uint64_t built = bench::allocationCount(), imguiBuilt = imguiAllocations;
        painter.end();
        glFinish();
        const std::uint64_t imguiRender = imguiAllocations - imguiBuilt;
        own += (built - start) + imguiRender;
        driver += bench::allocationCount() - built - imguiRender;
    };
    drawOnce();
    own = driver = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        drawOnce();
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs/frame"] = static_cast<double>(own) / n;
    state.counters["GL driver allocs/frame"] = static_cast<double>(driver) / n;
}
BENCHMARK_TEMPLATE(BM_WidgetDrawing, cityWithHud)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WidgetDrawing, levelWithHud)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
