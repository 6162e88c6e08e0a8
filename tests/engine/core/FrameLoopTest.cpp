// The frame loop: time, fixed steps, time scale, sequences and delayed calls.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

namespace {

// A probe that counts what the frame loop does to it. The tests compare its counters with the
// number of frames they ran.
struct Clock : Behaviour {
    int updates = 0;
    int fixedUpdates = 0;
    int steps = 0;       // sequence steps reached
    int calledBack = 0;  // delayed calls received
    // Static, so it can still be read after the Clock has been destroyed with its scene. It adds
    // up across tests, so it is compared with an earlier reading.
    static inline int callsEver = 0;
    // Delayed calls are given by name, so CallBack has to be registered under the string that
    // invoke() receives.
    static void describe(ClassInfo<Clock>& c) { c.method("CallBack", &Clock::CallBack); }
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    void CallBack() {
        ++calledBack;
        ++callsEver;
    }
    // The count tells how far the sequence got: 1 as soon as it starts, 2 after a second of game
    // time, 3 one frame later.
    Sequence Steps() {
        ++steps;
        co_await seconds(1.0f);
        ++steps;
        co_await nextFrame();
        ++steps;
    }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ClassRegistry::instance().add<Clock>("Clock"); }
    void run(float seconds, float frame = 1.0f / 60) {
        // Rounded, because a second divided by 1/60 need not come out as exactly 60 in floating
        // point.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) world.frame(frame);
    }
    World world;
    Clock& clock = world.createObject("clock").addComponent<Clock>();
};

// Sixty frames of 1/60 s hold fifty steps of 0.02 s, so some frames have no step. The first frame
// is shorter than a step, so none is lost before the behaviour has started.
TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    run(1.0f);
    EXPECT_EQ(clock.fixedUpdates, 50) << "0.02 s steps in one second";
    EXPECT_EQ(clock.updates, 60);
    EXPECT_NEAR(world.time(), 1.0, 1e-6);
}

TEST_F(FrameLoopTest, ALongFrameIsClampedAndCapped) {
    world.frame(0.0f);  // start the behaviour: fixedUpdate waits for start
    // Scaled time is cut to the maximum and the steps to their cap, while unscaled time still
    // records the full 5 seconds.
    world.frame(5.0f);
    EXPECT_FLOAT_EQ(world.deltaTime(), World::maxFrameSeconds);
    EXPECT_EQ(clock.fixedUpdates, World::maxStepsPerFrame);
    EXPECT_NEAR(world.unscaledTime(), 5.0, 1e-6);
    // A frame of 1/60 s plus any remainder below 0.02 s holds at most one step. More would mean
    // that the cut-off time was being caught up.
    clock.fixedUpdates = 0;
    world.frame(1.0f / 60);
    EXPECT_LE(clock.fixedUpdates, 1) << "the backlog is not carried over";
}

