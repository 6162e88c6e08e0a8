#pragma once
// A particle effect. Headless, it keeps its playing state and its place in the effect: a
// looping system plays until stopped, another stops by itself after duration seconds of game
// time (frozen at time scale 0, as particles are).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

class ParticleSystem final : public Behaviour {
public:
    static void describe(ClassInfo<ParticleSystem>& c);

    bool loop = true;         // starts over at the end of its duration until stopped
    bool playOnAwake = true;  // starts playing each time the system is enabled

    /// Length of one run of the effect in seconds (default 5).
    float duration() const { return duration_; }
    /// Sets the duration; negative or not-a-number values read as 0.
    void setDuration(float seconds);

    /// Starts the effect; a system already playing goes on undisturbed, one that is not
    /// active and enabled does not start.
    void play();
    /// Stops the effect and rewinds it.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds since the current run started.
    float time() const { return time_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float duration_ = 5.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    std::uint64_t startFrame_ = 0;  // the frame play() was called in does not advance the effect
};

}  // namespace engine
