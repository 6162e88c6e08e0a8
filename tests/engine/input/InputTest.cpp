// Keys and touches are seen in the frames they belong to; axes hold their clamped level.
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

/// Records, during each update, what game code sees of the space key: d(own), h(eld), u(p).
struct KeyWatcher : Behaviour {
    // One entry per update, so an entry's position tells which frame it was seen in.
    std::vector<std::string> seen;
    void update() override {
        std::string s;
        if (Input::getKeyDown(KeyCode::Space)) s += "d";
        // The three queries name the key by code, in lower case and in upper case, so each run
        // also checks that the case of a name does not matter.
        if (Input::getKey("space")) s += "h";
        if (Input::getKeyUp("SPACE")) s += "u";
        seen.push_back(s.empty() ? "-" : s);
    }
};

class InputTest : public ::testing::Test {
protected:
    // Input is static state shared by all tests. It is cleared on both sides of each test so that
    // a key or touch left over from one cannot show up in another.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    void frame() { world.frame(1.0f / 60); }
    World world;
};

TEST_F(InputTest, AKeyGoesDownInExactlyOneFrameAndIsHeldUntilReleased) {
    auto& watcher = world.createObject("Watcher").addComponent<KeyWatcher>();
    frame();
    Input::pressKey(KeyCode::Space);
    EXPECT_FALSE(Input::getKey(KeyCode::Space)) << "not before the next frame";
    frame();
    frame();
    frame();
    Input::releaseKey(KeyCode::Space);
    frame();
    frame();
    // Traced by frame: nothing before the press, then down and held together, two frames of held
    // alone, one frame of up without held, and nothing again.
    EXPECT_THAT(watcher.seen, ElementsAre("-", "dh", "h", "h", "u", "-"));
}

TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsStillSeenGoingDown) {
    auto& watcher = world.createObject("Watcher").addComponent<KeyWatcher>();
    Input::pressKey(KeyCode::Space);
    // Both events wait for the same frame. Applying both at once would cancel the tap, so the
    // release is put off by one frame: "dh" first, then "u".
    Input::releaseKey(KeyCode::Space);
    frame();
    frame();
    frame();
    EXPECT_THAT(watcher.seen, ElementsAre("dh", "u", "-"));
}

struct PressDuringUpdate : Behaviour {
    void update() override {
        // The press comes before the query in the same update, yet the first entry is still false.
        // Input keeps one state for the whole frame, so the answer does not depend on which
        // behaviour updates first.
        if (Time::frameCount() == 1) Input::pressKey(KeyCode::Escape);
        seen.push_back(Input::getKeyDown("escape"));
    }
    std::vector<bool> seen;
};

TEST_F(InputTest, APressInjectedDuringAFrameLandsInTheNextOne) {
    auto& presser = world.createObject("Presser").addComponent<PressDuringUpdate>();
    frame();
    frame();
    frame();
    EXPECT_THAT(presser.seen, ElementsAre(false, true, false));
}

TEST_F(InputTest, FramesNobodyLooksAtStillPass) {
    Input::pressKey(KeyCode::A);
    // No object in this world queries input, so the frames alone must move the key state on. If
    // events were taken in only at the first query, the press would wrongly look new after the
    // second frame.
    frame();
    frame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::A)) << "it went down in the first frame, not this one";
    EXPECT_TRUE(Input::getKey(KeyCode::A));
    Input::releaseKey(KeyCode::A);
    frame();
    frame();
    EXPECT_FALSE(Input::getKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::getKey(KeyCode::A));
}

TEST_F(InputTest, TouchesReportTheirPhasesAndMovement) {
    auto phaseOf = [](int index) { return Input::getTouch(index).phase; };
    // The finger id 7 is unlike its index 0 on purpose: touches are injected by id but read by
    // index.
    Input::injectTouchBegan(7, {100, 100});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 7);
    EXPECT_EQ(phaseOf(0), TouchPhase::Began);

    frame();
    EXPECT_EQ(phaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(0, 0));

    // Movement is measured from the position in the previous frame, not from the last event: (100,
    // 100) to (115, 95) gives (15, -5), where the last event alone would give (5, -5).
    Input::injectTouchMoved(7, {110, 100});
    Input::injectTouchMoved(7, {115, 95});
    Input::injectTouchBegan(8, {500, 300});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(phaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(115, 95));
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(15, -5)) << "moves within a frame add up";
    EXPECT_EQ(Input::getTouch(1).fingerId, 8) << "in the order the fingers went down";
    EXPECT_EQ(phaseOf(1), TouchPhase::Began);

    Input::injectTouchEnded(7);
    Input::injectTouchCanceled(8);
    // Finished touches stay in the list for one frame so that their last phase can be read, and
    // are gone in the frame after.
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(phaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(phaseOf(1), TouchPhase::Canceled);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::injectTouchBegan(3, {1, 1});
    // As with a tapped key, the end waits a frame because a touch reports one phase per frame.
    Input::injectTouchEnded(3);
    frame();
    EXPECT_EQ(phaseOf(0), TouchPhase::Began) << "a touch shorter than a frame is still seen";
    frame();
    EXPECT_EQ(phaseOf(0), TouchPhase::Ended);

    LogCapture log;
    // An index past the end gives a touch with finger id -1 and a log line, so callers can tell it
    // from a real finger.
    EXPECT_EQ(Input::getTouch(5).fingerId, -1);
    EXPECT_TRUE(log.contains("no touch at index 5"));
}