TEST_F(FrameLoopTest, SequenceWaitsInGameTimeAndStepsByFrame) {
    clock.startSequence(clock.Steps());
    EXPECT_EQ(clock.steps, 1) << "a sequence runs up to its first wait at once";
    // Fifty-four frames fall short of the one-second wait, and the next six complete it.
    run(0.9f);
    EXPECT_EQ(clock.steps, 1);
    run(0.1f);
    EXPECT_EQ(clock.steps, 2);
    world.frame(1.0f / 60);
    EXPECT_EQ(clock.steps, 3);
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

// The two kinds of timed work differ on purpose here: a sequence belongs to the active state of
// its object, a delayed call does not.
TEST_F(FrameLoopTest, DeactivationKillsSequencesButNotDelayedCalls) {
    clock.startSequence(clock.Steps());
    clock.invoke("CallBack", 0.5f);
    clock.gameObject().setActive(false);
    // Read without a frame in between, so the sequence has to end during the deactivation itself.
    // Switching the object back on does not revive it.
    EXPECT_EQ(world.runningSequenceCount(), 0);
    clock.gameObject().setActive(true);
    // Two seconds go past both the call at 0.5 s and the end of the one-second wait, so either
    // would have shown.
    run(2.0f);
    EXPECT_EQ(clock.steps, 1) << "no step after the wait runs once its object was deactivated";
    EXPECT_EQ(clock.calledBack, 1) << "a delayed call survives deactivation";
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesTimedWorkButNotUpdate) {
    clock.startSequence(clock.Steps());
    clock.invoke("CallBack", 0.5f);
    world.setTimeScale(0.0f);
    // 180 frames pass with no game time, so the updates count up while the call and the wait keep
    // their full remaining time.
    run(3.0f);
    EXPECT_EQ(clock.updates, 180);
    EXPECT_EQ(clock.fixedUpdates, 0);
    EXPECT_EQ(clock.steps, 1);
    EXPECT_EQ(clock.calledBack, 0);
    EXPECT_NEAR(world.unscaledTime(), 3.0, 1e-4);

    world.setTimeScale(1.0f);
    // 66 frames cover the call at 0.5 s, the wait at 1 s and the extra frame that the last step
    // needs.
    run(1.1f);
    EXPECT_EQ(clock.calledBack, 1);
    EXPECT_EQ(clock.steps, 3);
}

TEST_F(FrameLoopTest, DelayedCallsAreDroppedWithTheirSceneAndUnknownNamesAreLogged) {
    LogCapture log;
    // An unknown name is reported when the call is requested, not when it would fall due, so no
    // frame is needed before the check.
    clock.invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(log.contains("NoSuchMethod"));
    clock.invoke("CallBack", 0.5f);
    // After the switch the clock member refers to a destroyed object and must not be touched. The
    // Ref and the static counter are what can still be asked.
    const Ref<Clock> gone(clock);
    const int before = Clock::callsEver;
    world.switchToScene(world.createScene("Other", 1));
    run(1.0f);
    EXPECT_FALSE(gone) << "the call's owner went with its scene";
    EXPECT_EQ(Clock::callsEver, before) << "and its delayed call with it";
}

// The object is switched off from inside its own running sequence, so ending the sequence must not
// destroy the coroutine while its code is still executing. It stops at the next wait and is not
// resumed.
TEST_F(FrameLoopTest, ASequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfStopper : Behaviour {
        int after = 0;
        static void describe(ClassInfo<SelfStopper>&) {}
        Sequence Run() {
            co_await seconds(0.1f);
            gameObject().setActive(false);
            co_await nextFrame();
            ++after;
        }
    };
    ClassRegistry::instance().add<SelfStopper>("SelfStopper");
    auto& s = world.createObject("s").addComponent<SelfStopper>();
    s.startSequence(s.Run());
    run(1.0f);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(world.runningSequenceCount(), 0);
}

// The probe records the clock's counters at the moment each hook is called, which reveals the
// order within the frame.
TEST_F(FrameLoopTest, SystemsRunInTheirPlaceOfTheFrame) {
    struct Probe : System {
        Clock* clock = nullptr;
        std::vector<int> seenAtFixed, seenAtEnd;
        void fixedStep(float) override { seenAtFixed.push_back(clock->fixedUpdates); }
        void frameEnd(float) override { seenAtEnd.push_back(clock->updates); }
    } probe;
    probe.clock = &clock;
    world.addSystem(probe);
    // Each frame is exactly one step long. In the first the step comes before the start, so 0 is
    // seen, then update makes it 1. In the second fixedUpdate has run before fixedStep, and the
    // values are 1 and 2.
    world.frame(0.02f);
    world.frame(0.02f);
    // The world was given a reference to a local object, so the probe is taken out before it goes
    // out of scope.
    world.removeSystem(probe);
    EXPECT_EQ(probe.seenAtFixed, (std::vector<int>{0, 1})) << "fixedStep follows fixedUpdate, which waits for start";
    EXPECT_EQ(probe.seenAtEnd, (std::vector<int>{1, 2})) << "frameEnd comes after update";
}

TEST(RandomTest, ASeedRepeatsTheDrawsAndRangesHold) {
    auto draw = [] {
        std::vector<float> out;
        // Each draw uses the whole-number and the floating-point version, so the seed has to
        // govern both.
        for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(Random::range(0, 5)) + Random::range(-1.0f, 1.0f));
        return out;
    };
    Random::seed(42);
    const auto first = draw();
    Random::seed(42);
    EXPECT_EQ(first, draw());
    for (int i = 0; i < 1000; ++i) {
        // The whole-number range leaves out its upper end, giving 2, 3 or 4, while the
        // floating-point range may reach both ends.
        const int n = Random::range(2, 5);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        const float f = Random::range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::range(3, 3), 3) << "an empty range gives its minimum";
}

}  // namespace
