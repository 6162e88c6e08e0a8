#pragma once
// How a car looks: the proportions of its body and cabin and the materials of its paint,
// rims, tyre smoke and tail lights. The window draws a car from this, with its wheels where
// the car's wheel objects are; the values come from the car catalogue (scenes/cars.json).
#include <memory>

#include "engine/core/Component.h"
#include "engine/media/Material.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarModel final : public Component {
public:
    static void describe(ClassInfo<CarModel>& c);

    float length = 4.2f;         ///< metres, bumper to bumper
    float width = 1.8f;          ///< metres
    float bodyHeight = 0.6f;     ///< metres, the body below the windows
    float bodyBottom = 0.05f;    ///< metres above the car's origin (the wheel centres)
    float noseDrop = 0.2f;       ///< metres the bonnet's front edge lies below the body's top
    float tailDrop = 0.05f;      ///< the same at the boot
    float cabinLength = 2.0f;    ///< metres at the window line
    float cabinHeight = 0.55f;   ///< metres from the window line to the roof
    float cabinOffset = -0.2f;   ///< metres forward of the car's middle
    float roofLength = 1.3f;     ///< metres; shorter than the cabin slopes the screens
    bool spoiler = false;        ///< a wing over the boot

    std::shared_ptr<Material> bodyMaterial;       ///< paint, "_Color"
    std::shared_ptr<Material> wheelMaterial;      ///< rims, "_Color" (or "_DiffuseColor")
    std::shared_ptr<Material> smokeMaterial;      ///< tyre smoke, "_TintColor"
    std::shared_ptr<Material> tailLightMaterial;  ///< tail lights, "_Color"
};

}  // namespace engine
