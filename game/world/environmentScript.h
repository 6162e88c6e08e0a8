#pragma once
// Places one copy of an environment template in the scene when its object is created.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class environmentScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<environmentScript>& c);

    /// The template (an inactive object of the scene standing for an asset).
    engine::Ref<engine::GameObject> env;

    /// One active copy at the template's own position and rotation, with no parent.
    void awake() override;
};

}  // namespace game
