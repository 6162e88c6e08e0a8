// The game-services wrapper over the local client: sign-in at start with the welcome bonus
// once, sign-in first for every operation, the top-score fetch, one wrapper for the run.
#include <gtest/gtest.h>

#include "engine/ads/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/gameservices/GameServicesClient.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/services/GameServicesCenter.h"
#include "game/services/ServicesClasses.h"
#include "game/state/Keys.h"

namespace {

using engine::GameServicesClient;
using engine::ServiceScreen;
using engine::SignInOutcome;
using game::GameServicesCenter;
namespace keys = game::keys;

/// Advances the client at each frame's end, as the runtime does.
class ClientStep final : public engine::System {
public:
    explicit ClientStep(GameServicesClient& client) : client_(client) {}
    // A request made inside a frame moves on when that frame ends, so tests have to run frames
    // before they look for an answer.
    void frameEnd(float dt) override { client_.advance(dt); }

private:
    GameServicesClient& client_;
};

class GameServicesCenterTest : public ::testing::Test {
protected:
    // Static fields outlive the world, so they are reset here, and topScoreInfo separately, or one
    // test's result would show up in the next. Settings and store are installed before start()
    // creates the wrapper, which needs both for the welcome bonus and the achievement.
    void SetUp() override {
        game::registerServicesClasses();
        engine::ClassRegistry::instance().resetStaticFields();
        GameServicesCenter::topScoreInfo.reset();
        settings.gameServices.firstSignInAchievementId = "AchKerbsideWelcome";
        engine::BuildSettings::install(&settings);
        engine::PrefsStore::makeCurrent(&store);
        world.addSystem(step);
    }
    // The objects are destroyed while the store, the settings and the client step are still in
    // place. The global pointers are cleared last, because they point at members of this fixture.
    void TearDown() override {
        world.destroyAll();
        world.removeSystem(step);
        engine::PrefsStore::makeCurrent(nullptr);
        engine::BuildSettings::install(nullptr);
    }
    // Changes the sign-in answer alone and keeps the rest of the configuration. It can be called
    // again in mid-test to give the next request another outcome.
    void signIn(SignInOutcome outcome) {
        engine::GameServicesConfig config = client.config();
        config.signIn = outcome;
        client.configure(config);
    }
    /// The wrapper in the first scene, started by the first frame; its sign-in answered by the
    /// second.
    GameServicesCenter& start() {
        auto& center = world.createObject("GameServices").addComponent<GameServicesCenter>();
        center.leaderboadrId = board;
        frames(2);
        return center;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
    // -1 stands for an achievement with no recorded progress, which keeps it apart from a recorded
    // 0.
    double achievement() { return client.achievementProgress("AchKerbsideWelcome").value_or(-1.0); }

    const std::string board = "kerbside_top_drivers";
    engine::BuildSettings settings;
    engine::PrefsStore store;
    // The order of these members matters: step holds a reference to client and must be declared
    // after it. The world comes last and is therefore destroyed first.
    GameServicesClient client{":memory:"};
    ClientStep step{client};
    engine::World world;
};

TEST_F(GameServicesCenterTest, FirstSuccessfulSignInPaysTheWelcomeBonusOnce) {
    store.setInt(keys::GameScore, 250);
    engine::LogCapture log;
    GameServicesCenter& center = start();
    EXPECT_TRUE(center.isSignedIn());
    EXPECT_TRUE(client.state().initialized);
    // The stored 250 plus the bonus of 1000. The welcomeReward key set to 1 marks the bonus as
    // paid.
    EXPECT_EQ(store.getInt(keys::GameScore), 1250);
    EXPECT_EQ(store.getInt(keys::welcomeReward), 1);
    // The achievement is reported after the sign-in has succeeded, so its result needs one more
    // frame than the sign-in.
    frames(1);
    EXPECT_EQ(achievement(), 100.0);
    EXPECT_EQ(log.count("Building Player...."), 1);
    EXPECT_EQ(log.count("Welcome In Game "), 1);

    // The second sign-in repeats the achievement report and both log messages. Only the coins are
    // held back, by the welcomeReward mark.
    center.signOut();
    center.beginSignIn();
    frames(2);
    EXPECT_EQ(store.getInt(keys::GameScore), 1250) << "no second bonus";
    EXPECT_EQ(client.state().achievementReports, 2) << "the achievement is reported again";
    EXPECT_EQ(log.count("Welcome In Game "), 2);
    EXPECT_EQ(log.count("Signed In..."), 2);
}

TEST_F(GameServicesCenterTest, FailedSignInAtStartIsTriedAgainByALaterButton) {
    // Set before start(), so the wrapper's own sign-in is the one that fails. The mark stays
    // absent, which leaves the bonus open for a later success.
    signIn(SignInOutcome::Fail);
    engine::LogCapture log;
    GameServicesCenter& center = start();
    EXPECT_EQ(log.count("Failed to In..."), 1);
    EXPECT_EQ(store.getInt(keys::GameScore), 0);
    EXPECT_FALSE(store.hasKey(keys::welcomeReward));
    EXPECT_EQ(client.state().achievementReports, 0);

    signIn(SignInOutcome::Succeed);
    // Pressed while signed out, the button starts a sign-in and the screen follows once that is
    // answered. The two requests counted below are the failed one at start and this one.
    center.ShowLeaderBoard_UI();
    EXPECT_TRUE(client.state().screens.empty()) << "signing in first";
    frames(1);
    EXPECT_EQ(client.state().screens, (std::vector<ServiceScreen>{{ServiceScreen::Kind::Leaderboard, board}}));
    EXPECT_EQ(client.state().signInRequests, 2);

    // Signed in now: the achievements screen opens at once, with no sign-in call.
    center.ShowAchievement_UI();
    EXPECT_EQ(client.state().screens.back().kind, ServiceScreen::Kind::Achievements);
    EXPECT_EQ(client.state().signInRequests, 2);
}

TEST_F(GameServicesCenterTest, ScoreIsSubmittedOnlyAfterASuccessfulSignIn) {
    signIn(SignInOutcome::Fail);
    GameServicesCenter& center = start();
    // With Ask the request stays open until the test accepts or declines it.
    signIn(SignInOutcome::Ask);
    center.OnServicesSubmitScoreClicked(4200);
    client.declineSignIn();
    frames(1);
    EXPECT_EQ(client.state().scoreReports, 0) << "declined: nothing reported";

    // Two frames follow the acceptance, because the score can be reported only after the sign-in
    // is answered. A final count of 1 also shows that the declined submission was dropped and not
    // kept for later.
    center.OnServicesSubmitScoreClicked(4200);
    EXPECT_TRUE(client.state().signInPromptOpen);
    client.acceptSignIn();
    frames(2);
    EXPECT_EQ(client.state().scoreReports, 1);
    center.getTopScore(board);
    // The fetch goes through several steps, the board's scores and then the top player's profile,
    // so it is given four frames.
    frames(4);
    EXPECT_EQ(GameServicesCenter::topScoreInfo->score, 4200);
}

TEST_F(GameServicesCenterTest, TopScoreHoldsThePlaceholderUntilTheFetchArrives) {
    GameServicesCenter& center = start();
    client.addPlayer({"rival-7", "Rival"});
    client.recordScore(board, "rival-7", 9000);
    client.recordScore(board, "local-player", 300);
    // Empty until the first getTopScore. The call itself then fills in a placeholder, so a reader
    // finds a value at once and the real one replaces it some frames later.
    EXPECT_FALSE(GameServicesCenter::topScoreInfo.has_value());

    engine::LogCapture log;
    center.getTopScore(board);
    ASSERT_TRUE(GameServicesCenter::topScoreInfo.has_value());
    EXPECT_EQ(GameServicesCenter::topScoreInfo->name, "SonGoku");
    EXPECT_EQ(GameServicesCenter::topScoreInfo->score, 100);
    frames(4);
    EXPECT_EQ(GameServicesCenter::topScoreInfo->name, "Rival");
    EXPECT_EQ(GameServicesCenter::topScoreInfo->score, 9000);
    // The count covers both recorded scores, and the higher one, 9000 against 300, is listed as
    // the top.
    EXPECT_EQ(log.count("Leaderboard loading: " + board + " count = 2\n9000 by Rival"), 1);
    EXPECT_EQ(log.count("Top User Fetched with UserName:::Rival Having Score:: 9000"), 1);

    // A top entry whose profile does not come back.
    client.recordScore(board, "ghost-1", 12000);
    center.getTopScore(board);
    frames(4);
    EXPECT_EQ(GameServicesCenter::topScoreInfo->name, "**unk_ghost-1**");
    EXPECT_EQ(GameServicesCenter::topScoreInfo->score, 12000);

    // A failed load keeps the record.
    center.getTopScore("");
    frames(4);
    EXPECT_EQ(log.count("Error retrieving leaderboardi"), 1);
    // If the placeholder were written on every call, its 100 would stand here. It is used only
    // while there is no record yet.
    EXPECT_EQ(GameServicesCenter::topScoreInfo->score, 12000);
}

TEST_F(GameServicesCenterTest, OneWrapperLivesForTheRunAndALaterCopyServesItsScenesButtons) {
    engine::LogCapture log;
    GameServicesCenter& first = start();
    EXPECT_EQ(GameServicesCenter::Instance(), &first);
    // The copy is placed in the second scene, as a scene with its own wrapper object would have
    // it. The switch makes both exist at once, and the shared instance must stay with the first.
    engine::Scene& next = world.createScene("Again", 1);
    auto& copy = world.createObject("GameServices", nullptr, &next).addComponent<GameServicesCenter>();
    copy.leaderboadrId = board;
    world.switchToScene(next);
    frames(2);
    EXPECT_EQ(GameServicesCenter::instance.get(), &first) << "the first survives the load";
    EXPECT_EQ(log.count("Building Player...."), 1) << "the copy neither starts the client nor signs in";
    EXPECT_EQ(client.state().signInRequests, 1);
    // The screen opens with no frame in between, so the copy finds the sign-in already done by the
    // first wrapper. It uses its own board id.
    copy.ShowLeaderBoard_UI();
    EXPECT_EQ(client.state().screens, (std::vector<ServiceScreen>{{ServiceScreen::Kind::Leaderboard, board}}));
    // The third scene has no wrapper of its own, so the instance can only be the one carried over
    // from the first scene.
    world.switchToScene(world.createScene("Third", 2));
    frames(1);
    EXPECT_EQ(GameServicesCenter::instance.get(), &first);
}

}  // namespace
