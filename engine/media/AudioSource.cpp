/*
 * Tracks playback as a clock rather than as sound: play() puts the position at 0, update() moves
 * it on by unscaled frame time, and the clip's end either stops the source or wraps it round.
 * Enabling and disabling keep the static enabled_ list in step and drive play() and stop().
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioListener.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void AudioSource::describe(ClassInfo<AudioSource>& c) {
    c.field("clip", &AudioSource::clip);
    c.property("volume", &AudioSource::volume, &AudioSource::setVolume);
    c.field("mute", &AudioSource::mute);
    c.field("loop", &AudioSource::loop);
    c.field("playOnAwake", &AudioSource::playOnAwake);
    c.property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    c.property("clipLength", &AudioSource::clipLength, &AudioSource::setClipLength);
    c.method("Play", &AudioSource::play);
    c.method("Stop", &AudioSource::stop);
    c.method("isPlaying", &AudioSource::isPlaying);
}

AudioSource::~AudioSource() { std::erase(enabled_, this); }  // a scene unload skips onDisable

void AudioSource::setVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.1f, 3.0f); }

// NaN fails this comparison too, so it takes the 0 branch without a test of its own.
void AudioSource::setClipLength(float seconds) { clipLength_ = seconds > 0.0f ? seconds : 0.0f; }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on '" + gameObject().name() + "': cannot play a disabled audio source");
        return;
    }
    playing_ = true;
    ++playCount_;
    position_ = 0.0f;
    startFrame_ = world().frameCount();
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0.0f;
}

float AudioSource::effectiveVolume() const { return mute ? 0.0f : volume_ * AudioListener::volume(); }

void AudioSource::onEnable() {
    enabled_.push_back(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    std::erase(enabled_, this);
    // Disabling loses the place in the clip: after enabling again, the source starts from 0 or,
    // without playOnAwake, stays silent.
    stop();
}

void AudioSource::update() {
    // Skipping the start frame keeps the position at 0 for that whole frame, whether play() ran
    // before or after this update.
    if (!playing_ || AudioListener::paused() || world().frameCount() == startFrame_) return;
    position_ += world().unscaledDeltaTime();
    if (position_ < clipLength_) return;
    // A loop keeps its overshoot: 2.1 s into a 2 s clip becomes 0.1 s. Zero length is handled
    // apart because fmod by 0 gives NaN.
    if (!loop) stop();
    else position_ = clipLength_ > 0.0f ? std::fmod(position_, clipLength_) : 0.0f;
}

}  // namespace engine
