/*
 * Plays clips by letting SDL's audio thread pull mono float samples from a table of voices that
 * the game thread edits. start() fills a slot and hands out an id, set() and stop() look the slot
 * up by that id, and mix() sums the voices and frees a one-shot when it ends. Both threads share
 * voices_, so the game-side methods hold the device lock, which SDL itself holds around the
 * callback.
 */
#include "engine/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// Holds the device's callback off while the game thread changes the voices.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

AudioMixer::~AudioMixer() {
    // Closing the device ends the callback before voices_ is destroyed; only then may the audio
    // subsystem go.
    if (device_) SDL_CloseAudioDevice(device_);
    if (device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("Sound: no audio (") + SDL_GetError() + "); the game plays silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With no format changes allowed (the last 0), SDL converts for the hardware itself, so mix()
    // can count on mono floats at sampleRate and have needs no check.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::warning(std::string("Sound: no audio device (") + SDL_GetError() + "); the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback does not run until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioMixer::Voice* AudioMixer::find(std::uint32_t id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(std::uint32_t id) const { return const_cast<AudioMixer*>(this)->find(id); }

// A new voice has volume 0, so until set() is called it is silent and counts among the quietest
// when a slot is needed.
std::uint32_t AudioMixer::start(std::shared_ptr<const SynthClip> clip, float offsetSeconds, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    const DeviceLock lock(device_);
    auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; });
    if (slot == voices_.end())  // every voice busy: the quietest makes room
        slot = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) { return a.volume < b.volume; });
    const double length = static_cast<double>(clip->samples.size());
    // Seconds become clip samples: 0.5 s at 22050 Hz is 11025. Past the end a loop wraps round,
    // while a one-shot is parked at length for the next mix() to free.
    double position = std::max(0.0, static_cast<double>(offsetSeconds) * clip->sampleRate);
    if (position >= length) position = loop ? std::fmod(position, length) : length;
    *slot = Voice{std::move(clip), position, 0.0f, 1.0f, loop, false, nextId_++};
    return slot->id;
}

void AudioMixer::set(std::uint32_t id, float volume, float pitch, bool paused) {
    const DeviceLock lock(device_);
    if (Voice* v = find(id)) {
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        v->pitch = std::clamp(pitch, 0.1f, 3.0f);
        v->paused = paused;
    }
}

void AudioMixer::stop(std::uint32_t id) {
    const DeviceLock lock(device_);
    if (Voice* v = find(id)) *v = Voice{};
}

bool AudioMixer::playing(std::uint32_t id) const {
    const DeviceLock lock(device_);
    return find(id) != nullptr;
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.id == 0 || v.paused) continue;
        const std::vector<float>& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        // Clip samples per output sample: at pitch 1.5 a 22050 Hz clip advances 1.5, an 11025 Hz
        // clip 0.75.
        const double step = v.pitch * v.clip->sampleRate / sampleRate;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) {
                    v = Voice{};  // a one-shot clip ended
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            const auto at = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // The neighbour to interpolate towards: after the last sample a loop blends into its
            // first one, a one-shot into silence.
            const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
            out[i] += v.volume * (s[at] + (next - s[at]) * frac);
            v.position += step;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);  // many voices at once: soft limit
}

void AudioMixer::callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace engine
