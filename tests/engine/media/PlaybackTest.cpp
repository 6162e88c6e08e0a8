// Audio sources, the master volume and pause, particle systems and animator parameters.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float frameSeconds = 1 / 60.0f;

class PlaybackTest : public ::testing::Test {
protected:
    // The master volume and the pause are static, so a test that changes them would silence or
    // freeze the sources of later ones.
    void TearDown() override {
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(frameSeconds);
    }
    AudioSource& source(float clipLength, bool loop) {
        AudioSource& s = world.createObject("Sound").addComponent<AudioSource>();
        EXPECT_TRUE(s.isPlaying()) << "plays on awake by default";
        // The source started by itself when it was added, so it is stopped before the length and
        // loop are set; each test then starts it from a known state.
        s.stop();
        s.setClipLength(clipLength);
        s.loop = loop;
        return s;
    }

    World world;
};

TEST_F(PlaybackTest, OneShotClipEndsByItselfAndLoopPlaysUntilStopped) {
    AudioSource& jingle = source(0.49f, false);
    AudioSource& music = source(0.5f, true);
    jingle.play();
    music.play();
    // 29 frames are about 0.483 s, just short of the clip's 0.49 s, and the 30th brings it to 0.5
    // s. The length lies between two frames so that rounding cannot decide the result.
    frames(29);
    EXPECT_TRUE(jingle.isPlaying());
    EXPECT_NEAR(jingle.time(), 29 * frameSeconds, 1e-4);
    frames(1);
    EXPECT_FALSE(jingle.isPlaying()) << "half a second of frames plays the 0.49 s clip out";
    // The music has now run 130 frames, about 2.17 s, which is more than four rounds of its half
    // second.
    frames(100);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.time(), 0.5f) << "a loop starts over";
    music.stop();
    EXPECT_FALSE(music.isPlaying());

    jingle.play();
    frames(20);
    jingle.play();
    EXPECT_EQ(jingle.time(), 0.0f) << "play again starts from the beginning";
    // Without the restart, 20 + 29 frames would be about 0.82 s and the clip would have ended.
    frames(29);
    EXPECT_TRUE(jingle.isPlaying());
}

TEST_F(PlaybackTest, GlobalPauseHoldsSourcesButTimeScaleZeroDoesNot) {
    AudioSource& s = source(0.99f, false);
    s.play();
    frames(30);
    AudioListener::setPaused(true);
    // 200 frames are over three seconds, so a source that ignored the pause would long since have
    // ended.
    frames(200);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4) << "a paused source does not advance";
    AudioListener::setPaused(false);
    world.setTimeScale(0);
    // Together with the 30 frames before the pause this makes 59, about 0.983 s of the 0.99 s
    // clip; one more frame ends it.
    frames(29);
    EXPECT_TRUE(s.isPlaying()) << "audio runs on real frame time, so a paused game still hears it";
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(PlaybackTest, VolumeMuteAndMasterVolumeMakeTheHeardLoudness) {
    AudioSource& s = source(1.0f, true);
    // Both volumes are kept between 0 and 1, and not a number counts as silence.
    const float volumes[][2] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {std::nanf(""), 0}};
    for (const auto& [set, want] : volumes) {
        s.setVolume(set);
        EXPECT_EQ(s.volume(), want) << set;
        AudioListener::setVolume(set);
        EXPECT_EQ(AudioListener::volume(), want) << set;
    }
    s.setVolume(0.5f);
    AudioListener::setVolume(0.5f);
    // The two volumes multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s.effectiveVolume(), 0.25f);
    s.mute = true;
    EXPECT_EQ(s.effectiveVolume(), 0.0f);
    s.play();
    frames(3);
    EXPECT_TRUE(s.isPlaying()) << "a muted source plays on silently";
}

TEST_F(PlaybackTest, InactiveSourceCannotPlayAndDeactivationStopsIt) {
    AudioSource& s = source(1.0f, true);
    s.play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    LogCapture log;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.contains("cannot play a disabled audio source"));
    // Cleared before the object is activated again, because activation would otherwise start the
    // source.
    s.playOnAwake = false;
    s.gameObject().setActive(true);
    EXPECT_FALSE(s.isPlaying()) << "without playOnAwake activation leaves it silent";
}

TEST_F(PlaybackTest, ParticleSystemRunsItsDurationInGameTime) {
    ParticleSystem& p = world.createObject("Smoke").addComponent<ParticleSystem>();
    EXPECT_TRUE(p.isPlaying()) << "plays on awake, looping, by default";
    p.stop();
    p.loop = false;
    p.setDuration(0.49f);
    p.play();
    frames(10);
    // This differs from an audio source, where a second play starts over; here the ten frames
    // already run must still count.
    p.play();
    EXPECT_NEAR(p.time(), 10 * frameSeconds, 1e-4) << "play while playing goes on undisturbed";
    world.setTimeScale(0);
    frames(100);
    EXPECT_TRUE(p.isPlaying()) << "frozen at time scale 0";
    world.setTimeScale(1);
    // Only frames in running game time count: 10 + 20 make 0.5 s, past the duration of 0.49 s,
    // while the hundred frozen frames added nothing.
    frames(20);
    EXPECT_FALSE(p.isPlaying());

    p.loop = true;
    p.play();
    frames(100);
    EXPECT_TRUE(p.isPlaying());
    p.gameObject().setActive(false);
    EXPECT_FALSE(p.isPlaying());
    p.play();
    EXPECT_FALSE(p.isPlaying()) << "an inactive system does not start";
}

TEST(AnimatorTest, BooleanParametersReadBackAndDefaultToFalse) {
    World world;
    Animator& a = world.createObject("Panel").addComponent<Animator>();
    // A parameter nobody has set reads as false, so code may ask before the first setBool.
    EXPECT_FALSE(a.getBool("fadein"));
    a.setBool("fadein", true);
    EXPECT_TRUE(a.getBool("fadein"));
    EXPECT_FALSE(a.getBool("fadeout"));
    a.setBool("fadein", false);
    EXPECT_FALSE(a.getBool("fadein"));
}

}  // namespace
