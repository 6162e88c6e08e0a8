// The window's frame with the city's HUD on screen, and the widget drawing alone: its time and
// its heap allocations per frame (operator new and ImGui's own allocator), which must be 0 once
// a panel has been shown. Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24"
// with SDL_VIDEODRIVER=x11; without one the benchmarks say so and skip.
#include <cstdlib>

#include <benchmark/benchmark.h>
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

/// The city in a 1280x720 window with a time trial running, so its HUD shows.
std::unique_ptr<app::WindowMode> cityWithHud(benchmark::State& state) {
    if (const std::string problem = engine::Window::displayProblem(); !problem.empty()) {
        state.SkipWithError(("no display: " + problem).c_str());
        return nullptr;
    }
    ImGui::SetAllocatorFunctions(countedAlloc, countedFree);
    app::Options options;
    options.scene = "City";
    options.memoryStore = true;
    options.windowSize = "1280x720";
    options.root = KERBSIDE_SOURCE_DIR;
    auto mode = std::make_unique<app::WindowMode>(options);
    std::string error;
    if (!mode->open(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    engine::World& world = mode->game().world();
    for (int i = 0; i < 30; ++i) mode->frame(1.0f / 60.0f);
    if (engine::GameObject* volume = world.findByPath("All_Check_Point/TimeMode"))
        if (engine::GameObject* player = game::VehicleManagerScript::SelectedCar.get())
            mode->game().place(*player, volume->transform().position() + glm::vec3(0, 0.6f, 0), player->transform().rotation());
    for (int i = 0; i < 10; ++i) mode->frame(1.0f / 60.0f);
    if (engine::GameObject* accept = world.findByPath("Canvas/TimeTrialPanel/Accept")) {
        const glm::vec2 size(mode->window().drawableSize());
        if (const auto rect = engine::RectTransform::screenRect(*accept, size)) engine::EventSystem::tap((rect->min + rect->max) * 0.5f, size);
    }
    for (int i = 0; i < 30; ++i) mode->frame(1.0f / 60.0f);  // every panel drawn once
    if (!world.find("Canvas/Timemode_UI")) state.SkipWithError("the time trial's HUD did not show");
    return mode;
}

void BM_WindowFrameWithHud(benchmark::State& state) {
    auto mode = cityWithHud(state);
    if (!mode) return;
    for (auto _ : state) mode->frame(1.0f / 60.0f);
}
BENCHMARK(BM_WindowFrameWithHud)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_WidgetDrawing(benchmark::State& state) {
    auto mode = cityWithHud(state);
    if (!mode) return;
    engine::WidgetPainter& painter = mode->play().painter();
    const glm::vec2 size(mode->window().drawableSize());
    auto drawOnce = [&] {
        painter.begin(size, 1.0f / 60.0f);
        painter.drawWidgets({640.0f, 360.0f});
        painter.end();
    };
    drawOnce();
    const std::uint64_t before = bench::allocationCount() + imguiAllocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        drawOnce();
        ++frames;
    }
    const std::uint64_t after = bench::allocationCount() + imguiAllocations;
    state.counters["allocs/frame"] = frames ? static_cast<double>(after - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_WidgetDrawing)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
