#pragma once
// A sound player on an object. There is no mixer in a headless run: a source tracks where it
// is in its clip, so a one-shot clip stops by itself after clipLength seconds and a looping
// clip plays until stopped. Audio runs on the real frame time, not the scaled game time: a
// game paused with time scale 0 still hears its music; AudioListener::setPaused holds audio.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    static void describe(ClassInfo<AudioSource>& c);
    ~AudioSource() override;

    std::string clip;          // name of the sound asset
    bool mute = false;         // a muted source plays on silently
    bool loop = false;         // a looping clip starts over at its end until stopped
    bool playOnAwake = true;   // starts playing each time the source is enabled

    /// Own volume in 0..1.
    float volume() const { return volume_; }
    /// Sets the own volume, clamped to 0..1 (not a number reads as 0).
    void setVolume(float volume);
    /// Playback speed and pitch together, 0.1 .. 3 (1: as recorded); the car's engine sound
    /// follows its speed with it.
    float pitch() const { return pitch_; }
    /// Sets the pitch, clamped to 0.1 .. 3 (not a number reads as 1).
    void setPitch(float pitch);
    /// Length of the clip in seconds (default 1); a headless run has no sound file to ask.
    float clipLength() const { return clipLength_; }
    /// Sets the clip length in seconds; negative or not-a-number lengths read as 0.
    void setClipLength(float seconds);

    /// Starts the clip from its beginning (again, when it is already playing). A source that
    /// is not active and enabled cannot play: the call is logged and does nothing.
    void play();
    /// Stops the clip and rewinds it.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Playback position in seconds from the start of the clip.
    float time() const { return position_; }
    /// The loudness the player hears in 0..1: 0 when muted, else volume x master volume.
    float effectiveVolume() const;
    /// Counts the starts of the clip, so a sound back end can tell a restart from a clip that
    /// plays on.
    std::uint32_t playCount() const { return playCount_; }

    /// The sources that are active and enabled now, for the sound back end.
    static const std::vector<AudioSource*>& enabledSources() { return enabled_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    static inline std::vector<AudioSource*> enabled_;

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    std::uint32_t playCount_ = 0;
    float clipLength_ = 1.0f;
    float position_ = 0.0f;
    bool playing_ = false;
    std::uint64_t startFrame_ = 0;  // the frame play() was called in does not advance the clip
};

}  // namespace engine
