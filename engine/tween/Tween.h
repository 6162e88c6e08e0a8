#pragma once
// Value animations for game code: starts them on the value animation system of the target's
// world (see TweenSystem for how they run).
//
//   Tween::countUp(gameObject(), {0.0f, reward, "chengeText", "UpdateTotalCash"});
//   Tween::rotateBy(gameObject(), Json{{"z", 1}, {"time", 6}, {"easeType", 2}, {"loopType", "pingPong"}});
#include <nlohmann/json.hpp>

#include "engine/tween/TweenArgs.h"

namespace engine {

class GameObject;

class Tween {
public:
    /// Counts a number up (or down) on the target; false, logged, when its world has no value
    /// animation system or the request is invalid.
    static bool countUp(GameObject& target, const CountUp& args);
    /// Rotates the target by whole turns; false, logged, as countUp.
    static bool rotateBy(GameObject& target, const RotateBy& args);
    /// Rotates the target by named arguments (see RotateBy::fromJson); a bad argument is
    /// logged with its name and nothing starts.
    static bool rotateBy(GameObject& target, const nlohmann::json& args);
    /// Ends every value animation of the target without further calls.
    static void stop(GameObject& target);
};

}  // namespace engine
