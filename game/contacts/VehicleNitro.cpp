/*
 * Pushes the car forward while the shared IsNitro flag is set. Entering a "nos" trigger raises the
 * flag and starts stopNos, which lowers it after a wait; fixedUpdate reads it each physics step,
 * and onEnable clears it and looks up the body to push.
 */
#include "game/contacts/VehicleNitro.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void VehicleNitro::describe(engine::ClassInfo<VehicleNitro>& c) {
    c.field("mode", &VehicleNitro::mode);
    c.field("value", &VehicleNitro::value);
    c.field("maxVelocity", &VehicleNitro::maxVelocity);
    c.field("m_rigidbody", &VehicleNitro::m_rigidbody);
    c.staticField("IsNitro", &VehicleNitro::IsNitro);
}

namespace {
constexpr float pickupSeconds = 1.4f;
}

void VehicleNitro::onEnable() {
    IsNitro = false;
    m_rigidbody = gameObject().getComponent<engine::RigidBody>();
}

void VehicleNitro::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("nos")) return;
    IsNitro = true;
    startSequence(stopNos());
}

engine::Sequence VehicleNitro::stopNos() {
    co_await engine::seconds(pickupSeconds);
    IsNitro = false;
}

void VehicleNitro::fixedUpdate() {
    if (mode != Mode::Acceleration || !IsNitro) return;
    engine::RigidBody* body = m_rigidbody.get();
    // The length covers the whole velocity, so falling or sliding counts towards the cap as
    // forward motion does.
    if (!body || glm::length(body->velocity()) >= maxVelocity) return;
    engine::Log::info("NOSS");
    body->addRelativeForce(glm::vec3(0.0f, 0.0f, value), engine::ForceMode::Acceleration);
}

}  // namespace game
