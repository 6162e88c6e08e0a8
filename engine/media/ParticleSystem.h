#pragma once
// A particle effect. Headless, it keeps its playing state and its place in the effect: a
// looping system plays until stopped, another stops by itself after duration seconds of game
// time (frozen at time scale 0, as particles are). In the window its particles are drawn as
// camera-facing sprites from the fields below, a pure function of time(): no state to keep.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class ParticleSystem final : public Behaviour {
public:
    static void describe(ClassInfo<ParticleSystem>& c);

    bool loop = true;         // starts over at the end of its duration until stopped
    bool playOnAwake = true;  // starts playing each time the system is enabled

    // How the window draws it.
    Color startColor{1.0f, 1.0f, 1.0f, 0.8f};
    float startSize = 1.0f;       ///< metres across at birth; doubles over a particle's life
    float startSpeed = 3.0f;      ///< metres per second, outwards and up
    float startLifetime = 1.0f;   ///< seconds
    float emissionRate = 20.0f;   ///< particles per second
    float shapeRadius = 0.5f;     ///< metres: particles start this far around the object
    float gravity = -1.0f;        ///< metres per second squared downwards (negative: rising)
    bool additive = false;        ///< glowing (fire, sparks) rather than covering (smoke)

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
