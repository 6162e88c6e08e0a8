#pragma once
// The sun: a directional light shining along its object's forward axis (+Z), with shadows.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Light final : public Component {
public:
    static void describe(ClassInfo<Light>& c);

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
};

}  // namespace engine
