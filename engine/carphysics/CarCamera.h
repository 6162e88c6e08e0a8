#pragma once
// The vehicle camera rig: moves its own object's transform after the car each frame. Chase
// keeps it behind and above the car, looking ahead of it; Cinematic circles the car slowly at
// a distance. A camera component on the same object renders whatever this pose shows.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarController;

enum class CarCameraMode { Chase = 0, Cinematic = 1 };

class CarCamera : public Behaviour {
public:
    static void describe(ClassInfo<CarCamera>& c);

    Ref<CarController> target;         ///< the car followed; empty: the player car
    CarCameraMode mode = CarCameraMode::Chase;
    float distance = 6.5f;             ///< chase: metres behind the car
    float height = 2.2f;               ///< chase: metres above the car
    float followSharpness = 6.0f;      ///< chase: 1/s, how quickly the rig catches up
    float cinematicRadius = 9.0f;      ///< cinematic: metres from the car
    float cinematicHeight = 3.5f;      ///< cinematic: metres above the car
    float cinematicSpeed = 20.0f;      ///< cinematic: degrees per second around the car

    void setChaseMode();
    void setCinematicMode();
    /// The car followed now (target, else the player car), or nullptr.
    CarController* followed() const;

    void update() override;

private:
    bool placed_ = false;  // false until the first pose: the first frame snaps into place
    float orbitAngle_ = 0.0f;
};

}  // namespace engine
