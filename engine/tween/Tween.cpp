/*
 * Forwards static calls to the TweenSystem registered for the target's world, so callers need no
 * system pointer. Starting an animation without such a system logs an error and returns false,
 * while stopping without one silently does nothing.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

TweenSystem* systemFor(GameObject& target) {
    TweenSystem* system = TweenSystem::of(target.world());
    if (!system) Log::error("value animation on '" + target.name() + "': the world has no value animation system");
    return system;
}

}  // namespace

bool Tween::countUp(GameObject& target, const CountUp& args) {
    TweenSystem* system = systemFor(target);
    return system && system->countUp(target, args);
}

bool Tween::rotateBy(GameObject& target, const RotateBy& args) {
    TweenSystem* system = systemFor(target);
    return system && system->rotateBy(target, args);
}

bool Tween::rotateBy(GameObject& target, const nlohmann::json& args) {
    RotateBy request;
    std::string error;
    // The request is used only after a successful parse. fromJson has validated it by then, and
    // the system validates it again when it starts the animation.
    if (!RotateBy::fromJson(args, request, error)) {
        Log::error("value animation on '" + target.name() + "': " + error);
        return false;
    }
    return rotateBy(target, request);
}

void Tween::stop(GameObject& target) {
    if (TweenSystem* system = TweenSystem::of(target.world())) system->stop(target);
}

}  // namespace engine
