#pragma once
// Sits on a target object and keeps an on-screen arrow pointing at it while the target is off
// screen or behind the camera: the arrow is pinned to a border 120 pixels inside a 2560 x 1440
// screen, where the line from the screen centre to the target crosses it, and turned toward
// the target. Well inside the view the arrow is hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace game {

class Indicator : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<Indicator>& c);

    /// The arrow on the screen-space layer; points up unturned; positioned in screen pixels.
    engine::Ref<engine::GameObject> arrow;
    /// The scene's main camera, taken at start-up.
    engine::Ref<engine::Camera> mainCamera;
    /// One unit in front of and behind the camera, refreshed every frame.
    glm::vec3 frontVectorCamera{0.0f};
    glm::vec3 backVectorCamera{0.0f};

    void start() override;
    void update() override;

    /// Places, turns, shows or hides the arrow for the target's place on screen.
    void IndicateObject();
    /// Maps value from one range onto another, without clamping.
    static float RemapValueRange(float value, float rangeFromMin, float rangeFromMax, float rangeToMin, float rangeToMax);
};

}  // namespace game
