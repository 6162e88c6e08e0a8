/*
 * Keeps one wheel's suspension settings and motion state, and poses the wheel for display. The car
 * controller, a friend, records contact in the private fields; update then turns compression, spin
 * and steer angle into the model's position and rotation. The setters replace unusable numbers
 * before they are stored.
 */
#include "engine/carphysics/CarWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarWheel::describe(ClassInfo<CarWheel>& c) {
    c.field("radius", &CarWheel::radius);
    c.field("mass", &CarWheel::mass);
    // Bound through the setters, so values arriving by reflection pass the same checks as those
    // set in code.
    c.property("suspensionDistance", &CarWheel::suspensionDistance, &CarWheel::setSuspensionDistance);
    c.property("suspensionTarget", &CarWheel::suspensionTarget, &CarWheel::setSuspensionTarget);
    c.property("springForce", &CarWheel::springForce, &CarWheel::setSpringForce);
    c.property("damperForce", &CarWheel::damperForce, &CarWheel::setDamperForce);
    c.field("camber", &CarWheel::camber);
    c.field("model", &CarWheel::model);
    c.method("isGrounded", &CarWheel::isGrounded);
    c.method("rpm", &CarWheel::rpm);
    c.method("compression", &CarWheel::compression);
}

void CarWheel::applyCamber(Transform& wheel, float degrees) {
    // A wheel at exactly x = 0 counts as left. With degrees = -3 a right wheel tilts by -3 and a
    // left one by +3.
    const float tilt = wheel.localPosition().x > 0.0f ? degrees : -degrees;
    wheel.setLocalRotation(Transform::quatFromEuler(glm::vec3(0.0f, 0.0f, tilt)));
}

bool CarWheel::getGroundHit(WheelHit& hit) const {
    // Overwritten even when airborne, so a caller reusing hit cannot read an old contact.
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

// 10 rad/s is 10 * 60 / 6.283, about 95.5 rpm.
float CarWheel::rpm() const { return angularVelocity_ * 60.0f / (2.0f * std::numbers::pi_v<float>); }

void CarWheel::setSuspensionDistance(float metres) {
    suspensionDistance_ = (std::isfinite(metres) && metres > 0.0f) ? metres : 0.05f;
}

void CarWheel::setSpringForce(float v) { springForce_ = std::isfinite(v) && v > 0.0f ? v : 0.0f; }
void CarWheel::setDamperForce(float v) { damperForce_ = std::isfinite(v) && v > 0.0f ? v : 0.0f; }
void CarWheel::setSuspensionTarget(float target) {
    // Tested before the clamp, which would let NaN through; infinity also becomes 0.5, not 1.
    suspensionTarget_ = std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 0.5f;
}

void CarWheel::start() {
    if (onWheelStart) onWheelStart(*this);
}

void CarWheel::update() {
    const Transform* parent = transform().parent();
    CarController* car = nullptr;
    // Climbs from the parent to the nearest CarController above; one on the wheel's own object is
    // not considered.
    for (; parent && !car; parent = parent->parent()) car = parent->gameObject().getComponent<CarController>();
    // Without an active car above it, the wheel keeps whatever rotation it has.
    if (!car || !car->isActiveAndEnabled()) return;
    applyCamber(transform(), camber);
    if (GameObject* m = model.get()) {
        // Travel 0.2 with compression 0.05 puts the model 0.15 below the wheel object; airborne,
        // it hangs at full travel.
        const float length = grounded_ ? suspensionDistance_ - compression_ : suspensionDistance_;
        // The wrap keeps the angle small, as a float that grew without limit would lose the
        // precision for small turns.
        spinAngle_ = std::fmod(spinAngle_ + glm::degrees(angularVelocity_) * world().deltaTime(), 360.0f);
        m->transform().setLocalPosition(glm::vec3(0.0f, -length, 0.0f));
        m->transform().setLocalRotation(Transform::quatFromEuler(glm::vec3(spinAngle_, steerAngle_, 0.0f)));
    }
}

// spinAngle_ is kept, so the displayed model does not jump to another rolling angle. Suspension
// settings and camber stay too.
void CarWheel::clearState() {
    grounded_ = false;
    hit_ = WheelHit{};
    compression_ = 0.0f;
    angularVelocity_ = 0.0f;
    steerAngle_ = 0.0f;
}

}  // namespace engine
