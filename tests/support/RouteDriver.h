#pragma once
// A test driver that drives the car with the car's own controls, as a player would. It drives
// either a city route (each frame it steers toward the route's open checkpoint, holds a
// cruising speed on the straights and slows down before a checkpoint where the route turns; as
// a drifter it takes the turns sideways) or a driving line (a polyline with a speed for each
// leg, followed closely enough for narrow planks, full throttle through the air).
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class CarController;
class GameObject;
}  // namespace engine

namespace test_support {

/// A point of a driving line on the ground (y ignored), the speed to hold towards it and
/// whether the nitro is wanted on the way.
struct LinePoint {
    glm::vec3 position;
    float kmh;
    bool nitro = false;
};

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
    /// Drive through the engine's driving axes (as keys and pads do, so a recording sees it)
    /// instead of setting the car's inputs directly.
    bool throughAxes = false;

    /// Sets this frame's controls toward the open checkpoint of route; false (controls
    /// released) when none of its checkpoints is open.
    bool drive(const engine::GameObject& route);

    /// Sets this frame's controls to follow line from the car's start; false (braking) once the
    /// car has passed its last point.
    bool follow(const std::vector<LinePoint>& line);
    /// The leg of the line being driven: the index of the point driven towards.
    int legIndex() const { return leg_; }

private:
    /// Throttle and brake that bring the car to wanted km/h.
    void holdSpeed(float wanted, float steer, float handbrake = 0.0f);
    void setControls(float throttle, float brake, float steer, float handbrake = 0.0f);

    engine::CarController& car_;
    int leg_ = 0;
};

}  // namespace test_support
