// Frame cost of the core loop with many active behaviours, idle or each running a sequence,
// and the heap allocations a steady-state frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    int ticks = 0;
    static void describe(ClassInfo<Spinner>&) {}
    void update() override { angle += Time::deltaTime(); }
    Sequence Tick() {
        for (;;) {
            co_await seconds(0.05f);
            ++ticks;
            co_await nextFrame();
        }
    }
};

void frameCost(benchmark::State& state, bool withSequences) {
    ClassRegistry::instance().add<Spinner>("Spinner");
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& s = world.createObject("spinner").addComponent<Spinner>();
        if (withSequences) s.startSequence(s.Tick());
    }
    for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // reach the steady state

    const std::uint64_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["behaviours"] = count;
}

void BM_FrameIdle(benchmark::State& state) { frameCost(state, false); }
void BM_FrameWithSequences(benchmark::State& state) { frameCost(state, true); }

BENCHMARK(BM_FrameIdle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithSequences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
