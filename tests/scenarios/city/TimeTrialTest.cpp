// The time trial on the real city: the clock's text, and the time-out in the frame that takes
// the clock past zero, handled once: one panel, one advertisement request, and bought time does
// not restart a finished trial. The trial starts again from the time-out panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/CityFixture.h"
#include "engine/core/Log.h"
#include "game/level/GameController.h"
#include "game/state/Keys.h"

namespace city_test {
namespace {

using game::GameController;
using CityTimeTrial = CityTest;

TEST_F(CityTimeTrial, TheClockReadsMinutesSecondsAndTenths) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {65.4f, "01:05:04"},
        {125.0f, "02:05:00"},
        {9.96f, "00:09:10"},
        {600.0f, "10:00:00"},
        {9.5f, "00:09:05"},
        {0.04f, "00:00:00"},
        {0.0f, "00:00:00"},
        {0.5f - 0.6f, "00:00:-01"},  // a clock just past zero
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(game->controller().FormatTime(c.seconds), c.text) << c.seconds;

    // The offer shows the route's time allowed in the same format.
    GameController& gc = game->controller();
    game->placeCarAt(game->at("All_Check_Point/TimeMode"));
    ASSERT_TRUE(game->at("Canvas/TimeTrialPanel").activeSelf());
    EXPECT_EQ(game->text("Canvas/TimeTrialPanel/Info"), gc.FormatTime(gc.TimeArray.at(static_cast<std::size_t>(gc.rand))));
}

TEST_F(CityTimeTrial, TimesOutInTheFrameThatCrossesZeroAndAsksForOneAdvertisement) {
    GameController& gc = game->controller();
    ASSERT_TRUE(game->startTask("TimeMode", "Canvas/TimeTrialPanel"));
    ASSERT_TRUE(GameController::isTimemode);
    engine::GameObject* route = GameController::SelectedPoint.get();
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(game->passCheckpointsByTeleport(0, 1));
    game->run(0.5);
    EXPECT_LT(gc.currentTime, gc.TimeArray.at(static_cast<std::size_t>(gc.rand))) << "the clock runs";

    engine::LogCapture log;
    gc.currentTime = 0.5f;
    // A 0.6 s frame of game time: real frames are cut at 0.25 s, so the game runs 2.4 times faster.
    engine::World& world = game->world();
    world.setTimeScale(2.4f);
    world.frame(0.25f);
    world.setTimeScale(1.0f);
    EXPECT_NEAR(gc.currentTime, -0.1f, 1e-4f);
    EXPECT_EQ(game->text("Canvas/Timemode_UI/Time"), gc.FormatTime(gc.currentTime)) << "the last reading is shown";
    EXPECT_TRUE(game->at("Canvas/FailPanelTimeMode").activeSelf()) << "ended in the same frame";
    EXPECT_FALSE(game->at("Canvas/Timemode_UI").activeSelf());
    EXPECT_FALSE(game->at("Canvas/CheckpoinMode_UI").activeSelf());
    EXPECT_FALSE(route->activeSelf());
    for (const engine::Transform* checkpoint : route->transform().children())
        EXPECT_FALSE(checkpoint->gameObject().activeSelf()) << checkpoint->gameObject().name();
    EXPECT_TRUE(GameController::isTimeTaskComplete);
    EXPECT_EQ(log.count("Game Fail"), 1);
    EXPECT_EQ(log.count("interstitial requested"), 0) << "asked for after the panel";

    // Bought time while the time-out panel is open does not restart the trial.
    game->runtime().store().setInt(game::keys::Diamonds, 1);
    gc.Increase5Seconds();
    EXPECT_NEAR(gc.currentTime, 9.9f, 1e-4f);
    game->run(3.0);
    EXPECT_NEAR(gc.currentTime, 9.9f, 1e-4f) << "the clock stays stopped";
    EXPECT_EQ(game->text("Canvas/Timemode_UI/Time"), "00:00:-01");
    EXPECT_EQ(log.count("Game Fail"), 1) << "the time-out is handled once";
    EXPECT_EQ(log.count("interstitial requested"), 1);
    EXPECT_EQ(game->runtime().services().mediation().state().interstitial.shows, 1);
    EXPECT_FALSE(game->at("Canvas/GameCompletePanel").activeSelf());

    // The panel's retry starts the same route again with its full time.
    ASSERT_TRUE(game->click("Canvas/FailPanelTimeMode/Retry"));
    EXPECT_FALSE(game->at("Canvas/FailPanelTimeMode").activeSelf());
    EXPECT_EQ(GameController::SelectedPoint.get(), route);
    EXPECT_TRUE(game->at("Canvas/Timemode_UI").activeSelf());
    EXPECT_FALSE(GameController::isTimeTaskComplete);
    const float full = gc.TimeArray.at(static_cast<std::size_t>(gc.rand));
    EXPECT_FLOAT_EQ(gc.currentTime, full);
    game->run(1.0);
    EXPECT_NEAR(gc.currentTime, full - 1.0f, 0.05f);
    ASSERT_TRUE(game->passRouteByTeleport()) << "and can be finished";
    EXPECT_EQ(log.count("Time Mode complete"), 1);
}

TEST_F(CityTimeTrial, TenMoreSecondsCostADiamondOnTheTrialsDisplay) {
    GameController& gc = game->controller();
    ASSERT_TRUE(game->startTask("TimeMode", "Canvas/TimeTrialPanel"));
    game->run(0.5);
    gc.currentTime = 4.2f;
    EXPECT_TRUE(game->click("Canvas/Timemode_UI/AddTime"));
    EXPECT_NEAR(gc.currentTime, 4.2f, 1e-4f) << "no diamond, no time";

    game->runtime().store().setInt(game::keys::Diamonds, 1);
    EXPECT_TRUE(game->click("Canvas/Timemode_UI/AddTime"));
    EXPECT_NEAR(gc.currentTime, 14.2f, 1e-4f);
    EXPECT_EQ(game->stored(game::keys::Diamonds), 0);
    EXPECT_EQ(game->text("Canvas/HUD/TotalDiamonds"), "0");
}

}  // namespace
}  // namespace city_test
