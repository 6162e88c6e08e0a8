#pragma once
// The garage's camber slider: previews the angle on the shown car's wheels at once and stores
// it, cut toward zero to whole degrees, for the car selected under "CurrentVehicle", where the
// level's wheels pick it up when they start.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/Slider.h"

namespace game {

class CustomeVehicle : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<CustomeVehicle>& c);

    /// Declared for the scene; the operation works on the slider it is handed.
    engine::Ref<engine::Slider> frontCamber;
    float camberAngle = 0.0f;

    /// Bound to the camber slider's value change, with that slider as its argument.
    void SetFrontCambers(engine::Slider* slider);
};

}  // namespace game
