#pragma once
// A well-mixed 32-bit integer hash, for noise and per-object variety that must not flicker.
#include <cstdint>

namespace engine {

inline std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

/// hash32 mapped to 0..1.
inline float unitHash(std::uint32_t x) { return (hash32(x) & 0xffffff) / 16777215.0f; }

}  // namespace engine
