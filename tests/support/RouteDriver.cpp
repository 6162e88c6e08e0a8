#include "tests/support/RouteDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/carphysics/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"

namespace test_support {
namespace {

/// Heading of a ground direction in degrees: 0 along +z, 90 along +x.
float headingOf(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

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
    if (open + 1 < r.childCount()) {
        const glm::vec3 next = flat(r.child(open + 1)->position());
        bendAtTarget = std::fabs(wrapDegrees(headingOf(next - target) - headingOf(toTarget)));
    }
    float wanted = cruiseKmh;
    if ((bendAtTarget > 45.0f && distance < brakingDistance) || std::fabs(turnNow) > 30.0f) wanted = cornerKmh;

    if (driftCorners && std::fabs(turnNow) > driftTurnDegrees && car_.speed() > driftKmh) {
        setControls(0.6f, 0.0f, turnNow > 0.0f ? 1.0f : -1.0f, 1.0f);
        return true;
    }
    holdSpeed(wanted, std::clamp(turnNow / 25.0f, -1.0f, 1.0f));
    return true;
}

bool RouteDriver::follow(const std::vector<LinePoint>& line) {
    const glm::vec3 carPos = flat(car_.transform().position());
    // The leg ends when the car is level with its end point (past the line across it).
    while (leg_ < static_cast<int>(line.size())) {
        const glm::vec3 from = leg_ > 0 ? flat(line[leg_ - 1].position) : glm::vec3(0.0f);
        const glm::vec3 to = flat(line[leg_].position);
        if (glm::dot(carPos - to, to - from) < 0.0f) break;
        ++leg_;
    }
    if (leg_ >= static_cast<int>(line.size())) {
        setControls(0.0f, 1.0f, 0.0f);
        return false;
    }
    const glm::vec3 from = leg_ > 0 ? flat(line[leg_ - 1].position) : glm::vec3(0.0f);
    const glm::vec3 to = flat(line[leg_].position);
    const glm::vec3 along = glm::normalize(to - from);
    // Steers by the heading error plus the angle that brings the car back onto the line over a
    // few car lengths (a Stanley controller), so the car holds a plank's middle.
    const glm::vec3 rightOfLine{along.z, 0.0f, -along.x};
    const float offLine = glm::dot(carPos - from, rightOfLine);
    const float speed = std::max(car_.speed() / 3.6f, 3.0f);
    const float headingError = wrapDegrees(headingOf(along) - headingOf(flat(car_.transform().forward())));
    const float correction = glm::degrees(std::atan(1.5f * -offLine / speed));
    const float steerDegrees = headingError + correction;
    holdSpeed(line[leg_].kmh, std::clamp(steerDegrees / 20.0f, -1.0f, 1.0f));
    return true;
}

void RouteDriver::holdSpeed(float wanted, float steer, float handbrake) {
    const float speed = car_.speed();
    const float throttle = speed < wanted ? std::clamp((wanted - speed) / 10.0f, 0.3f, 1.0f) : 0.0f;
    const float brake = speed > wanted + 4.0f ? 1.0f : 0.0f;
    setControls(throttle, brake, steer, handbrake);
}

void RouteDriver::setControls(float throttle, float brake, float steer, float handbrake) {
    if (throughAxes) {
        engine::Input::setAxis(engine::DriveAxis::Throttle, throttle);
        engine::Input::setAxis(engine::DriveAxis::Brake, brake);
        engine::Input::setAxis(engine::DriveAxis::Steer, steer);
        engine::Input::setAxis(engine::DriveAxis::Handbrake, handbrake);
        return;
    }
    engine::CarInputs in;
    in.handbrake = handbrake;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    car_.setInputs(in);
}

}  // namespace test_support
