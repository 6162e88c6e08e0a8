#pragma once
// The car's nitro boost. While the class-wide IsNitro is set, every physics step pushes the car
// forward with a fixed acceleration until it reaches the speed cap. A pickup tagged "nos" sets
// the flag for 1.4 s; the nitro control sets it to what it passes. Only the player's car is
// active in a level, so the one flag is the player's boost.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class RigidBody;
}

namespace game {

class VehicleNitro : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<VehicleNitro>& c);

    /// How the boost acts; only Acceleration pushes the car.
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float value = 10.0f;        ///< forward acceleration while boosting, m/s² (mass does not matter)
    float maxVelocity = 50.0f;  ///< speed cap of the boost, m/s
    engine::Ref<engine::RigidBody> m_rigidbody;  ///< the car's own body, taken at each activation

    static inline bool IsNitro = false;  ///< the boost is on

    /// Car activation (level start, every respawn): the boost is off.
    void onEnable() override;
    /// A "nos" pickup: the boost is on for 1.4 s.
    void onTriggerEnter(engine::GameObject& other) override;
    /// The boost rule, once per physics step.
    void fixedUpdate() override;
    /// Clears the boost 1.4 s after its pickup, whatever set it since.
    engine::Sequence stopNos();
};

}  // namespace game
