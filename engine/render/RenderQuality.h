#pragma once
// What each of the engine's quality levels (0 fastest .. 5 best) draws.
#include <algorithm>

namespace engine {

struct RenderQuality {
    int shadowMapSize;    ///< texels a side; 0: no shadows
    int samples;          ///< multisample antialiasing; 0: none
    float drawDistance;   ///< metres: the far plane, with the fog thickening towards it
    bool colorCorrection; ///< the colour-correction effect may run

    static RenderQuality forLevel(int level) {
        static constexpr RenderQuality table[6] = {
            {0, 0, 250.0f, false},    {512, 0, 350.0f, false},  {1024, 0, 500.0f, false},
            {2048, 2, 700.0f, false}, {2048, 4, 900.0f, false}, {4096, 4, 1200.0f, true},
        };
        return table[std::clamp(level, 0, 5)];
    }
};

}  // namespace engine
