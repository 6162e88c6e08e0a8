#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}

}  // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Plain modulo on a 32-bit draw: the same on every standard library, unlike its distributions.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(generator()() % span));
}

float Random::range(float min, float max) {
    const double unit = static_cast<double>(generator()()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
