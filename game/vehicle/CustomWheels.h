#pragma once
// On each car the garage shows: tilts its wheel objects by a camber angle, for the preview.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class CustomWheels : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<CustomWheels>& c);

    /// The wheel objects whose local rotation carries the camber.
    std::vector<engine::Ref<engine::GameObject>> wheels;

    /// Tilts every wheel by the camber rule (right-hand wheels +degrees, others -degrees).
    void SetFrontCambers(float camberAngle);
};

}  // namespace game
