/*
 * Tilts the wheel objects of a previewed car by one camber angle. Empty references in the list are
 * skipped, so a missing wheel does not stop the others.
 */
#include "game/vehicle/CustomWheels.h"

#include "engine/carphysics/CarWheel.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void CustomWheels::describe(engine::ClassInfo<CustomWheels>& c) {
    c.field("wheels", &CustomWheels::wheels);
    c.method("SetFrontCambers", &CustomWheels::SetFrontCambers);
}

void CustomWheels::SetFrontCambers(float camberAngle) {
    for (const engine::Ref<engine::GameObject>& wheel : wheels)
        if (engine::GameObject* w = wheel.get()) engine::CarWheel::applyCamber(w->transform(), camberAngle);
}

}  // namespace game
