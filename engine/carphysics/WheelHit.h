#pragma once
// A wheel's contact with the ground during the last physics step.
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

struct WheelHit {
    glm::vec3 point{0.0f};        ///< contact point, world space
    glm::vec3 normal{0.0f};       ///< ground normal at the contact
    glm::vec3 forwardDir{0.0f};   ///< the tyre's rolling direction along the ground
    glm::vec3 sidewaysDir{0.0f};  ///< the tyre's right along the ground
    float force = 0.0f;           ///< suspension (normal) load, N
    /// Slip ratio along the rolling direction: (wheel surface speed - ground speed) / ground
    /// speed; positive while spinning, negative while locking.
    float forwardSlip = 0.0f;
    /// Slip angle in radians: positive while the contact slides towards the tyre's right.
    float sidewaysSlip = 0.0f;
    GameObject* collider = nullptr;  ///< the object under the wheel
};

}  // namespace engine
