// The main menu's dialogues and links on the real menu scene: the privacy dialogue once, the
// rating offer over several arrivals, the exit dialogue on the back key, the links, the
// consent answer and the release of what the previous scene left cached.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/ads/AdMediationService.h"
#include "engine/application/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/media/MaterialLibrary.h"
#include "game/state/Keys.h"

namespace menu_test {
namespace {

namespace keys = game::keys;

// Exercises the main menu's dialogues and links by arriving at the scene, pressing its controls
// and reading which canvas objects are shown. Opened addresses, the quit request and the network
// state are static in engine::Application, so a test sees the effect of a link there without
// leaving the game. The arrivals test is one long sequence in which each step depends on the count
// left in the store by those before it.
struct Arrival {
    bool privacy;
    bool rating;
};

TEST(MainMenuArrivals, PrivacyOnceAndTheRatingOfferOnEveryOtherArrivalUntilTaken) {
    MenuGame game;
    ASSERT_TRUE(game.loaded());
    game.frame();
    // The offer shows when the stored count is even: arrivals 2 and 4 have it, 1 and 3 do not. The
    // privacy dialogue belongs to the first arrival alone.
    const Arrival expected[] = {{true, false}, {false, true}, {false, false}, {false, true}};
    for (int arrival = 0; arrival < 4; ++arrival) {
        SCOPED_TRACE("arrival " + std::to_string(arrival + 1));
        // Building the game was already the first arrival, so only the later rounds make a new
        // one.
        if (arrival > 0) game.arrive();
        EXPECT_EQ(game.shown("Canvas/privacyDial"), expected[arrival].privacy);
        EXPECT_EQ(game.shown("Canvas/RateDialouge"), expected[arrival].rating);
        EXPECT_EQ(game.stored(keys::RateCont), arrival + 1);
        EXPECT_EQ(game.stored(keys::g), 1);
    }

    // Offline the offer does nothing and stays.
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    // Possible because the loop stops on the fourth arrival, one that leaves the offer open.
    ASSERT_TRUE(game.click("Canvas/RateDialouge/Rate"));
    EXPECT_EQ(game.stored(keys::Diamonds), 0);
    EXPECT_EQ(game.stored(keys::AlreadyRated), 0);
    EXPECT_TRUE(game.shown("Canvas/RateDialouge"));
    EXPECT_TRUE(engine::Application::openedAddresses().empty());

    engine::Application::setInternetReachability(engine::NetworkReachability::ViaCarrierDataNetwork);
    ASSERT_TRUE(game.click("Canvas/RateDialouge/Rate"));
    EXPECT_EQ(game.stored(keys::Diamonds), 20);
    EXPECT_EQ(game.text("Canvas/HUD/DiamondText"), "20") << "paid through the garage";
    EXPECT_EQ(game.stored(keys::AlreadyRated), 1);
    EXPECT_FALSE(game.shown("Canvas/RateDialouge"));
    // Exactly one address: the offline attempt must not have queued one. The size also has to hold
    // before the first entry is read.
    ASSERT_EQ(engine::Application::openedAddresses().size(), 1u);
    EXPECT_EQ(engine::Application::openedAddresses()[0], "market://details?id=com.brambleworks.kerbside");

    // Arrival 6 is the telling one. Its even count would bring the offer back if AlreadyRated did
    // not stop it.
    for (int arrival = 5; arrival <= 6; ++arrival) {
        game.arrive();
        EXPECT_FALSE(game.shown("Canvas/RateDialouge")) << "never again, arrival " << arrival;
    }
    EXPECT_EQ(game.stored(keys::Diamonds), 20);
}

using MainMenuScreen = MenuTest;

TEST_F(MainMenuScreen, TheBackKeyOpensTheExitDialogueWithAnInterstitialEachPress) {
    engine::LogCapture log;
    for (int press = 1; press <= 2; ++press) {
        // Press and release each get a frame, so that the second round counts as a new press and
        // not as a key still held.
        engine::Input::pressKey(engine::KeyCode::Escape);
        game->frame();
        engine::Input::releaseKey(engine::KeyCode::Escape);
        game->frame();
        EXPECT_TRUE(game->shown("Canvas/ExitDialouge")) << "press " << press;
        // The capture spans both rounds, so the count must equal the press number. The second
        // press asks for another interstitial although the dialogue is already open.
        EXPECT_EQ(log.count("MediationAdsManager: interstitial requested"), press);
    }
    ASSERT_TRUE(game->click("Canvas/ExitDialouge/No"));
    EXPECT_FALSE(game->shown("Canvas/ExitDialouge"));
    EXPECT_FALSE(engine::Application::quitRequested());
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/Exit"));
    ASSERT_TRUE(game->click("Canvas/ExitDialouge/Yes"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuScreen, LinksOpenTheirAddressesAndConsentReachesTheMediationService) {
    ASSERT_TRUE(game->shown("Canvas/privacyDial"));
    ASSERT_TRUE(game->click("Canvas/privacyDial/Policy"));
    // The click on Policy must leave the dialogue open, because Decline is in the same dialogue.
    ASSERT_TRUE(game->click("Canvas/privacyDial/Decline"));
    EXPECT_FALSE(game->shown("Canvas/privacyDial"));
    EXPECT_EQ(game->runtime().services().mediation().state().consent, false);
    ASSERT_TRUE(game->click("Canvas/MainMenuPanel/MoreGames"));
    // The whole list is compared, so the order counts and declining must not have opened an
    // address of its own.
    EXPECT_EQ(engine::Application::openedAddresses(),
              (std::vector<std::string>{game->runtime().services().settings().privacyPolicyUrl,
                                        "market://search?q=Brambleworks+Games"}));
}

TEST(MainMenuCreation, ReleasesWhatThePreviousSceneLeftCached) {
    MenuGame game([](app::GameRuntime&) {
        // Runs before the menu loads and keeps no reference to the material, so only the library's
        // cache still has it.
        engine::MaterialLibrary::instance().get("Leftover")->setColor({1, 0, 0, 1});
    });
    ASSERT_TRUE(game.loaded());
    // Uses find because it reports an absent name as null, which is what this check needs.
    EXPECT_EQ(engine::MaterialLibrary::instance().find("Leftover"), nullptr);
    EXPECT_NE(engine::MaterialLibrary::instance().find("Car0Body"), nullptr) << "the menu's own cars hold theirs";
}

}  // namespace
}  // namespace menu_test
