#pragma once
// An RGBA colour with float channels in 0..1, as materials and widgets use it.

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
