#pragma once
// The driver's controls for one frame, each already scaled to its range.

namespace engine {

struct CarInputs {
    float throttle = 0.0f;   ///< 0..1
    float brake = 0.0f;      ///< 0..1; held at a standstill it drives the car backwards
    float steer = 0.0f;      ///< -1 (full left) .. 1 (full right)
    float handbrake = 0.0f;  ///< 0..1, rear wheels only
    bool nitro = false;      ///< nitrous button held
};

}  // namespace engine
