/*
 * Runs a small clock for the effect: play() starts it at 0, update() advances it by the world's
 * delta time, and stop() halts and rewinds it. Enabling and disabling the component drive the same
 * two methods as scripts do.
 */
#include "engine/media/ParticleSystem.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void ParticleSystem::describe(ClassInfo<ParticleSystem>& c) {
    c.property("duration", &ParticleSystem::duration, &ParticleSystem::setDuration);
    c.field("loop", &ParticleSystem::loop);
    c.field("playOnAwake", &ParticleSystem::playOnAwake);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("startSpeed", &ParticleSystem::startSpeed);
    c.field("startLifetime", &ParticleSystem::startLifetime);
    c.field("emissionRate", &ParticleSystem::emissionRate);
    c.field("shapeRadius", &ParticleSystem::shapeRadius);
    c.field("gravity", &ParticleSystem::gravity);
    c.field("additive", &ParticleSystem::additive);
    c.method("Play", &ParticleSystem::play);
    c.method("Stop", &ParticleSystem::stop);
    c.method("isPlaying", &ParticleSystem::isPlaying);
}

// A NaN fails the comparison and so becomes 0 too.
void ParticleSystem::setDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }

void ParticleSystem::play() {
    if (playing_ || !isActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0.0f;
    startFrame_ = world().frameCount();
}

void ParticleSystem::stop() {
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

// Clears playing_, without which play() would return early on the next enable instead of starting
// from 0.
void ParticleSystem::onDisable() { stop(); }

void ParticleSystem::update() {
    if (!playing_ || world().frameCount() == startFrame_) return;
    time_ += world().deltaTime();
    if (time_ < duration_) return;
    // Wrapping keeps the overshoot: at duration 5, a time of 5.2 becomes 0.2. Zero duration is
    // handled apart because fmod by 0 gives NaN.
    if (!loop) stop();
    else time_ = duration_ > 0.0f ? std::fmod(time_, duration_) : 0.0f;
}

}  // namespace engine
