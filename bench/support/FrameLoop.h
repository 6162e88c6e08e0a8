#pragma once
// The timed loop of a frame benchmark: one frame a benchmark iteration, and the heap
// allocations those frames made reported per frame as "allocs/frame" (the goal is none).
#include <cstdint>

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

namespace bench {

template <class Frame>
void runFrames(benchmark::State& state, Frame frame) {
    const std::uint64_t before = allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocationCount() - before) / static_cast<double>(frames);
}

}  // namespace bench
