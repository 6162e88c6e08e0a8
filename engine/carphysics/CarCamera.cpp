/*
 * Moves the rig each frame by working out a desired position and a look-at point from the car's
 * pose, then turning the rig to face that point. Chase eases towards the position, while Cinematic
 * takes it directly from an orbit angle. A mode change clears placed_, which makes the next Chase
 * pose jump instead of glide.
 */
#include "engine/carphysics/CarCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarCamera::describe(ClassInfo<CarCamera>& c) {
    c.field("target", &CarCamera::target);
    c.field("mode", &CarCamera::mode);
    c.field("distance", &CarCamera::distance);
    c.field("height", &CarCamera::height);
    c.field("followSharpness", &CarCamera::followSharpness);
    c.field("cinematicRadius", &CarCamera::cinematicRadius);
    c.field("cinematicHeight", &CarCamera::cinematicHeight);
    c.field("cinematicSpeed", &CarCamera::cinematicSpeed);
    c.method("setChaseMode", &CarCamera::setChaseMode);
    c.method("setCinematicMode", &CarCamera::setCinematicMode);
}

void CarCamera::setChaseMode() {
    // Tested before mode is written, so repeating the call leaves a running chase smooth.
    if (mode != CarCameraMode::Chase) placed_ = false;
    mode = CarCameraMode::Chase;
}

void CarCamera::setCinematicMode() {
    if (mode != CarCameraMode::Cinematic) placed_ = false;
    mode = CarCameraMode::Cinematic;
}

CarController* CarCamera::followed() const {
    if (CarController* car = target.get()) return car;
    return CarController::playerCar();
}

void CarCamera::update() {
    CarController* car = followed();
    if (!car) return;
    const Transform& carTransform = car->transform();
    const glm::vec3 carPosition = carTransform.position();
    const float dt = world().deltaTime();
    glm::vec3 desired;
    glm::vec3 lookAt = carPosition + glm::vec3(0.0f, 1.0f, 0.0f);
    if (mode == CarCameraMode::Cinematic) {
        orbitAngle_ = std::fmod(orbitAngle_ + cinematicSpeed * dt, 360.0f);
        const glm::vec3 offset = glm::angleAxis(glm::radians(orbitAngle_), glm::vec3(0, 1, 0)) *
                                 glm::vec3(0.0f, cinematicHeight, cinematicRadius);
        desired = carPosition + offset;
    } else {
        glm::vec3 heading = carTransform.forward();
        heading.y = 0.0f;
        // A car pointing straight up or down has no level heading; world +z stands in rather than
        // dividing by zero.
        heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
        desired = carPosition - heading * distance + glm::vec3(0.0f, height, 0.0f);
        lookAt += heading * 2.0f;
    }
    Transform& rig = transform();
    glm::vec3 position = desired;
    // The exponential makes the catch-up independent of frame rate: at sharpness 6 and 1/60 s it
    // closes 1 - e^-0.1, about 9.5 %, of the gap.
    if (placed_ && mode == CarCameraMode::Chase)
        position = glm::mix(rig.position(), desired, 1.0f - std::exp(-followSharpness * dt));
    rig.setPosition(position);
    const glm::vec3 view = lookAt - position;
    // quatLookAtLH needs a unit direction, so a rig sitting on its look-at point keeps its old
    // rotation.
    if (glm::length(view) > 1e-3f) rig.setRotation(glm::quatLookAtLH(glm::normalize(view), glm::vec3(0, 1, 0)));
    placed_ = true;
}

}  // namespace engine
