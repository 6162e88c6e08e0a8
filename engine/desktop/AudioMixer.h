#pragma once
// A small mixer over SDL's audio callback: a fixed set of voices, each playing one synthesised
// clip at its own volume and pitch (pitch resamples: higher is faster), looping or not. The
// game thread starts, changes and stops voices; the callback mixes them. With no audio device
// (no sound card) open() fails with one log line and every call is a harmless no-op.
#include <array>
#include <cstdint>
#include <memory>

#include <SDL.h>

#include "engine/media/ClipSynth.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int voiceCount = 32;
    static constexpr int sampleRate = 22050;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default output device; false (logged once) when there is none.
    bool open();
    bool isOpen() const { return device_ != 0; }

    /// Starts a clip offsetSeconds in; returns the voice's id (0 when every voice is busy: the
    /// quietest one is taken over, so 0 only without a device).
    std::uint32_t start(std::shared_ptr<const SynthClip> clip, float offsetSeconds, bool loop);
    /// Sets a live voice's loudness (0..1), pitch and pause; unknown ids are ignored.
    void set(std::uint32_t id, float volume, float pitch, bool paused);
    void stop(std::uint32_t id);
    /// Whether the voice is still sounding (a one-shot clip ends by itself).
    bool playing(std::uint32_t id) const;

    /// Mixes frames of mono samples into out (what the callback does; tests call it directly).
    void mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const SynthClip> clip;
        double position = 0.0;  // in samples of the clip
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        std::uint32_t id = 0;  // 0: free
    };
    static void callback(void* self, Uint8* stream, int bytes);
    Voice* find(std::uint32_t id);
    const Voice* find(std::uint32_t id) const;

    SDL_AudioDeviceID device_ = 0;
    std::array<Voice, voiceCount> voices_{};
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
