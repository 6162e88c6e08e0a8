#pragma once
// Scrolls the main texture of a curved strip along its x axis with game time.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class CurveScrool : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<CurveScrool>& c);

    float scrollSpeed = 0.5f;  ///< texture units per second
    std::shared_ptr<engine::Material> rend;

    /// "_MainTex" offset (game time x scrollSpeed, 0).
    void update() override;
};

}  // namespace game
