#pragma once
// A test driver that drives the car through a route with the car's own controls: each frame it
// steers toward the route's open checkpoint, holds a cruising speed on the straights and slows
// down before a checkpoint where the route turns. As a drifter it takes the turns sideways.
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
    /// Drifting: in a turn sharper than driftTurnDegrees above driftKmh the car goes round on
    /// the handbrake at full lock with some throttle, and straightens once it points the way.
    bool driftCorners = false;
    float driftTurnDegrees = 25.0f;
    float driftKmh = 20.0f;

    /// Sets this frame's controls toward the open checkpoint of route; false (controls
    /// released) when none of its checkpoints is open.
    bool drive(const engine::GameObject& route);

private:
    void setControls(float throttle, float brake, float steer, float handbrake = 0.0f);

    engine::CarController& car_;
};

}  // namespace city_test
