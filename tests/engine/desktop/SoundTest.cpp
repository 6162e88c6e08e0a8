// The game's own sounds: every clip name gives a sound of its kind, and the mixer plays the
// audio sources' state at their loudness and pitch, without a sound card.
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/desktop/AudioMixer.h"
#include "engine/desktop/SoundBridge.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ClipSynth.h"
#include "engine/media/MediaClasses.h"

namespace engine {
namespace {

// Checks sound in three steps: clips synthesised from their names, voices mixed by hand into a
// buffer, and the bridge that carries the state of audio sources to the mixer. The bridge picks up
// changes during a world frame, so its test sets a source, runs a frame and then mixes or counts
// voices. Loudness is measured as the root mean square of the samples. It is summed in double to
// limit rounding, and an empty buffer counts as silent.
float rms(const std::vector<float>& s) {
    const double sum = std::inner_product(s.begin(), s.end(), s.begin(), 0.0);
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(ClipSynthTest, EachNameGivesASoundOfItsKind) {
    // The bounds on length are inclusive and loose, since the tests fix the kind of sound and not
    // its exact samples.
    struct Case {
        const char* name;
        bool loops;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"MenuMusic", true, 5.0f, 20.0f}, {"GameSound", true, 5.0f, 20.0f}, {"DriftSound", true, 5.0f, 20.0f},
        {"CarEngine", true, 0.9f, 1.1f},  {"TyreSqueal", true, 0.9f, 1.1f}, {"completeSound", false, 1.0f, 2.0f},
        {"CrashSound", false, 0.5f, 1.0f}, {"PointSound", false, 0.3f, 1.0f}, {"DiamondSound", false, 0.3f, 1.0f},
        {"ButtonClick", false, 0.01f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SynthClip clip = synthesiseClip(c.name, 22050);
        EXPECT_EQ(clip.loops, c.loops);
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);
        EXPECT_GT(rms(clip.samples), 0.01f) << "audible";
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return s >= -1.0f && s <= 1.0f; }));
    }
    // Compares sample by sample, so synthesis may not depend on a random seed or the clock.
    EXPECT_EQ(synthesiseClip("MenuMusic").samples, synthesiseClip("MenuMusic").samples) << "the same every run";
    EXPECT_NE(synthesiseClip("MenuMusic").samples, synthesiseClip("GameSound").samples) << "each scene its own tune";
}

TEST(AudioMixerTest, VoicesPlayAtTheirPitchAndOneShotsEnd) {
    AudioMixer mixer;  // never opened: mixed by hand
    auto clip = std::make_shared<SynthClip>();
    clip->sampleRate = AudioMixer::sampleRate;
    // A constant level makes the expected output the same at any read position, so the checks need
    // no interpolation.
    clip->samples.assign(100, 0.5f);
    const auto once = mixer.start(clip, 0.0f, false);
    mixer.set(once, 1.0f, 2.0f, false);
    std::vector<float> out(60);
    mixer.mix(out.data(), 60);
    // The mix passes through tanh, which keeps the sum of voices within -1 and 1: a level of 0.5
    // comes out at about 0.46.
    EXPECT_NEAR(out[0], std::tanh(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(out[55], 0.0f) << "at pitch 2 the 100 samples last 50";
    EXPECT_FALSE(mixer.playing(once));

    const auto looped = mixer.start(clip, 0.0f, true);
    mixer.set(looped, 0.5f, 1.0f, false);
    mixer.mix(out.data(), 60);
    // Together the two blocks cover 120 samples of a clip of 100, so the last one, checked below,
    // is read after the loop has wrapped.
    mixer.mix(out.data(), 60);
    EXPECT_TRUE(mixer.playing(looped));
    // A volume of 0.5 on samples of 0.5 gives 0.25 before tanh.
    EXPECT_NEAR(out[59], std::tanh(0.25f), 1e-4f);
    mixer.set(looped, 0.5f, 1.0f, true);
    mixer.mix(out.data(), 60);
    // The buffer still held sound from the block before, so a zero here also shows that mix
    // overwrites it even when no voice is heard.
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "paused";
}

TEST(SoundBridgeTest, EverySourceThatPlaysIsHeardAtItsLoudness) {
    registerMediaClasses();
    World world;
    AudioMixer mixer;
    SoundBridge bridge(world, mixer);
    GameObject& o = world.createObject("Music");
    auto& music = o.addComponent<AudioSource>();
    music.clip = "MenuMusic";
    music.loop = true;
    // The source was never told to play; the first frame starts it and the bridge gives it a
    // voice.
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(bridge.voices(), 1) << "playOnAwake";
    music.mute = true;
    world.frame(1.0f / 60.0f);
    std::vector<float> out(256);
    mixer.mix(out.data(), 256);
    EXPECT_FLOAT_EQ(rms(out), 0.0f) << "muted";
    music.mute = false;
    // The volume belongs to the class and not to an instance, so it would last into other tests.
    // It is put back to 1 below.
    AudioListener::setVolume(0.5f);
    world.frame(1.0f / 60.0f);
    mixer.mix(out.data(), 256);
    EXPECT_GT(rms(out), 0.0f);
    AudioListener::setVolume(1.0f);
    music.stop();
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(bridge.voices(), 0);
    o.setActive(false);
    o.setActive(true);  // plays again on enable
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(bridge.voices(), 1);
}

}  // namespace
}  // namespace engine
