// Rotate-by with named arguments: turns, time, ease, loop kinds and delay, in game time.
#include <cmath>

#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace tweentest {
namespace {

/// The object's turn about its own z axis in degrees, in (-180, 180].
float zAngle(const GameObject& o) {
    float z = o.transform().localEulerAngles().z;
    // 270 becomes -90, while 180 stays 180. A tiny turn below zero then reads as close to 0
    // instead of close to 360, which the checks around zero need.
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(TweenTest, PingPongTurnsThereAndBack) {
    // Amounts are in whole turns, so 0.25 is 90 degrees, and one leg takes 60 frames. The frames
    // below add up to 120 when the angle is back at 0: one leg out and one back.
    ASSERT_TRUE(Tween::rotateBy(object, Json{{"z", 0.25}, {"time", 1}, {"easeType", 2}, {"loopType", "pingPong"}}));
    frames(30);
    EXPECT_NEAR(zAngle(object), 45, 0.1) << "halfway out (the quadratic ease-in-out is symmetric)";
    frames(30);
    EXPECT_NEAR(zAngle(object), 90, 0.1) << "a quarter turn out";
    frames(15);
    const float comingBack = zAngle(object);
    frames(1);
    EXPECT_LT(zAngle(object), comingBack) << "then back";
    frames(44);
    EXPECT_NEAR(zAngle(object), 0, 0.1) << "back where it started";
    frames(30);
    EXPECT_NEAR(zAngle(object), 45, 0.1) << "and out again, without end";
    EXPECT_EQ(tweens.runningCount(object), 1);
}

TEST_F(TweenTest, RepeatingLoopRestartsFromTheBeginningAfterItsDelay) {
    // Three-quarter turn over 3 s, loop value 1, after 0.4 s; the ease may be given by name.
    ASSERT_TRUE(Tween::rotateBy(object, Json{{"z", 0.75}, {"time", 3}, {"easeType", "easeInOutQuad"}, {"loopType", 1}, {"delay", 0.4}}));
    frames(24);
    EXPECT_NEAR(zAngle(object), 0, 1e-3) << "nothing turns during the delay";
    frames(90);  // 1.5 s into the run
    EXPECT_NEAR(zAngle(object), 135, 0.2);
    // 90 + 135 frames are 3.75 s, which is 0.75 s past the first 3 s run and a quarter of the
    // second. The expected angle is 270 x 0.125 = 33.75 degrees, so the delay is not repeated
    // between runs.
    frames(135);  // 0.75 s into the second run
    EXPECT_NEAR(zAngle(object), 270 * 0.125 /* 2 x 0.25^2 */, 0.2) << "the second run starts from the beginning";
}

TEST_F(TweenTest, RotationsStandStillAtTimeScaleZeroAndAddUpOnOneObject) {
    // The first turns 90 degrees in one second, the second 45 degrees in two. After 30 frames they
    // stand at 45 and 11.25, and the object must show the sum, so neither may overwrite the
    // other's turn.
    Tween::rotateBy(object, RotateBy{{0, 0, 0.25f}, 1, 0, EaseType::Linear, LoopType::None});
    Tween::rotateBy(object, RotateBy{{0, 0, 0.125f}, 2, 0, EaseType::Linear, LoopType::None});
    frames(30);
    EXPECT_NEAR(zAngle(object), 45 + 11.25, 0.1);
    world.setTimeScale(0);
    frames(100);
    EXPECT_NEAR(zAngle(object), 45 + 11.25, 0.1);
    world.setTimeScale(1);
    // With these, 60 unpaused frames have passed: the first is complete at 90 and the second is
    // halfway at 22.5. The last 60 frames bring the second to 45, 135 in all.
    frames(30);
    EXPECT_EQ(tweens.runningCount(object), 1) << "the one-second rotation has ended";
    frames(60);
    EXPECT_NEAR(zAngle(object), 135, 0.1) << "a quarter and an eighth of a turn";
    EXPECT_EQ(tweens.runningCount(), 0);
}

TEST_F(TweenTest, RotationEndsWithItsObject) {
    Tween::rotateBy(object, Json{{"y", 1}, {"time", 2}, {"loopType", "loop"}});
    frames(10);
    object.setActive(false);
    frames(1);
    EXPECT_EQ(tweens.runningCount(), 0);
    const glm::quat held = object.transform().localRotation();
    object.setActive(true);
    frames(10);
    EXPECT_EQ(object.transform().localRotation(), held);

    // A ping-pong rotation has no end of its own, so the count of 0 below can only come from
    // stop().
    Tween::rotateBy(object, Json{{"x", 1}, {"loopType", "pingPong"}});
    frames(1);
    Tween::stop(object);
    frames(10);
    EXPECT_EQ(tweens.runningCount(), 0) << "stopped by hand";
}

TEST_F(TweenTest, BadNamedArgumentsAreRefusedWithTheirName) {
    // Each entry pairs arguments with a part of the expected message. A time of 0 is refused here
    // in combination with a loop, which would have no length to repeat.
    const std::pair<Json, const char*> cases[] = {
        {Json{{"z", 1}, {"speed", 2}}, "unknown argument \"speed\""},
        {Json{{"z", "one"}}, "\"z\": expected a number"},
        {Json{{"easeType", 99}}, "\"easeType\": unknown ease 99"},
        {Json{{"easeType", "bounce"}}, "\"easeType\": unknown ease \"bounce\""},
        {Json{{"loopType", "forever"}}, "\"loopType\": unknown loop"},
        {Json{{"loopType", 7}}, "\"loopType\": unknown loop 7"},
        {Json{{"delay", -1}}, "\"delay\" must be 0 or more"},
        {Json{{"time", 0}, {"loopType", "pingPong"}}, "looping rotation needs a \"time\" above 0"},
        {Json::array({1, 2}), "expected an object"},
    };
    for (const auto& [args, message] : cases) {
        // A new capture for each case keeps a message logged by an earlier one from satisfying
        // this check.
        LogCapture log;
        EXPECT_FALSE(Tween::rotateBy(object, args)) << args.dump();
        EXPECT_TRUE(log.contains(message)) << args.dump() << " logged: " << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_EQ(tweens.runningCount(), 0);
}

}  // namespace
}  // namespace tweentest
