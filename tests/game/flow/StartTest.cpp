// Level start: settings, flags, caption, tail light, the countdown, and the per-frame bonuses.
#include <string>

#include "engine/application/Application.h"
#include "engine/core/Log.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ColorCorrection.h"
#include "engine/ui/Text.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"
#include "tests/game/flow/LevelFixture.h"

namespace flow_test {
namespace {

using game::GamePlayScript;
namespace keys = game::keys;

// The saved settings and quality level before the start, with the camera effect and volumes
// expected after it.
struct SettingsCase {
    int quality;
    int music;
    int audio;
    bool keepsColorCorrection;
    float musicVolume;
    float masterVolume;
};

class StartSettingsTest : public LevelFixture, public ::testing::WithParamInterface<SettingsCase> {};

// Music is judged by the level's own audio source and the audio setting by the listener's master
// volume, so one can be silent while the other is on. A stored value other than 1 means off, which
// the cases try with both 0 and 2.
TEST_P(StartSettingsTest, QualityFiveKeepsColourCorrectionAndOnlyOneTurnsSoundOn) {
    const SettingsCase& c = GetParam();
    // Set before load(), because the level decides about the colour correction as it starts.
    engine::Application::setQualityLevel(c.quality);
    store().setInt(keys::MusicActive, c.music);
    store().setInt(keys::AudioActive, c.audio);
    engine::LogCapture log;
    load();
    run(0.1f);  // the removed effect goes at the end of its frame
    EXPECT_EQ(object("MainCamera").getComponent<engine::ColorCorrection>() != nullptr, c.keepsColorCorrection);
    EXPECT_FLOAT_EQ(gp->GameSound->volume(), c.musicVolume);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.masterVolume);
    EXPECT_EQ(log.count(c.music == 1 ? "Music On" : "Music OFF"), 1);
    EXPECT_EQ(log.count(c.audio == 1 ? "AudioActive On" : "AudioActive OFF"), 1);
    // The quality level and the listener's volume are static and outlive the runtime, so they are
    // put back for the tests that follow.
    engine::Application::reset();
    engine::AudioListener::setVolume(1.0f);
}

// The third case has music on at volume 1 under a master volume of 0, which shows that the two
// settings do not affect each other.
INSTANTIATE_TEST_SUITE_P(Settings, StartSettingsTest,
                         ::testing::Values(SettingsCase{5, 1, 1, true, 1.0f, 1.0f}, SettingsCase{4, 0, 1, false, 0.0f, 1.0f},
                                           SettingsCase{0, 1, 2, false, 1.0f, 0.0f},
                                           SettingsCase{5, 2, 0, true, 0.0f, 0.0f}));

// The flags begin as true and the time scale as 0, so the values checked afterwards can come only
// from the level's start and not from defaults.
TEST_F(LevelFixture, StartClearsTheFlagsAndSetsUpTheLevel) {
    GamePlayScript::resetcar = true;
    GamePlayScript::doublecashstatus = true;
    store().setInt(keys::C_Level, 7);
    store().setInt(keys::CurrentVehicle, 1);
    world->setTimeScale(0.0f);  // as a pause in the scene before left it
    engine::LogCapture log;
    load();
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(GamePlayScript::resetcar);
    EXPECT_FALSE(GamePlayScript::doublecashstatus);
    EXPECT_EQ(GamePlayScript::inst.get(), gp);
    EXPECT_EQ(gp->state, 0);
    EXPECT_EQ(GamePlayScript::lastCheckpointPosition.get(), &startPoint->transform());
    EXPECT_EQ(text(gp->levelText), "Level 7");
    EXPECT_EQ(log.count("ADS"), 1);
    // Stops the test if another car was selected, since the tail light below is looked up by this
    // number.
    ASSERT_EQ(game::VehicleManagerScript::selectedCarNo, 1);
    EXPECT_EQ(gp->backLightMat, gp->backLights[1]);
}

// Reads the caption in the middle of each second: "3" at 0.5 s, "2" at 1.5 s and "1" at 2.5 s. The
// five paused seconds do not count, so the last 0.6 s brings game time to 3.1 s, just past the
// handover.
TEST_F(LevelFixture, CountdownHandsTheControlsOverAfterThreeSeconds) {
    load();
    const std::pair<float, const char*> digits[] = {{0.5f, "3"}, {1.5f, "2"}, {2.5f, "1"}};
    float elapsed = 0.0f;
    for (const auto& [at, digit] : digits) {
        run(at - elapsed);
        elapsed = at;
        SCOPED_TRACE(at);
        EXPECT_EQ(text(gp->Starttext), digit);
        EXPECT_FALSE(gp->Controls->activeSelf());
        EXPECT_TRUE(gp->levelText->gameObject().activeSelf());
    }
    // A pause holds the countdown where it is.
    gp->pausebuttonclicked();
    run(5.0f);
    EXPECT_EQ(text(gp->Starttext), "1");
    gp->Resume();
    run(0.6f);
    EXPECT_TRUE(gp->Controls->activeSelf());
    EXPECT_FALSE(gp->levelText->gameObject().activeSelf());
    EXPECT_FALSE(gp->Starttext->gameObject().activeSelf());
}

// Cash, diamonds and the two paid flags before the level's first frame, and the diamonds and flags
// expected after it.
struct BonusCase {
    const char* name;
    int gameScore;
    int diamonds;
    int cashup;
    int diamondup;
    int diamondsAfter;
    int cashupAfter;
    int diamondupAfter;
};

class BonusTest : public LevelFixture, public ::testing::WithParamInterface<BonusCase> {};

// Each bonus adds 10 diamonds, at 10,000 cash and at 100 diamonds, and both marks are inclusive.
// The cash bonus is handled first and can trigger the other in the same frame: 95 + 10 = 105
// reaches 100, so 10 more make 115 and both flags are set.
TEST_P(BonusTest, EachOneTimeBonusIsPaidOnceWhenItsThresholdIsMet) {
    const BonusCase& c = GetParam();
    store().setInt(keys::GameScore, c.gameScore);
    store().setInt(keys::Diamonds, c.diamonds);
    store().setInt(keys::cashup, c.cashup);
    store().setInt(keys::diamondup, c.diamondup);
    load();  // one frame: the first per-frame step
    EXPECT_EQ(stored(keys::Diamonds), c.diamondsAfter);
    EXPECT_EQ(stored(keys::cashup), c.cashupAfter);
    EXPECT_EQ(stored(keys::diamondup), c.diamondupAfter);
    // The caption is compared only where a bonus was paid; the other cases say nothing about its
    // text.
    if (c.diamondsAfter != c.diamonds) {
        EXPECT_EQ(text(gp->diamondText), std::to_string(c.diamondsAfter));
    }
    // Fifty more frames with the thresholds still met: the flags must hold back a second payment.
    run(1.0f);
    EXPECT_EQ(stored(keys::Diamonds), c.diamondsAfter) << "paid once";
}

// 9999 and 10000 pin the cash mark from both sides. With both flags already set, 12,000 cash and
// 150 diamonds pay nothing.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, BonusTest,
    ::testing::Values(BonusCase{"JustBelowTheCashMark", 9999, 0, 0, 0, 0, 0, 0},
                      BonusCase{"AtTheCashMark", 10000, 0, 0, 0, 10, 1, 0},
                      BonusCase{"CashBonusFeedsTheDiamondBonus", 12000, 95, 0, 0, 115, 1, 1},
                      BonusCase{"BothPaidBefore", 12000, 150, 1, 1, 150, 1, 1},
                      BonusCase{"DiamondsAloneAtTheirMark", 0, 100, 0, 0, 110, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flow_test
