#pragma once
// An engine service the frame loop drives: physics, value animation, the ad and game-service
// stand-ins. Systems are called in the order they were added.
#include <cstdint>

namespace engine {

class System {
public:
    virtual ~System() = default;
    /// One physics step of dt seconds, after every behaviour's fixedUpdate.
    virtual void fixedStep(float /*dt*/) {}
    /// End of the frame's timed work (after delayed calls and sequences), dt in scaled seconds.
    virtual void frameEnd(float /*dt*/) {}
    /// Just before the world unloads the active scene for another one.
    virtual void beforeSceneChange() {}
    /// Adds what this system holds to the world's state hash.
    virtual void hashState(std::uint64_t& /*hash*/) const {}
};

}  // namespace engine
