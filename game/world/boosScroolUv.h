#pragma once
// Scrolls a boost strip's main texture along its y axis with game time.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class boosScroolUv : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<boosScroolUv>& c);

    float scrollSpeed = 0.5f;  ///< texture units per second
    std::shared_ptr<engine::Material> rend;

    /// "_MainTex" offset (0, game time x scrollSpeed).
    void update() override;
};

}  // namespace game
