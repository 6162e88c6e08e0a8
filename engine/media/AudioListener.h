#pragma once
// The ears of the scene and the global audio settings: the master volume every source is
// scaled by, and the global pause that holds every source where it is.
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class AudioListener final : public Component {
public:
    static void describe(ClassInfo<AudioListener>& c);

    /// Master volume in 0..1 (1 = full), applied on top of each source's own volume.
    static float volume() { return volume_; }
    /// Sets the master volume, clamped to 0..1 (a value that is not a number reads as 0).
    static void setVolume(float volume);
    /// While paused, playing sources keep their place: they neither advance nor end.
    static bool paused() { return paused_; }
    static void setPaused(bool paused) { paused_ = paused; }

private:
    static inline float volume_ = 1.0f;
    static inline bool paused_ = false;
};

}  // namespace engine
