#pragma once
// Scrolls the water's main texture the opposite way along x from a curved strip, on its own
// renderer's copy of the material.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/Renderer.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class WaterMove : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<WaterMove>& c);

    float scrollSpeed = 0.5f;  ///< texture units per second
    /// Its own object's renderer, taken at start-up.
    engine::Ref<engine::Renderer> rend;

    void start() override;
    /// "_MainTex" offset (-(game time x scrollSpeed), 0).
    void update() override;
};

}  // namespace game
