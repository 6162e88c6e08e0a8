#pragma once
// One wheel of a car: its suspension (travel, target position, spring, damper), its tyre and
// its camber. The wheel object sits at the top of the suspension travel; the car controller
// casts the suspension down from it each physics step and records the ground contact here.
// An optional model child is moved along the travel and spun for display.
#include <functional>

#include "engine/carphysics/WheelHit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class CarController;

class CarWheel : public Behaviour {
public:
    static void describe(ClassInfo<CarWheel>& c);

    /// Runs first in every wheel's start (the game reads the stored camber there).
    static inline std::function<void(CarWheel&)> onWheelStart;

    float radius = 0.34f;             ///< m
    float mass = 20.0f;               ///< kg, wheel and tyre; gives the spin inertia
    float camber = 0.0f;              ///< degrees; held by the camber rule every frame
    Ref<GameObject> model;            ///< displayed wheel model (a child), may be empty

    /// The camber rule: a wheel right of the car's centre (local x > 0) tilts by +degrees about
    /// its forward axis, any other by -degrees; the whole local rotation is replaced.
    static void applyCamber(Transform& wheel, float degrees);

    /// Copies the last step's ground contact into hit; false (hit cleared) when airborne.
    bool getGroundHit(WheelHit& hit) const;
    bool isGrounded() const { return grounded_; }
    /// Spin rate, rad/s (positive rolling forwards).
    float angularVelocity() const { return angularVelocity_; }
    float rpm() const;
    /// Suspension travel used now, m: 0 fully extended, suspensionDistance fully compressed.
    float compression() const { return compression_; }
    float steerAngle() const { return steerAngle_; }

    /// Suspension travel, m.
    float suspensionDistance() const { return suspensionDistance_; }
    /// Rest point of the suspension: 0 fully extended, 1 fully compressed.
    float suspensionTarget() const { return suspensionTarget_; }
    /// Spring rate, N/m.
    float springForce() const { return springForce_; }
    /// Damper rate, N per m/s.
    float damperForce() const { return damperForce_; }

    /// Sets the travel; 0 or less (or not a number) becomes 0.05 m.
    void setSuspensionDistance(float metres);
    /// Sets spring, damper and target with their sound fallbacks (no negative rates, target
    /// within 0..1).
    void setSpringForce(float newtonsPerMetre);
    void setDamperForce(float newtonsPerMetrePerSecond);
    void setSuspensionTarget(float target);

    void start() override;
    void update() override;

private:
    friend class CarController;
    /// Clears the contact and the spin (reset, airborne start).
    void clearState();

    float suspensionDistance_ = 0.2f;
    float suspensionTarget_ = 0.5f;
    float springForce_ = 35000.0f;
    float damperForce_ = 3500.0f;
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0.0f;
    float angularVelocity_ = 0.0f;
    float spinAngle_ = 0.0f;  // degrees, for the model
    float steerAngle_ = 0.0f;
};

}  // namespace engine
