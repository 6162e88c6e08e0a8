#pragma once
// The requests a value animation takes: a count-up of a number and a rotate-by of an object.
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/tween/Ease.h"

namespace engine {

/// The duration and easing of a count-up unless it says otherwise: about a second, smoothly
/// slowing down towards the end.
inline constexpr float defaultTweenSeconds = 1.0f;
inline constexpr EaseType defaultEase = EaseType::OutCubic;

/// Counts a number from `from` to `to`, calling the method named onUpdate (one float argument)
/// with every intermediate value, `to` exactly on the last update, and then the method named
/// onComplete (no argument) once. Both are looked up by name on the components of the target
/// object; either may be empty.
struct CountUp {
    float from = 0.0f;
    float to = 0.0f;
    std::string onUpdate;
    std::string onComplete;
    float duration = defaultTweenSeconds;  // seconds of game time; 0 ends in the first step
    EaseType ease = defaultEase;

    /// False with a reason when a value is not a finite number or the duration is negative.
    bool validate(std::string& error) const;
};

/// Turns an object about its own axes by whole turns (z = 1: 360 degrees about its z axis).
struct RotateBy {
    glm::vec3 turns{0.0f};
    float time = defaultTweenSeconds;  // seconds of game time for one run
    float delay = 0.0f;                // seconds of game time before the first run
    EaseType ease = defaultEase;
    LoopType loop = LoopType::None;

    /// False with a reason when a value is not a finite number, time or delay is negative, or
    /// a looping rotation has no time to loop over.
    bool validate(std::string& error) const;

    /// Reads the named arguments {"x", "y", "z" (turns), "time", "delay" (seconds), "easeType"
    /// (number or name), "loopType" (number or name)}; any left out keeps its default. False
    /// with a reason naming the argument on an unknown name or a value of the wrong kind.
    static bool fromJson(const nlohmann::json& args, RotateBy& out, std::string& error);
};

}  // namespace engine
