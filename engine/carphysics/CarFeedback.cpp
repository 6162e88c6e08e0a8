/*
 * Turns the car's motion into engine and skid sound and phone vibration. The physics step records
 * the body's velocity, the largest sideways slip and the time spent airborne. The frame update
 * turns speed and that slip into pitch and volume, while a collision measures its strength against
 * the recorded velocity.
 */
#include "engine/carphysics/CarFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/application/Haptics.h"
#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarFeedback::describe(ClassInfo<CarFeedback>& c) {
    c.field("engineSound", &CarFeedback::engineSound);
    c.field("skidSound", &CarFeedback::skidSound);
    c.field("crashSound", &CarFeedback::crashSound);
    c.field("idlePitch", &CarFeedback::idlePitch);
    c.field("topPitch", &CarFeedback::topPitch);
    c.field("pitchTopSpeed", &CarFeedback::pitchTopSpeed);
    c.field("squealSlip", &CarFeedback::squealSlip);
    c.field("fullSquealSlip", &CarFeedback::fullSquealSlip);
    c.field("crashImpact", &CarFeedback::crashImpact);
    c.field("landingAirTime", &CarFeedback::landingAirTime);
}

CarController* CarFeedback::car() const { return gameObject().getComponent<CarController>(); }

void CarFeedback::fixedUpdate() {
    CarController* c = car();
    if (!c) return;
    if (RigidBody* rb = c->body()) stepStartVelocity_ = rb->velocity();  // before this step's solve
    bool anyGrounded = false;
    float slip = 0.0f;
    for (CarWheel* w : c->wheels()) {
        if (!w || !w->isGrounded()) continue;
        anyGrounded = true;
        WheelHit hit;
        // Only wheels at or behind local z 0 count; slip stays 0 when none of them touches the
        // ground, which mutes the skid in the air.
        if (w->getGroundHit(hit) && w->transform().localPosition().z <= 0.0f) slip = std::max(slip, std::abs(hit.sidewaysSlip));
    }
    slip_ = slip;
    if (!anyGrounded) {
        airTime_ += world().fixedDeltaTime();
    } else {
        // Resetting the time below makes a landing buzz once if landingAirTime is above 0. One
        // second aloft gives strength 0.6.
        if (airTime_ >= landingAirTime) Haptics::vibrate(std::min(1.0f, 0.3f + airTime_ * 0.3f), 0.25f);
        airTime_ = 0.0f;
    }
}

void CarFeedback::update() {
    CarController* c = car();
    if (!c) return;
    if (AudioSource* e = engineSound.get()) {
        // Both speeds are in km/h; a pitchTopSpeed of 0 or less holds the idle pitch instead of
        // dividing by it.
        const float t = pitchTopSpeed > 0.0f ? std::min(1.0f, std::abs(c->speed()) / pitchTopSpeed) : 0.0f;
        e->setPitch(idlePitch + (topPitch - idlePitch) * t);
    }
    if (AudioSource* s = skidSound.get()) {
        // The floor avoids dividing by zero when both thresholds match. With thresholds 0.2 and
        // 0.6, a slip of 0.3 gives volume 0.25.
        const float span = std::max(1e-3f, fullSquealSlip - squealSlip);
        const float loud = std::clamp((slip_ - squealSlip) / span, 0.0f, 1.0f);
        s->setVolume(loud);
        if (loud > 0.0f && !s->isPlaying() && s->isActiveAndEnabled()) s->play();
    }
}

void CarFeedback::onCollisionEnter(GameObject& other) {
    CarController* c = car();
    RigidBody* rb = c ? c->body() : nullptr;
    if (!rb) return;
    // Velocity change since the last physics step began, in m/s, so a glancing hit at high speed
    // can still count as light.
    const float impact = glm::length(stepStartVelocity_ - rb->velocity());
    const bool bomb = other.tag() == "bomb";
    if (!bomb && impact < crashImpact) return;
    // A bomb skips the threshold and buzzes at full strength; otherwise a 10 m/s change gives 0.5.
    Haptics::vibrate(bomb ? 1.0f : std::min(1.0f, impact / 20.0f), bomb ? 0.6f : 0.3f);
    if (AudioSource* s = crashSound.get(); s && s->isActiveAndEnabled()) s->play();
}

}  // namespace engine
