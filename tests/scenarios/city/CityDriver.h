#pragma once
// A test driver that drives the car through a route with the car's own controls: each frame it
// steers toward the route's open checkpoint, holds a cruising speed on the straights and slows
// down before a checkpoint where the route turns.
#include <glm/vec3.hpp>

namespace engine {
class CarController;
class GameObject;
}  // namespace engine

namespace city_test {

class RouteDriver {
public:
    explicit RouteDriver(engine::CarController& car) : car_(car) {}

    float cruiseKmh = 45.0f;
    float cornerKmh = 22.0f;
    /// Metres before a turning checkpoint at which the car slows to cornerKmh.
    float brakingDistance = 32.0f;

    /// Sets this frame's controls toward the open checkpoint of route; false (controls
    /// released) when none of its checkpoints is open.
    bool drive(const engine::GameObject& route);

private:
    void setControls(float throttle, float brake, float steer);

    engine::CarController& car_;
};

}  // namespace city_test
