/*
 * Binds the two static audio settings to reflection as plain fields, while setVolume tidies its
 * input before storing it.
 */
#include "engine/media/AudioListener.h"

#include "engine/reflect/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioListener::describe(ClassInfo<AudioListener>& c) {
    c.staticField("volume", &AudioListener::volume_);
    c.staticField("pause", &AudioListener::paused_);
}

// The NaN test comes first because std::clamp would hand a NaN straight back.
void AudioListener::setVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace engine
