/*
 * Turns a clip name into mono samples by arithmetic alone. synthesiseClip lower-cases the name,
 * picks one generator by substring and clamps what comes back. Each generator gets a silent buffer
 * from clipOf, then either computes every sample through fill or layers decaying notes with
 * addBell. Noise restarts from a fixed seed in each generator that uses it, so the same name and
 * rate give the same clip.
 */
#include "engine/media/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {
namespace {

constexpr float twoPi = 6.2831853f;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Equal temperament: 0 gives 440 Hz, 12 gives 880 Hz and -12 gives 220 Hz.
float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

/// A small deterministic noise source, so every run makes the same clips.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    // A xorshift step. The state must never be 0, since it would stay 0; a non-zero seed cannot
    // reach it. The result is scaled to about -1..1.
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

SynthClip clipOf(int rate, float seconds, bool loops) {
    SynthClip c;
    c.sampleRate = rate;
    c.loops = loops;
    c.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0f);
    return c;
}

/// Sets every sample from its time in seconds.
template <class Fn>
void fill(SynthClip& c, Fn&& sampleAt) {
    // Samples are computed once each and in time order; generators that carry noise or filter
    // state from call to call rely on this.
    for (std::size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = sampleAt(static_cast<float>(i) / c.sampleRate);
}

/// A bell-like note added at a time: a sine with one overtone, decaying.
void addBell(SynthClip& c, float at, float hz, float length, float loudness) {
    const auto first = static_cast<std::size_t>(at * c.sampleRate);
    const auto count = static_cast<std::size_t>(length * c.sampleRate);
    // Adds to what is there, so notes may overlap, and a note that runs past the end of the clip
    // is cut off.
    for (std::size_t i = 0; i < count && first + i < c.samples.size(); ++i) {
        const float t = static_cast<float>(i) / c.sampleRate;
        // The decay reaches e^-5, under 1 % of the loudness, at the end of the note. The other
        // factor ramps up over 2.5 ms, so the note does not start with a click.
        const float envelope = std::exp(-t * 5.0f / length) * std::min(1.0f, t * 400.0f);
        c.samples[first + i] += loudness * envelope * (std::sin(twoPi * hz * t) + 0.3f * std::sin(twoPi * 2.0f * hz * t));
    }
}

SynthClip engineDrone(int rate) {
    SynthClip c = clipOf(rate, 1.0f, true);  // 55 Hz: whole cycles in a second, so it loops clean
    Noise noise;
    fill(c, [&](float t) {
        float v = 0.0f;
        // Six harmonics of 55 Hz, each weaker by its number, approach the buzz of a sawtooth.
        for (int h = 1; h <= 6; ++h) v += std::sin(twoPi * 55.0f * h * t) / static_cast<float>(h);
        const float firing = 0.6f + 0.4f * std::sin(twoPi * 27.5f * t);  // the cylinders' beat
        return 0.35f * v * firing + 0.04f * noise.next();
    });
    return c;
}

SynthClip tyreSqueal(int rate) {
    SynthClip c = clipOf(rate, 1.0f, true);
    Noise noise;
    float wobble = 0.0f;
    fill(c, [&](float t) {
        // Heavily smoothed noise, used below to shift the phase of the main tone so that its pitch
        // wavers.
        wobble = 0.999f * wobble + 0.001f * noise.next();
        const float v = std::sin(twoPi * 1900.0f * t + 40.0f * wobble) + 0.5f * std::sin(twoPi * 2500.0f * t);
        return 0.25f * v * (0.8f + 0.2f * std::sin(twoPi * 7.0f * t)) + 0.05f * noise.next();
    });
    return c;
}

SynthClip music(int rate, const std::string& name) {
    // Four bars of four beats at 112 beats a minute: bass, a chord pad and a light beat. The
    // name picks one of four progressions and the key, so menus and levels sound apart.
    constexpr float beat = 60.0f / 112.0f;
    SynthClip c = clipOf(rate, 16 * beat, true);
    std::uint32_t h = 2166136261u;
    // An FNV-1a hash of the name, which arrives in lower case, so letter case does not change the
    // tune. Different bits of it choose the progression, the key and major or minor.
    for (const char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    static const std::array<std::array<int, 4>, 4> progressions = {{{0, 5, 7, 3}, {0, 8, 3, 7}, {0, 3, 8, 7}, {0, 7, 9, 5}}};
    const auto& chords = progressions[h % 4];
    // Five keys, -21 to -17 semitones from A4.
    const int key = -21 + static_cast<int>((h >> 4) % 5);  // around C3
    Noise noise;
    fill(c, [&](float t) {
        // The min keeps the index inside the four chords should rounding push the last samples to
        // bar 4.
        const int bar = std::min(3, static_cast<int>(t / (4 * beat)));
        const float inBeat = std::fmod(t, beat);
        const int root = key + chords[bar];
        // Every progression has its 0 only in the first place, so only the first bar can turn
        // minor.
        const bool minor = chords[bar] == 0 && (h & 64);
        float v = 0.0f;
        v += 0.30f * std::sin(twoPi * noteHz(root - 12) * t) * std::exp(-inBeat * 3.0f);  // bass, each beat
        // The pad is a triad an octave above the root, two octaves above the bass: root, third (3
        // or 4 semitones) and fifth.
        for (const int step : {0, minor ? 3 : 4, 7}) v += 0.07f * std::sin(twoPi * noteHz(root + 12 + step) * t);
        const int beatNo = static_cast<int>(t / beat) % 4;
        if (beatNo % 2 == 0) v += 0.35f * std::sin(twoPi * 60.0f * inBeat) * std::exp(-inBeat * 25.0f);  // kick
        else v += 0.12f * noise.next() * std::exp(-inBeat * 30.0f);                                       // snare
        v += 0.03f * noise.next() * std::exp(-std::fmod(t, beat / 2) * 60.0f);                            // hat
        return v;
    });
    return c;
}

SynthClip jingle(int rate) {
    SynthClip c = clipOf(rate, 1.6f, false);
    const int notes[] = {3, 7, 10, 15};  // C E G C, upwards
    // Notes start 0.13 s apart and ring into each other. The last starts at 0.39 s and lasts 1.2
    // s, just inside the 1.6 s clip.
    for (int i = 0; i < 4; ++i) addBell(c, 0.13f * i, noteHz(notes[i]), i == 3 ? 1.2f : 0.5f, 0.35f);
    return c;
}

SynthClip crash(int rate) {
    SynthClip c = clipOf(rate, 0.8f, false);
    Noise noise;
    float low = 0.0f;
    fill(c, [&](float t) {
        // A low-pass filter leaves the rumble of the noise but makes it quiet, hence the factor 3
        // below.
        low = 0.97f * low + 0.03f * noise.next();
        return 0.5f * noise.next() * std::exp(-t * 9.0f) + 3.0f * low * std::exp(-t * 4.0f) +
               0.4f * std::sin(twoPi * 48.0f * t) * std::exp(-t * 5.0f);
    });
    return c;
}

SynthClip chime(int rate, bool high) {
    SynthClip c = clipOf(rate, 0.6f, false);
    addBell(c, 0.0f, noteHz(high ? 19 : 14), 0.3f, 0.35f);
    // The second note is a fifth (7 semitones) above the first and ends at 0.58 s, inside the 0.6
    // s clip.
    addBell(c, 0.08f, noteHz(high ? 26 : 21), 0.5f, 0.35f);
    return c;
}

SynthClip click(int rate) {
    SynthClip c = clipOf(rate, 0.06f, false);
    fill(c, [](float t) { return 0.3f * std::sin(twoPi * 880.0f * t) * std::exp(-t * 60.0f); });
    return c;
}

}  // namespace

SynthClip synthesiseClip(std::string_view clipName, int sampleRate) {
    // Low, zero or negative rates are raised to 8000, so the rate to play at is the clip's
    // sampleRate, not the one asked for.
    const int rate = std::max(8000, sampleRate);
    const std::string name = lower(clipName);
    SynthClip c;
    // The first match wins, so the order matters: "hit_point" is a crash, as "hit" is tested
    // before "point".
    if (has(name, {"squeal", "skid"})) c = tyreSqueal(rate);
    else if (has(name, {"engine"})) c = engineDrone(rate);
    else if (has(name, {"music", "menu", "theme", "gamesound", "driftsound"})) c = music(rate, name);
    else if (has(name, {"complete", "win", "finish"})) c = jingle(rate);
    else if (has(name, {"crash", "bomb", "hit", "explo", "fail"})) c = crash(rate);
    else if (has(name, {"point", "diamond", "cash", "coin", "pickup", "nos"})) c = chime(rate, has(name, {"diamond", "cash", "coin"}));
    else c = click(rate);
    // Layers are summed freely above; crash, for one, can pass 1 when noise, rumble and thump peak
    // together.
    for (float& s : c.samples) s = std::clamp(s, -1.0f, 1.0f);
    return c;
}

}  // namespace engine
