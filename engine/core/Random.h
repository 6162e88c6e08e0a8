#pragma once
// The game's random numbers: one seeded generator, so a headless run with a seed repeats.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint32_t seed);
    /// A whole number in [min, maxExclusive); min when the range is empty.
    static int range(int min, int maxExclusive);
    /// A number in [min, max].
    static float range(float min, float max);
    /// A number in [0, 1].
    static float value() { return range(0.0f, 1.0f); }
};

}  // namespace engine
