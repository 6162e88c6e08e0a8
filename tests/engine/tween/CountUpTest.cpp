// Count-ups: every intermediate value, the exact end value, one end call, game time.
#include <algorithm>

#include "TweenFixture.h"

#include "engine/core/Log.h"

namespace tweentest {
namespace {

// Runs count-ups in 1/60 s frames and checks what reaches the receiving components. A request
// gives a start value, a target, the name of an update method taking a float, the name of an end
// method, and a duration that is one second when left out. The system looks the methods up by name
// and calls them as frames advance, and the component records what it was given. The checks work
// by frame count, so a 0.5 s count-up is expected to end on frame 30.
TEST_F(TweenTest, CountUpEasesOutAndEndsExactlyAtItsTargetWithOneEndCall) {
    ASSERT_TRUE(Tween::countUp(object, {0, 300, "Show", "Done"}));
    frames(30);
    ASSERT_EQ(meter.shown.size(), 30u);
    EXPECT_GT(meter.shown.back(), 150) << "an ease-out is past halfway at half time";
    EXPECT_LT(meter.shown.back(), 300);
    EXPECT_EQ(meter.ends, 0);
    frames(40);
    EXPECT_EQ(meter.shown.size(), 60u) << "one update a frame for one second";
    EXPECT_EQ(meter.shown.back(), 300.0f) << "the last update is the target exactly";
    EXPECT_TRUE(std::is_sorted(meter.shown.begin(), meter.shown.end()));
    EXPECT_EQ(meter.ends, 1);
    EXPECT_EQ(tweens.runningCount(), 0);

    meter.shown.clear();
    // The end count carries over from the run above, so one more end call makes it 2. The two
    // frames after the first step must add nothing to the list.
    Tween::countUp(object, {500, 500, "Show", "Done", 0});
    frames(3);
    EXPECT_EQ(meter.shown, std::vector<float>{500}) << "a zero duration ends in its first step";
    EXPECT_EQ(meter.ends, 2);
}

TEST_F(TweenTest, CountUpStandsStillAtTimeScaleZero) {
    Tween::countUp(object, {100, 0, "Show", "Done"});
    frames(20);
    const float held = meter.shown.back();
    world.setTimeScale(0);
    frames(300);
    // Updates keep arriving while time stands still, one a frame, so the last 300 of the 320
    // recorded values are exactly the paused ones.
    EXPECT_TRUE(std::all_of(meter.shown.end() - 300, meter.shown.end(), [held](float v) { return v == held; }));
    EXPECT_EQ(meter.ends, 0);
    world.setTimeScale(1);
    // 20 frames ran before the pause, so 39 more make 59 of the 60 that one second needs. The next
    // frame ends the count-up.
    frames(39);
    EXPECT_EQ(meter.ends, 0) << "the paused frames added no time";
    frames(1);
    EXPECT_EQ(meter.shown.back(), 0.0f) << "counts down as well";
    EXPECT_EQ(meter.ends, 1);
}

TEST_F(TweenTest, SeveralCountUpsRunOnOneObjectAndReachEveryComponentWithTheMethod) {
    Meter& second = object.addComponent<Meter>();
    Tween::countUp(object, {0, 1000, "ShowTotal", ""});
    // This one ends on frame 30, when the one-second total above is only half through its time.
    Tween::countUp(object, {0, 300, "Show", "Done", 0.5f});
    frames(30);
    EXPECT_EQ(meter.shown.back(), 300.0f);
    EXPECT_EQ(second.shown.back(), 300.0f) << "the object's every component with the method is called";
    EXPECT_EQ(meter.ends, 1);
    EXPECT_EQ(second.ends, 1);
    EXPECT_LT(meter.totals.back(), 1000.0f) << "the longer count-up runs on";
    EXPECT_EQ(tweens.runningCount(object), 1);
    frames(30);
    EXPECT_EQ(meter.totals.back(), 1000.0f);
    EXPECT_EQ(meter.ends, 1) << "a count-up without an end method calls none";
}

TEST_F(TweenTest, ACountUpReachesOnlyItsOwnObjectAfterOthersEnded) {
    GameObject& panel = world.createObject("Panel");
    Meter& panelMeter = panel.addComponent<Meter>();
    // 0.1 s is 6 frames, so 10 leave a margin. The panel's count-up starts only after this one is
    // gone, which would show up receivers kept over from the earlier run.
    Tween::countUp(object, {0, 10, "Show", "Done", 0.1f});
    frames(10);
    ASSERT_EQ(meter.ends, 1);
    const std::size_t shown = meter.shown.size();
    Tween::countUp(panel, {0, 20, "Show", "Done", 0.1f});
    frames(10);
    EXPECT_EQ(panelMeter.shown.back(), 20.0f);
    EXPECT_EQ(panelMeter.ends, 1);
    EXPECT_EQ(meter.shown.size(), shown) << "the ended count-up's receivers are not called again";
    EXPECT_EQ(meter.ends, 1);
}

/// An end method that starts the next count-up, as banking a reward does.
struct Banker : Component {
    std::vector<float> values;
    int banked = 0;
    static void describe(ClassInfo<Banker>& c) {
        c.method("Reward", &Banker::Reward);
        c.method("Bank", &Banker::Bank);
    }
    void Reward(float v) { values.push_back(v); }
    void Bank() {
        ++banked;
        // A zero duration ends in its first step and calls Bank again. The chain would never
        // return if a new count-up were stepped in the same frame that started it.
        if (chainInstantly) Tween::countUp(gameObject(), {0, 0, "Reward", "Bank", 0});
        else Tween::countUp(gameObject(), {1000, 1300, "Reward", ""});
    }
    bool chainInstantly = false;
};

TEST_F(TweenTest, EndMethodMayStartTheNextCountUp) {
    ClassRegistry::instance().add<Banker>("Banker");
    Banker& banker = object.addComponent<Banker>();
    // 0.25 s is 15 frames, so Bank runs in frame 15 and starts 1000 to 1300 from within the step.
    // Frame 16 delivers 1000 and 60 more frames reach 1300. That run names no end method, so
    // banked stays at 1.
    Tween::countUp(object, {0, 300, "Reward", "Bank", 0.25f});
    frames(15);
    EXPECT_EQ(banker.banked, 1);
    EXPECT_EQ(banker.values.back(), 300.0f);
    frames(1);
    EXPECT_EQ(banker.values.back(), 1000.0f) << "the new count-up's first step, a frame later, is its start value";
    frames(60);
    EXPECT_EQ(banker.values.back(), 1300.0f);
    EXPECT_EQ(banker.banked, 1);

    banker.chainInstantly = true;
    // banked is 1 at this point and each of the 5 frames adds one, which gives 6.
    Tween::countUp(object, {0, 0, "Reward", "Bank", 0});
    frames(5);
    EXPECT_EQ(banker.banked, 6) << "an endless chain of instant count-ups takes one step a frame, no hang";
}

TEST_F(TweenTest, DestroyedOrDeactivatedTargetEndsItsCountUpWithoutACall) {
    GameObject& other = world.createObject("Panel");
    other.addComponent<Meter>();
    Tween::countUp(other, {0, 10, "Show", "Done"});
    Tween::countUp(object, {0, 10, "Show", "Done"});
    frames(5);
    world.destroy(other);
    frames(1);  // the object goes at the end of this frame
    // Read after the panel has gone, because it may still be called during its last frame. The
    // static counter is needed since the panel's own meter no longer exists.
    const int callsBefore = Meter::callsAnywhere;
    object.setActive(false);
    frames(120);
    EXPECT_EQ(Meter::callsAnywhere, callsBefore);
    EXPECT_EQ(tweens.runningCount(), 0);
    object.setActive(true);
    frames(60);
    EXPECT_EQ(Meter::callsAnywhere, callsBefore) << "an ended count-up does not come back";
    EXPECT_EQ(meter.ends, 0);
}

TEST_F(TweenTest, MissingMethodsAndBadRequestsAreLoggedOnceAndDoNotCrash) {
    LogCapture log;
    // Two count-ups share the missing name over several steps each, yet one log line is expected.
    // The third names methods that exist with the wrong parameters: Count takes an int, and Show
    // needs a float where an end method takes nothing.
    Tween::countUp(object, {0, 10, "Nope", "Done", 0.1f});
    Tween::countUp(object, {0, 10, "Nope", "", 0.1f});
    Tween::countUp(object, {0, 10, "Count", "Show", 0.1f});
    frames(10);
    EXPECT_EQ(log.count("'Nope'"), 1) << "logged once per name";
    EXPECT_EQ(log.count("'Count' taking one float (one has it with another argument)"), 1);
    EXPECT_EQ(log.count("'Show' without arguments"), 1);
    EXPECT_EQ(meter.ends, 1) << "the method that exists is still called";

    EXPECT_FALSE(Tween::countUp(object, {0, std::nanf(""), "Show", ""}));
    EXPECT_FALSE(Tween::countUp(object, {0, 1, "Show", "", -1}));
    EXPECT_TRUE(log.contains("from and to must be finite"));
    EXPECT_TRUE(log.contains("duration must be 0 or more"));

    // This world has no TweenSystem attached, so the request has nothing to run it and must return
    // false.
    World bare;
    GameObject& alone = bare.createObject("Alone");
    EXPECT_FALSE(Tween::countUp(alone, {0, 1, "Show", ""}));
    EXPECT_TRUE(log.contains("the world has no value animation system"));
}

}  // namespace
}  // namespace tweentest