TEST_F(InputTest, UnknownKeyNamesAreRefusedAndLoggedOnce) {
    LogCapture log;
    EXPECT_FALSE(Input::pressKey("hyper"));
    frame();
    EXPECT_FALSE(Input::getKeyDown("hyper"));
    EXPECT_FALSE(Input::getKey("hyper"));
    // Three calls used the bad name but only one line is logged; game code may ask for a key in
    // each update and would otherwise flood the log.
    EXPECT_EQ(log.count("unknown key name 'hyper'"), 1);

    EXPECT_TRUE(Input::pressKey("Left Shift"));
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::LeftShift));
}

TEST_F(InputTest, AxesHoldTheirValueWithinTheirRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        DriveAxis axis;
        float input, expected;
    };
    // Steer runs from -1 to 1 and the other axes shown from 0 to 1, so -1 stays -1 for steering
    // but becomes 0 for the throttle. Not a number becomes 0, since a plain comparison with the
    // limits would let it through.
    const Case cases[] = {
        {DriveAxis::Steer, -0.4f, -0.4f}, {DriveAxis::Steer, -3, -1},  {DriveAxis::Steer, 2, 1},
        {DriveAxis::Throttle, 0.7f, 0.7f}, {DriveAxis::Throttle, -1, 0}, {DriveAxis::Brake, 5, 1},
        {DriveAxis::Handbrake, 1, 1},     {DriveAxis::Nitro, nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Input::setAxis(c.axis, c.input);
        // An axis takes its level at once, while a key press waits for the next frame.
        EXPECT_EQ(Input::axis(c.axis), c.expected);
        frame();
        EXPECT_EQ(Input::axis(c.axis), c.expected) << "a level holds across frames";
    }
}

TEST(InputWorldsTest, ANewWorldDropsKeyEventsButKeepsTheAxesSetForIt) {
    // This test has no fixture, so it clears the shared input state itself, here and at the end.
    Input::reset();
    {
        World first;
        for (int i = 0; i < 5; ++i) first.frame(0.02f);
        // No frame follows in this world, so the press is still waiting when the world is
        // destroyed.
        Input::pressKey(KeyCode::Space);
        EXPECT_FALSE(Input::getKey(KeyCode::Space));
    }
    World second;
    // Set after the new world exists but before its first frame. Dropping the old key events must
    // therefore leave the axes alone, or a level set during start-up would be lost.
    Input::setAxis(DriveAxis::Throttle, 1.0f);
    second.frame(0.02f);
    EXPECT_FALSE(Input::getKey(KeyCode::Space)) << "the old world's press does not carry over";
    EXPECT_EQ(Input::axis(DriveAxis::Throttle), 1.0f) << "the level set for the new world holds";
    Input::reset();
}

TEST(KeyCodeTest, KeysAreWrittenByNameInData) {
    // The codec's signature asks for a reference context, but a key code refers to no object, so
    // this stub finds nothing.
    struct NoRefs final : RefContext {
        GameObject* resolve(std::string_view, std::string&) const override { return nullptr; }
        std::string pathOf(const GameObject&) const override { return ""; }
    } refs;
    KeyCode key = KeyCode::None;
    std::string error;
    ASSERT_TRUE(Codec<KeyCode>::read(Json("Escape"), key, refs, error)) << error;
    EXPECT_EQ(key, KeyCode::Escape);
    // Names are written in lower case although reading accepts other cases.
    EXPECT_EQ(Codec<KeyCode>::write(KeyCode::F11, refs), Json("f11"));
    EXPECT_EQ(keyFromName("enter"), KeyCode::Return);
    // A key added to the enum without a name fails here, and so does one that shares its name with
    // another key, because the name can lead back to only one of them.
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k)) << "every key has a name";
    EXPECT_FALSE(Codec<KeyCode>::read(Json("hyper"), key, refs, error));
    EXPECT_EQ(error, "unknown key name 'hyper'");
    // Only names are accepted. A number is refused even where it could be a valid enum value, so
    // data files do not depend on the order of the enum.
    EXPECT_FALSE(Codec<KeyCode>::read(Json(27), key, refs, error));
}

}  // namespace
