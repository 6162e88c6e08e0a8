/*
 * Turns the car's pose and a route's checkpoints into one frame of control inputs. Distances and
 * headings are taken on the ground plane, so height plays no part. The driver keeps no state
 * between calls: each one finds the open checkpoint anew, picks a wanted speed from the turn now
 * and the bend to come, and sends one set of inputs.
 */
#include "CityDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace city_test {
namespace {

/// Heading of a ground direction in degrees: 0 along +z, 90 along +x.
float headingOf(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// Brings a difference of headings to the shorter way round: from 175 to -175 is -350, which
// becomes a right turn of 10.
float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

bool RouteDriver::drive(const engine::GameObject& route) {
    const engine::Transform& r = route.transform();
    int open = -1;
    // The first active child in route order is the target.
    for (int i = 0; i < r.childCount() && open < 0; ++i)
        if (r.child(i)->gameObject().activeSelf()) open = i;
    if (open < 0) {
        setControls(0.0f, 1.0f, 0.0f);
        return false;
    }
    const glm::vec3 carPos = flat(car_.transform().position());
    // A parkour gate is passed through its trigger, between its posts.
    const engine::Transform* gate = r.child(open);
    const engine::Transform* trigger = gate->find("Trigger");
    const glm::vec3 target = flat((trigger ? trigger : gate)->position());
    const glm::vec3 toTarget = target - carPos;
    const float distance = glm::length(toTarget);
    const float turnNow = wrapDegrees(headingOf(toTarget) - headingOf(flat(car_.transform().forward())));

    // How sharply the route turns at the target: the bend from this leg to the next one.
    float bendAtTarget = 0.0f;
    // The last checkpoint has no next leg, so its bend stays 0 and the car does not slow for it.
    if (open + 1 < r.childCount()) {
        const glm::vec3 next = flat(r.child(open + 1)->position());
        bendAtTarget = std::fabs(wrapDegrees(headingOf(next - target) - headingOf(toTarget)));
    }
    float wanted = cruiseKmh;
    if ((bendAtTarget > 45.0f && distance < brakingDistance) || std::fabs(turnNow) > 30.0f) wanted = cornerKmh;

    const float speed = car_.speed();
    // This comes before the speed control and returns, because that would brake the car down to
    // the cornering speed.
    if (driftCorners && std::fabs(turnNow) > driftTurnDegrees && speed > driftKmh) {
        setControls(0.6f, 0.0f, turnNow > 0.0f ? 1.0f : -1.0f, 1.0f);
        return true;
    }
    // At 44 with 45 wanted the formula gives 0.1, which is raised to 0.3 so that the car still
    // pulls.
    const float throttle = speed < wanted ? std::clamp((wanted - speed) / 10.0f, 0.3f, 1.0f) : 0.0f;
    // Up to 4 km/h too fast the car just rolls, which keeps it from switching between throttle and
    // brake.
    const float brake = speed > wanted + 4.0f ? 1.0f : 0.0f;
    setControls(throttle, brake, std::clamp(turnNow / 25.0f, -1.0f, 1.0f));
    return true;
}

void RouteDriver::setControls(float throttle, float brake, float steer, float handbrake) {
    engine::CarInputs in;
    in.handbrake = handbrake;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    car_.setInputs(in);
}

}  // namespace city_test
