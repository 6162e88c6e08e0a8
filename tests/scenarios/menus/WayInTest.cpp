// The whole way in on the real scenes: the start scene, the main menu and its garage, the
// selection screen and the city with the garage's car; and the store panel of the menu paying
// through the reward routing.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/StoreScript.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace menu_test {
namespace {

namespace keys = game::keys;

/// Interstitials that close at once and load again by the next frame, so every request shows.
void quickAds(app::GameRuntime& runtime) {
    engine::AdServiceConfig ads;
    ads.interstitialSeconds = 0.05f;
    ads.videoSeconds = 1.0f;
    runtime.services().network().configure(ads);
    runtime.services().mediation().configure(ads);
}

TEST(WayIn, FromTheStartSceneThroughTheGarageToTheCityWithTheChosenCar) {
    engine::LogCapture log;
    MenuGame game(
        [](app::GameRuntime& runtime) {
            quickAds(runtime);
            runtime.store().setInt(keys::BoughtVehicle(3), 1);
        },
        std::nullopt, "");
    ASSERT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors());
    engine::SceneManager& scenes = game.runtime().scenes();
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);

    game.run(1.8);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0) << "the start scene waits 1.9 s";
    game.run(0.2);
    ASSERT_EQ(scenes.activeSceneName(), "MainMenu");
    EXPECT_EQ(log.count("scene loaded: MainMenu"), 1);

    // The garage: car 3 is chosen, then the start button three times within one second.
    game.frame();
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/Garage"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.click("Canvas/SelectVehicle/Next"));
    game.frame();
    ASSERT_EQ(game.stored(keys::CurrentVehicle), 3);
    const int shownBefore = game.runtime().services().network().state().interstitial.shows;
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(game.click("Canvas/SelectVehicle/StartButton")) << "press " << press + 1;
        EXPECT_TRUE(game.shown("Canvas/Loading"));
        game.run(0.4);
    }
    EXPECT_EQ(game.runtime().services().network().state().interstitial.shows - shownBefore, 3)
        << "an interstitial on every press";
    game.run(1.0);
    ASSERT_EQ(scenes.activeSceneName(), "LevelSelection");
    EXPECT_EQ(log.count("loading scene LevelSelection"), 1) << "exactly one load";
    EXPECT_EQ(log.count("scene loaded: LevelSelection"), 1);

    // The selection screen: the city is chosen by default.
    game.frame();
    ASSERT_TRUE(game.click("Canvas/Choice/Start"));
    game.run(2.2);
    ASSERT_EQ(scenes.activeSceneName(), "City");
    engine::GameObject* car = game::VehicleManagerScript::SelectedCar.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Car3");
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_EQ(game::VehicleManagerScript::selectedCarNo, 3);
}

using MenuStore = MenuTest;

TEST_F(MenuStore, TheStorePanelsOffersPayThroughTheRoutingIntoTheGarage) {
    start(quickAds);
    game->run(0.2);  // the wrappers load their videos
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Store"));
    EXPECT_TRUE(game->shown("Canvas/StorePanel"));
    const char* firstCounts[] = {"2", "10", "20", "10", "20", "30", "40"};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(game->text("Canvas/StorePanel/Offer" + std::to_string(k) + "/Count"), firstCounts[k - 1]) << k;

    for (const char* left : {"1", "4"}) {
        ASSERT_TRUE(game->click("Canvas/StorePanel/Offer1/Watch"));
        EXPECT_TRUE(game::StoreScript::GiveReward);
        game->run(1.5);
        EXPECT_FALSE(game::StoreScript::GiveReward);
        EXPECT_EQ(game->text("Canvas/StorePanel/Offer1/Count"), left);
    }
    EXPECT_EQ(game->stored(keys::GameScore), 1000);
    EXPECT_EQ(game->text("Canvas/MainMenuPanel/AccountGameScore"), "1000") << "paid through the garage";
    game->frame();
    EXPECT_EQ(game->text("Canvas/HUD/GameScore"), "1000");

    // Offer 7 one video short of paying: cash first, then diamonds.
    game->runtime().store().setInt(keys::Video(7), 1);
    ASSERT_TRUE(game->click("Canvas/StorePanel/Offer7/Watch"));
    game->run(1.5);
    EXPECT_EQ(game->stored(keys::GameScore), 151000);
    EXPECT_EQ(game->stored(keys::Diamonds), 100);
    EXPECT_EQ(game->text("Canvas/HUD/DiamondText"), "100");
    EXPECT_EQ(game->text("Canvas/StorePanel/Offer7/Count"), "8");

    ASSERT_TRUE(game->click("Canvas/StorePanel/Close"));
    EXPECT_FALSE(game->shown("Canvas/StorePanel"));
}

}  // namespace
}  // namespace menu_test
