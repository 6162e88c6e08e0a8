#pragma once
// Keeps the top-down map camera 25 m above the map plane over the player's car, looking
// straight down and turned with the car's heading.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class Transform;
}

namespace game {

class MiniMap : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<MiniMap>& c);

    /// The map's ground plane; only its height is used.
    engine::Ref<engine::GameObject> mapPlane;
    /// The map camera's object.
    engine::Ref<engine::GameObject> miniMapCamera;

    /// Follows the car published by the level's vehicle set-up; with no car (or no plane or
    /// camera) the map camera stays where it is.
    void update() override;
};

}  // namespace game
