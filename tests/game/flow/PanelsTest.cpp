// Pause, the fail panel's revive offer, game over, level complete and the doubled reward.
#include <string>

#include "engine/ads/AdServiceConfig.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MediationAdsManager.h"
#include "game/state/Keys.h"
#include "tests/game/flow/LevelFixture.h"

namespace flow_test {
namespace {

using game::GamePlayScript;
namespace keys = game::keys;

// The capture starts after the level has run for half a second, and shows are compared with the
// count taken then, so requests made during the start do not disturb the result. Resume comes
// before the settings button so that the second freeze is seen to start from a time scale of 1.
TEST_F(LevelFixture, PauseFreezesTimeOpensThePanelAndAsksForAnInterstitial) {
    load();
    run(0.5f);
    engine::LogCapture log;
    const int before = mediation().state().interstitial.shows;
    gp->pausebuttonclicked();
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(gp->PauseDialouge->activeSelf());
    EXPECT_EQ(log.count("INTER"), 1);
    EXPECT_EQ(mediation().state().interstitial.shows, before + 1);
    gp->Resume();
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    gp->SettingssssClicked();
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);
}

// Samples the counter in the middle of each second, away from the moments when the digit changes.
// After the last sample at 5.5 s, one more second brings the clock to 6.5 s, past the end of the
// offer.
TEST_F(LevelFixture, ReviveOfferLastsSixSecondsAndARespawnDoesNotStopIt) {
    load();
    gp->FailetoStunt();
    EXPECT_TRUE(gp->GameFailStuntPanel->activeSelf());
    EXPECT_TRUE(gp->ReviveButton->interactable);
    const std::pair<float, const char*> digits[] = {{0.5f, "5"}, {1.5f, "4"}, {2.5f, "3"},
                                                    {3.5f, "2"}, {4.5f, "1"}, {5.5f, "0"}};
    float elapsed = 0.0f;
    for (const auto& [at, digit] : digits) {
        // The table holds absolute times, so only the difference is run: from 0.5 s to 1.5 s that
        // is 1.0 s, or 50 frames.
        run(at - elapsed);
        elapsed = at;
        SCOPED_TRACE(at);
        EXPECT_EQ(text(gp->counterText), digit);
        EXPECT_TRUE(gp->ReviveButton->interactable);
        // Comparing floats with == is exact here, as at is copied from the table's own 2.5f and
        // never computed.
        if (at == 2.5f) gp->Respawncar();  // the revive closes the panel; the countdown goes on
    }
    EXPECT_FALSE(gp->GameFailStuntPanel->activeSelf());
    run(1.0f);
    EXPECT_FALSE(gp->ReviveButton->interactable);
}

// The second fail comes 3.5 s after the first. Three seconds later the first offer's six seconds
// are over (6.5 s), yet the button must still work and the counter must show the second offer's
// "2". Were the first countdown still alive, it would have disabled the button by then. Another
// 3.0 s ends the second offer.
TEST_F(LevelFixture, ASecondFailGetsAFreshOfferAndTheFirstCountdownStandsDown) {
    load();
    gp->FailetoStunt();
    run(2.5f);
    gp->Respawncar();
    run(1.0f);
    gp->FailetoStunt();  // 3.5 s after the first fail
    run(3.0f);           // the first countdown would have ended here
    EXPECT_TRUE(gp->ReviveButton->interactable);
    EXPECT_EQ(text(gp->counterText), "2");
    run(3.0f);
    EXPECT_FALSE(gp->ReviveButton->interactable);
    EXPECT_EQ(text(gp->counterText), "0");
}

TEST_F(LevelFixture, GameOverShowsTheBannerThenThePanelTwoSecondsLater) {
    load();
    // Longer than the three-second start countdown, so the controls are on and there is something
    // for the game over to hide.
    run(3.5f);
    ASSERT_TRUE(gp->Controls->activeSelf());
    ASSERT_TRUE(gp->GameSound->isPlaying());
    gp->ShowGameOver();
    EXPECT_FALSE(gp->GameSound->isPlaying());
    EXPECT_TRUE(gp->completeSound->isPlaying());
    EXPECT_TRUE(gp->FailedImg->activeSelf());
    EXPECT_FALSE(gp->Controls->activeSelf());
    // The panel is due at 2.0 s: the checks at 1.5 s and 2.1 s lie on either side of it.
    run(1.5f);
    EXPECT_TRUE(gp->FailedImg->activeSelf());
    EXPECT_FALSE(gp->FailDialog->activeSelf());
    run(0.6f);
    EXPECT_FALSE(gp->FailedImg->activeSelf());
    EXPECT_TRUE(gp->FailDialog->activeSelf());
}

// Starts from a pause, so HomeClicked has to restore the time scale before its timed wait can
// pass. The two runs stop at 1.8 s, just before the load begins, and at 2.3 s, when the menu is
// the active scene. After that the test asks the runtime, not gp, since the level has been left.
TEST_F(LevelFixture, HomeLeavesThroughTheTimedLoaderOnce) {
    load();
    gp->pausebuttonclicked();
    // Created after the pause, whose own interstitial request is thus left out of the count of two
    // below.
    engine::LogCapture log;
    gp->HomeClicked();
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    EXPECT_TRUE(gp->Loading->activeSelf());
    EXPECT_TRUE(gp->startingGame);
    gp->HomeClicked();  // a second tap while the first is under way starts no second load
    EXPECT_EQ(log.count("INTER"), 2) << "each tap asks for an interstitial";
    run(1.8f);
    EXPECT_FALSE(gp->sceneLoadingOperation) << "the load begins 1.9 s after the tap";
    ASSERT_EQ(runtime->scenes().activeSceneName(), "Levels");
    run(0.5f);
    EXPECT_EQ(runtime->scenes().activeSceneName(), "MainMenu");
}

// The saved state before a completed level and the values expected in the store after it.
struct UnlockCase {
    const char* name;
    int unlocked;  // "T_Levels"; 0 leaves it absent
    int level;     // "C_Level"
    int tenthlevel;
    int unlockedAfter;
    int diamondsAfter;  // from 30
};

class UnlockTest : public LevelFixture, public ::testing::WithParamInterface<UnlockCase> {};

// A new level opens when the one completed equals the highest unlocked: 5 with 5 gives 6, while 3
// with 5 leaves 5. Level 20 has nothing after it and instead pays 100 diamonds (30 becomes 130),
// guarded by the tenthlevel flag so that a repeat pays nothing.
TEST_P(UnlockTest, OnlyTheFrontierUnlocksAndLevelTwentyPaysItsBonusOnce) {
    const UnlockCase& c = GetParam();
    // Written only when non-zero, so that the fresh-store case meets a missing key and not a
    // stored 0.
    if (c.unlocked) store().setInt(keys::T_Levels, c.unlocked);
    store().setInt(keys::C_Level, c.level);
    store().setInt(keys::tenthlevel, c.tenthlevel);
    store().setInt(keys::Diamonds, 30);
    load();
    engine::LogCapture log;
    gp->ShowGameComplete();
    EXPECT_TRUE(gp->CompleteImg->activeSelf());
    EXPECT_EQ(stored(keys::T_Levels), c.unlockedAfter);
    // An absent key counts as level 1, so the fresh store goes from 1 to 2 and logs one line.
    // Where the unlocked level stays the same, no line is expected.
    EXPECT_EQ(log.count("NEXT LEVEL"), c.unlockedAfter != (c.unlocked ? c.unlocked : 1) ? 1 : 0);
    EXPECT_EQ(stored(keys::Diamonds), c.diamondsAfter);
    EXPECT_EQ(text(gp->diamondText), std::to_string(c.diamondsAfter));
    // Completing level 20 leaves the flag at 1 whether or not it was set before; other levels must
    // not touch it.
    EXPECT_EQ(stored(keys::tenthlevel), c.level == 20 ? 1 : c.tenthlevel);
}

// Covers the frontier, a replayed level, a missing key, the step from 19 to 20, and level 20 both
// with and without its bonus still due.
INSTANTIATE_TEST_SUITE_P(Unlocks, UnlockTest,
                         ::testing::Values(UnlockCase{"Frontier", 5, 5, 0, 6, 30},
                                           UnlockCase{"EarlierLevel", 5, 3, 0, 5, 30},
                                           UnlockCase{"FirstLevelOfAFreshStore", 0, 1, 0, 2, 30},
                                           UnlockCase{"NineteenOpensTwenty", 19, 19, 0, 20, 30},
                                           UnlockCase{"LastLevelFirstTime", 20, 20, 0, 20, 130},
                                           UnlockCase{"LastLevelAgain", 20, 20, 1, 20, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Completes level 7 (Levelscash[7] = 500) with 1,000 cash banked and waits for the count-ups.
class CompleteTest : public LevelFixture {
protected:
    // The base call comes first because it creates the runtime behind store(). The values are
    // written before load() so that the level starts with them.
    void SetUp() override {
        LevelFixture::SetUp();
        store().setInt(keys::C_Level, 7);
        store().setInt(keys::T_Levels, 7);
        store().setInt(keys::GameScore, 1000);
        store().setInt(keys::Best, 40);
    }
    void loadLevel() {
        load();
        // Has to follow load(), which fills this slot with 700.
        gp->Levelscash[7] = 500;
        run(3.5f);
    }
};

// The panel opens 2 s after completion, checked at 1.9 s and 2.1 s. At that point the store still
// holds 1000; once the count-ups are over it holds 1000 + 500 = 1500. Best grows by the whole new
// total and not by the reward alone: 40 + 1500 = 1540.
TEST_F(CompleteTest, TheRewardIsBankedOnlyWhenTheCountUpEnds) {
    loadLevel();
    gp->ShowGameComplete();
    EXPECT_EQ(text(gp->TotalCashText), "1000");
    run(1.9f);
    EXPECT_TRUE(gp->CompleteImg->activeSelf());
    EXPECT_FALSE(gp->CompleteDialog->activeSelf());
    run(0.2f);
    EXPECT_FALSE(gp->CompleteImg->activeSelf());
    EXPECT_TRUE(gp->CompleteDialog->activeSelf());
    EXPECT_EQ(stored(keys::GameScore), 1000) << "nothing is banked while the reward counts up";
    run(3.0f);
    EXPECT_EQ(text(gp->RewardCash), "500");
    EXPECT_EQ(stored(keys::GameScore), 1500);
    EXPECT_EQ(stored(keys::Best), 40 + 1500);
    EXPECT_EQ(text(gp->TotalCashText), "1500");
}

TEST_F(CompleteTest, PausingBeforeThePanelDelaysItByThePause) {
    loadLevel();
    gp->ShowGameComplete();
    run(1.0f);
    gp->pausebuttonclicked();
    run(4.0f);
    gp->Resume();
    run(0.9f);
    EXPECT_FALSE(gp->CompleteDialog->activeSelf());
    run(0.2f);
    EXPECT_TRUE(gp->CompleteDialog->activeSelf());
}

// The doubled reward adds 2 * 500 to the 1500 already banked, giving 2500. Best again gains the
// full total: 1540 + 2500 = 4040. The flag is up while the video is pending and down once the
// payment is made.
TEST_F(CompleteTest, ARewardedDoublePaysTheLevelTwiceMore) {
    engine::AdServiceConfig shortVideos;
    shortVideos.videoSeconds = 2.0f;
    network().configure(shortVideos);
    loadLevel();
    gp->ShowGameComplete();
    run(5.0f);
    // Checked as a precondition, because the sums below start from a first reward that is already
    // banked.
    ASSERT_EQ(stored(keys::GameScore), 1500);
    gp->DoubleCash();
    EXPECT_TRUE(GamePlayScript::doublecashstatus);
    EXPECT_EQ(network().state().video.shows, 1) << "the ad network goes first";
    EXPECT_EQ(mediation().state().video.shows, 0);
    run(3.5f);  // the 2 s video, then the total counts up
    EXPECT_FALSE(GamePlayScript::doublecashstatus);
    EXPECT_EQ(stored(keys::GameScore), 2500);
    EXPECT_EQ(stored(keys::Best), 40 + 1500 + 2500);
    EXPECT_EQ(text(gp->TotalCashText), "2500");
    EXPECT_FALSE(gp->doubleCashbtn->activeSelf());
}

// Whether each service has a video to show, and how many shows each should then record.
struct VideoCase {
    bool networkFills;
    bool mediationFills;
    int networkShows;
    int mediationShows;
};

class DoubleOfferTest : public LevelFixture, public ::testing::WithParamInterface<VideoCase> {};

// Offers the video to the ad network and turns to mediation when the network has none. The flag
// must be set exactly when one of them shows a video, so with no fill at all (0 + 0) it stays
// false.
TEST_P(DoubleOfferTest, TheNetworkGoesFirstThenMediationThenNothing) {
    const VideoCase& c = GetParam();
    engine::AdServiceConfig config;
    config.videoFills = c.networkFills;
    network().configure(config);
    // The same settings object is used again, so the two services differ in nothing but whether
    // they fill.
    config.videoFills = c.mediationFills;
    mediation().configure(config);
    load();
    run(0.5f);
    gp->DoubleCash();
    EXPECT_EQ(network().state().video.shows, c.networkShows);
    EXPECT_EQ(mediation().state().video.shows, c.mediationShows);
    EXPECT_EQ(GamePlayScript::doublecashstatus, c.networkShows + c.mediationShows == 1);
}

// With both filling, mediation gets no request it shows; with the network empty, mediation steps
// in; with both empty, nothing is shown.
INSTANTIATE_TEST_SUITE_P(Services, DoubleOfferTest,
                         ::testing::Values(VideoCase{true, true, 1, 0}, VideoCase{false, true, 0, 1},
                                           VideoCase{false, false, 0, 0}));

}  // namespace
}  // namespace flow_test
