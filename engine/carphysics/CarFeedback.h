#pragma once
// What the driver hears and feels of the car: the engine sound's pitch follows the speed, the
// tyres squeal while the rear wheels slide, and crashes, bomb blasts and hard landings rumble
// the device (Haptics) and play the crash sound.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarController;

class CarFeedback : public Behaviour {
public:
    static void describe(ClassInfo<CarFeedback>& c);

    Ref<AudioSource> engineSound;  ///< a looping clip, pitched by speed
    Ref<AudioSource> skidSound;    ///< a looping clip, as loud as the rear wheels slide
    Ref<AudioSource> crashSound;   ///< a one-shot clip for hits
    float idlePitch = 0.6f;        ///< engine pitch at a standstill
    float topPitch = 2.0f;         ///< engine pitch at pitchTopSpeed and above
    float pitchTopSpeed = 160.0f;  ///< km/h
    /// Sideways slip (radians) from which the tyres squeal, and at which they are loudest.
    float squealSlip = 0.15f;
    float fullSquealSlip = 0.5f;
    /// A hit changing the car's velocity by this much (m/s) is a crash.
    float crashImpact = 4.0f;
    /// Seconds with every wheel off the ground that make the touch-down a landing.
    float landingAirTime = 0.4f;

    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(GameObject& other) override;

private:
    CarController* car() const;

    glm::vec3 stepStartVelocity_{0.0f};
    float airTime_ = 0.0f;
    float slip_ = 0.0f;
};

}  // namespace engine
