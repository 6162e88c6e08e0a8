#pragma once
// An optional colour-correction image effect on a camera. Removing the component (destroying
// it) switches the effect off; lower quality levels do so to save drawing time.
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class ColorCorrection final : public Component {
public:
    static void describe(ClassInfo<ColorCorrection>& c);

    float saturation = 1.0f;  // 1 leaves the colours as they are, 0 is grey
};

}  // namespace engine
