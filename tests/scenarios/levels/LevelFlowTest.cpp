// The numbered levels' flow on the real Levels scene, headless, in game time: the countdown and
// caption, the one-time bonuses, unlocking and banking at the goal, the doubled reward, the fail
// volumes and the paid respawn, the nitro, the driving aids, the navigation buttons and the star
// rating they store. The car
// reaches volumes by being put there; the physics step reports the contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "tests/support/SceneGame.h"
#include "engine/ads/AdServiceConfig.h"
#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/contacts/VehicleNitro.h"
#include "game/flow/GamePlayScript.h"
#include "game/state/Keys.h"

namespace levels_test {
namespace {

namespace keys = game::keys;
using engine::GameObject;
using game::GamePlayScript;
using game::VehicleNitro;

constexpr double countdownSeconds = 3.1;

/// "Levels" at a level, with the store and the ad stand-ins prepared by before.
class Level {
public:
    // The two level keys are written first and before runs last, so a test's own preparation can
    // add keys or overwrite these two.
    Level(int level, int unlocked, const std::function<void(app::GameRuntime&)>& before = {})
        : game("Levels", 1, [&](app::GameRuntime& runtime) {
              runtime.store().setInt(keys::C_Level, level);
              runtime.store().setInt(keys::T_Levels, unlocked);
              if (before) before(runtime);
          }) {
        // A constructor cannot use ASSERT, which returns from its function, so a failed load is
        // recorded here and the test carries on.
        EXPECT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors());
    }

    GamePlayScript& flow() { return *GamePlayScript::inst; }
    // The level number is read from the store at each call, not kept from the constructor, so once
    // Next has raised C_Level the same name is looked up under the new level.
    GameObject& part(const std::string& name) {
        return game.at("Levels/Level" + std::to_string(game.stored(keys::C_Level)) + "/" + name);
    }
    engine::RigidBody& body() { return *game.car().getComponent<engine::RigidBody>(); }
    /// Puts the car at rest on a volume of the course and lets one physics step see the contact.
    void putCarOn(const GameObject& spot) {
        game.runtime().place(game.car(), spot.transform().position() + glm::vec3(0.0f, 0.6f, 0.0f),
                             spot.transform().rotation());
        // This also moves the game clock, so every placing adds 0.05 s to whatever is timed from
        // the contact. The sums in the tests below count it.
        game.run(0.05);
    }
    void putCarAtStart() { putCarOn(game.at("CarStartPos")); }
    engine::EventTrigger& control(const std::string& name) {
        return *game.at("Canvas/Controls/" + name).getComponent<engine::EventTrigger>();
    }
    bool active(const std::string& path) { return game.at(path).activeSelf(); }

    test_support::SceneGame game;
};

/// Short rewarded videos from the named service, the other one with none.
std::function<void(app::GameRuntime&)> videosFrom(bool network) {
    // The configurations are captured by value of network because the returned function runs after
    // this call has ended. With true the network service has 2 s videos and mediation has none;
    // with false it is the other way round, so a reward that arrives shows which service played
    // it.
    return [network](app::GameRuntime& runtime) {
        engine::AdServiceConfig fills;
        fills.videoSeconds = 2.0f;
        engine::AdServiceConfig none;
        none.videoFills = false;
        runtime.services().network().configure(network ? fills : none);
        runtime.services().mediation().configure(network ? none : fills);
    };
}

// The readings at 0.5, 1.5 and 2.5 s fall in the middle of each count, so a frame more or less
// cannot change the digit that is expected.
TEST(LevelStart, TheCaptionAndTheCountdownHandTheControlsOverAfterThreeSeconds) {
    Level level(7, 7);
    level.game.run(0.5);
    EXPECT_EQ(level.game.text("Canvas/HUD/LevelText"), "Level 7");
    EXPECT_EQ(level.game.text("Canvas/HUD/StartText"), "3");
    EXPECT_FALSE(level.active("Canvas/Controls"));
    level.game.run(1.0);
    EXPECT_EQ(level.game.text("Canvas/HUD/StartText"), "2");
    level.game.run(1.0);
    EXPECT_EQ(level.game.text("Canvas/HUD/StartText"), "1");
    EXPECT_FALSE(level.active("Canvas/Controls"));
    level.game.run(0.6);
    EXPECT_TRUE(level.active("Canvas/Controls"));
    EXPECT_FALSE(level.active("Canvas/HUD/LevelText"));
    EXPECT_FALSE(level.active("Canvas/HUD/StartText"));
}

struct BonusCase {
    // This becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int gameScore;
    int diamonds;
    int diamondsAfter;
};

class LevelBonus : public ::testing::TestWithParam<BonusCase> {};

// The cash bonus has to be paid before the diamonds are checked. With 12000 cash and 95 diamonds,
// the first 10 make 105, which reaches the 100 mark in the same frame and brings 10 more: 115. The
// further second of play shows that the stored flags stop a second payment.
TEST_P(LevelBonus, TheFirstFramePaysEachDueBonusOnce) {
    const BonusCase& c = GetParam();
    Level level(1, 1, [&](app::GameRuntime& runtime) {
        runtime.store().setInt(keys::GameScore, c.gameScore);
        runtime.store().setInt(keys::Diamonds, c.diamonds);
    });
    level.game.runtime().step();
    EXPECT_EQ(level.game.stored(keys::Diamonds), c.diamondsAfter);
    level.game.run(1.0);
    EXPECT_EQ(level.game.stored(keys::Diamonds), c.diamondsAfter);
    EXPECT_EQ(level.game.stored(keys::cashup), c.gameScore >= 10000 ? 1 : 0);
    // The flag is judged by the diamonds after the payment, because the cash bonus alone can lift
    // the count over 100, as from 95.
    EXPECT_EQ(level.game.stored(keys::diamondup), c.diamondsAfter >= 100 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, LevelBonus,
                         ::testing::Values(BonusCase{"CashJustBelow", 9999, 0, 0}, BonusCase{"CashAtTheMark", 10000, 0, 10},
                                           BonusCase{"BothInOneFrame", 12000, 95, 115}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnlockCase {
    const char* name;
    int unlocked;
    int level;
    int unlockedAfter;
};

class LevelUnlock : public ::testing::TestWithParam<UnlockCase> {};

// T_Levels moves only when the level played equals it: 5 played with 5 unlocked gives 6, while 3
// played with 5 unlocked leaves 5. The goal is touched about 0.1 s in, so the unlock does not
// depend on the countdown having ended.
TEST_P(LevelUnlock, TheGoalUnlocksTheNextLevelOnlyFromTheFrontier) {
    const UnlockCase& c = GetParam();
    Level level(c.level, c.unlocked);
    level.game.run(0.1);
    level.putCarOn(level.part("Goal"));
    EXPECT_TRUE(level.active("Canvas/CompleteImg"));
    EXPECT_EQ(level.game.stored(keys::T_Levels), c.unlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(Unlocks, LevelUnlock,
                         ::testing::Values(UnlockCase{"Frontier", 5, 5, 6}, UnlockCase{"EarlierLevel", 5, 3, 5},
                                           UnlockCase{"NineteenOpensTheLast", 19, 19, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first finish pays 100 diamonds, 30 to 130, and sets tenthlevel; the second finds it set and
// leaves 130. T_Levels stays at 20 both times, although level 20 is the frontier.
TEST(LevelComplete, TheLastLevelTwiceUnlocksNothingAndPaysItsDiamondsOnce) {
    Level level(20, 20, [](app::GameRuntime& runtime) {
        runtime.store().setInt(keys::Diamonds, 30);
        // Without this flag, a total of 130 would also be due the 10 diamonds of the 100 mark, and
        // the check after the restart could not tell the two payments apart.
        runtime.store().setInt(keys::diamondup, 1);  // the 100-diamond bonus was paid long ago
    });
    level.game.run(0.1);
    level.putCarOn(level.part("Goal"));
    EXPECT_EQ(level.game.stored(keys::T_Levels), 20);
    EXPECT_EQ(level.game.stored(keys::Diamonds), 130);
    EXPECT_EQ(level.game.stored(keys::tenthlevel), 1);
    // The complete panel opens about two seconds after the goal, and its Restart button can be
    // clicked only then.
    level.game.run(3.5);
    ASSERT_TRUE(level.game.click("Canvas/CompleteDialog/Restart"));
    level.game.run(0.2);
    ASSERT_TRUE(level.active("Levels/Level20")) << "the level is played again";
    level.putCarOn(level.part("Goal"));
    EXPECT_TRUE(level.active("Canvas/CompleteImg"));
    EXPECT_EQ(level.game.stored(keys::T_Levels), 20);
    EXPECT_EQ(level.game.stored(keys::Diamonds), 130);
}

// GameScore gains the level's cash once and then twice more, while Best grows by the whole new
// total at each banking. With a cash of 500, GameScore goes 1000, 1500, 2500 and Best goes 250,
// 1750, 4250.
TEST(LevelComplete, TheCashIsBankedAfterTheCountUpAndARewardedDoublePaysTwiceMore) {
    Level level(7, 7, [](app::GameRuntime& runtime) {
        // Only the network service has a video here, so the doubled reward must come through it.
        videosFrom(true)(runtime);
        runtime.store().setInt(keys::GameScore, 1000);
        runtime.store().setInt(keys::Best, 250);
    });
    level.game.run(countdownSeconds);
    const int cash = level.flow().Levelscash[7];
    ASSERT_GT(cash, 0);
    level.putCarOn(level.part("Goal"));
    // With the 0.05 s of the placing this is 1.95 s after the goal, and the next run brings it to
    // 2.15 s: the two checks close in on the panel's two-second delay.
    level.game.run(1.9);
    EXPECT_FALSE(level.active("Canvas/CompleteDialog"));
    level.game.run(0.2);
    EXPECT_TRUE(level.active("Canvas/CompleteDialog"));
    EXPECT_EQ(level.game.stored(keys::GameScore), 1000) << "banked only when the count-up ends";
    level.game.run(2.5);
    EXPECT_EQ(level.game.text("Canvas/CompleteDialog/RewardCash"), std::to_string(cash));
    EXPECT_EQ(level.game.text("Canvas/CompleteDialog/TotalCash"), std::to_string(1000 + cash));
    EXPECT_EQ(level.game.stored(keys::GameScore), 1000 + cash);
    EXPECT_EQ(level.game.stored(keys::Best), 250 + 1000 + cash);

    ASSERT_TRUE(level.game.click("Canvas/CompleteDialog/DoubleCash"));
    EXPECT_TRUE(GamePlayScript::doublecashstatus);
    // The rewarded video takes 2 s of this, which leaves 1.5 s for the count-up. The doubling flag
    // must be down again by then and the button gone, so the reward cannot be taken twice.
    level.game.run(3.5);  // the video, then the total counts up
    EXPECT_FALSE(GamePlayScript::doublecashstatus);
    EXPECT_EQ(level.game.stored(keys::GameScore), 1000 + 3 * cash);
    EXPECT_EQ(level.game.stored(keys::Best), 250 + (1000 + cash) + (1000 + 3 * cash));
    EXPECT_EQ(level.game.text("Canvas/CompleteDialog/TotalCash"), std::to_string(1000 + 3 * cash));
    EXPECT_FALSE(level.active("Canvas/CompleteDialog/DoubleCash"));
}

// The log counts are what catch a second run of the flow. T_Levels would not: after the first
// touch it is 3, level 2 is no longer the frontier, and a second run would leave it at 3.
TEST(LevelComplete, TheGoalTouchedTwiceRunsTheFlowOnceAndFreezesTheCarASecondLater) {
    Level level(2, 2);
    level.game.run(countdownSeconds);
    engine::LogCapture log;
    GameObject& goal = level.part("Goal");
    level.putCarOn(goal);
    // The contact is sent straight to the car, because a car that stays in the volume need not get
    // a second enter from the physics.
    level.game.car().sendTriggerEnter(goal);  // a second touch in the same visit
    EXPECT_EQ(log.count("Complete...."), 1);
    EXPECT_EQ(log.count("NEXT LEVEL"), 1);
    EXPECT_EQ(level.game.stored(keys::T_Levels), 3);
    // The two runs end about 0.9 s and 1.1 s after the contact, on either side of the one-second
    // freeze.
    level.game.run(0.85);
    EXPECT_FALSE(level.body().isKinematic());
    level.game.run(0.2);
    EXPECT_TRUE(level.body().isKinematic());
    const glm::vec3 frozenAt = level.game.car().transform().position();
    level.game.run(2.0);
    // Exact equality is meant: a kinematic body is not moved by gravity or contacts, so not even a
    // small drift is allowed.
    EXPECT_EQ(level.game.car().transform().position(), frozenAt);
}

// The panel's delay runs in game time that the pause stops. About 1.05 s pass before the pause,
// the 5 s inside it do not count, and the runs after Resume reach 1.9 s and 2.1 s, around the
// two-second mark.
TEST(LevelComplete, APauseBeforeThePanelDelaysItByThePause) {
    Level level(3, 3);
    level.game.run(countdownSeconds);
    level.putCarOn(level.part("Goal"));
    level.game.run(1.0);
    ASSERT_TRUE(level.game.click("Canvas/Controls/Pause"));
    EXPECT_TRUE(level.active("Canvas/PauseDialouge"));
    level.game.run(5.0);
    EXPECT_FALSE(level.active("Canvas/CompleteDialog"));
    ASSERT_TRUE(level.game.click("Canvas/PauseDialouge/Resume"));
    level.game.run(0.85);
    EXPECT_FALSE(level.active("Canvas/CompleteDialog"));
    level.game.run(0.2);
    EXPECT_TRUE(level.active("Canvas/CompleteDialog"));
}

TEST(LevelComplete, EveryWayOnFromTheCompletePanelStoresTheStarsThatTheSelectionScreenShows) {
    for (const char* way : {"Next", "Restart", "Home"}) {
        // Each way gets a fresh level, so the zero checked before the click cannot be spoiled by
        // the rating that the way before it stored.
        Level level(4, 4);
        level.game.run(countdownSeconds);
        level.putCarOn(level.part("Goal"));
        level.game.run(2.5);
        EXPECT_EQ(level.game.text("Canvas/CompleteDialog/Stars"), "3 STARS");
        EXPECT_EQ(level.game.stored("Level1Point6"), 0) << "rated only on the way on";
        ASSERT_TRUE(level.game.click(std::string("Canvas/CompleteDialog/") + way)) << way;
        EXPECT_EQ(level.game.stored("Level1Point6"), 3) << way;
        // One way is enough to follow to the selection screen, since all three have just been
        // shown to store the same rating.
        if (std::string(way) != "Next") continue;

        engine::LogCapture log;
        level.game.runtime().scenes().loadScene("LevelSelection");
        level.game.run(0.1);
        ASSERT_TRUE(level.game.click("Canvas/Choice/Levels"));
        ASSERT_TRUE(level.game.click("Canvas/Choice/Start"));
        EXPECT_TRUE(level.active("Canvas/LevelsPanel"));
        EXPECT_EQ(level.game.text("Canvas/LevelsPanel/Stars"), "3");
        ASSERT_TRUE(level.game.click("Canvas/LevelsPanel/Close"));
        ASSERT_TRUE(level.game.click("Canvas/Choice/Start"));
        EXPECT_EQ(level.game.text("Canvas/LevelsPanel/Stars"), "3") << "shown again, not added up";
        // Each opening of the panel adds the level's 3 stars to the total, so two openings log 3 +
        // 3 = 6 while the label still reads 3.
        EXPECT_TRUE(log.contains("Totals : 6")) << "the running total goes on";
    }
}

// Mediation alone has videos here, so the respawn is paid through it. resetcar is up from the
// click until the car has been put back, and the 2.5 s run covers the 2 s video and the respawn.
// The second failure shows that the panel and its counter start afresh at 5.
TEST(LevelFail, AFailVolumeThenAPaidRespawnAtTheStartThenTheFailVolumeAgain) {
    Level level(2, 2, videosFrom(false));
    level.game.run(countdownSeconds);
    const engine::Transform& start = level.game.at("CarStartPos").transform();
    level.putCarOn(level.part("GapFail0"));
    EXPECT_TRUE(level.active("Canvas/GameFailStuntPanel"));
    EXPECT_EQ(level.game.text("Canvas/GameFailStuntPanel/Counter"), "5");
    level.game.run(1.0);
    ASSERT_TRUE(level.game.click("Canvas/GameFailStuntPanel/Revive"));
    EXPECT_TRUE(GamePlayScript::resetcar);
    level.game.run(2.5);
    EXPECT_FALSE(GamePlayScript::resetcar);
    EXPECT_FALSE(level.active("Canvas/GameFailStuntPanel"));
    EXPECT_LT(glm::distance(level.game.car().transform().position(), start.position()), 0.3f)
        << "no checkpoint was touched: the car is back at its start";

    level.putCarOn(level.part("GapFail0"));
    EXPECT_TRUE(level.active("Canvas/GameFailStuntPanel")) << "the fail volume acts again after the respawn";
    EXPECT_EQ(level.game.text("Canvas/GameFailStuntPanel/Counter"), "5");
    // Long enough for the counter to run down from 5, after which the offer lapses and the button
    // no longer responds.
    level.game.run(6.1);
    EXPECT_FALSE(level.flow().ReviveButton->interactable);
}

TEST(LevelFail, ARespawnAfterACheckpointPutsTheCarThere) {
    Level level(2, 2, videosFrom(false));
    level.game.run(countdownSeconds);
    GameObject& checkpoint = level.part("Checkpoint1");
    level.putCarOn(checkpoint);
    EXPECT_FALSE(checkpoint.activeSelf());
    // The checkpoint is switched off when touched, but its transform is still kept as the respawn
    // point, so the object must outlive its use.
    EXPECT_EQ(GamePlayScript::lastCheckpointPosition.get(), &checkpoint.transform());
    level.putCarOn(level.part("Abyss"));
    ASSERT_TRUE(level.game.click("Canvas/GameFailStuntPanel/Revive"));
    level.game.run(2.5);
    // The tolerance leaves room for the car to settle after it is put down.
    EXPECT_LT(glm::distance(level.game.car().transform().position(), checkpoint.transform().position()), 0.3f);
}

// Nitro -------------------------------------------------------------------------------------------

/// Level 19 after the countdown, the car at rest on the course's nitro pickup.
class LevelNitro : public ::testing::Test {
protected:
    // Stops short of the pickup: each test puts the car on it itself and so decides when the boost
    // begins.
    void SetUp() override {
        level.game.run(countdownSeconds);
        pickup = &level.part("Nitro0");
    }
    /// Drives through the pickup again: off it, then back on.
    void passPickup() {
        // The car has to leave the volume first, because the pickup acts on entering it. The two
        // placings take 0.1 s together.
        level.putCarAtStart();
        level.putCarOn(*pickup);
    }
    double now() { return level.game.world().time(); }
    Level level{19, 19};
    GameObject* pickup = nullptr;
};

// A second pickup does not extend the boost. It comes at about 0.9 + 0.1 = 1.0 s, yet IsNitro is
// still up at 1.35 s and down at 1.45 s; a restarted sequence would last until about 2.4 s.
TEST_F(LevelNitro, TwoPickupsASecondApartEndWithTheFirstPickupsSequence) {
    level.putCarOn(*pickup);
    const double first = now();
    ASSERT_TRUE(VehicleNitro::IsNitro);
    level.game.run(0.9);
    passPickup();  // about 1 s after the first
    EXPECT_TRUE(pickup->activeSelf()) << "the pickup stays for the next pass";
    ASSERT_TRUE(level.game.runUntil(1.0, [&] { return now() >= first + 1.35; }));
    EXPECT_TRUE(VehicleNitro::IsNitro);
    level.game.run(0.1);
    EXPECT_FALSE(VehicleNitro::IsNitro) << "1.4 s after the first pickup, not the second";
}

// The pickup and the control share the one IsNitro flag. The pickup's sequence lowers it at 1.4 s,
// so at about 1.5 s the boost is off although the control is still held.
TEST_F(LevelNitro, TheControlHeldDuringAPickupIsClearedByThePickupsEnd) {
    level.putCarOn(*pickup);
    level.game.run(0.5);
    ASSERT_TRUE(level.control("Nitro").press());
    level.game.run(1.0);
    EXPECT_TRUE(level.control("Nitro").held());
    EXPECT_FALSE(VehicleNitro::IsNitro);
}

// Release lowers the shared flag without asking who raised it, so the pickup's boost ends at about
// 0.3 s instead of 1.4 s.
TEST_F(LevelNitro, ReleasingTheControlDuringAPickupsBoostEndsItAtOnce) {
    level.putCarOn(*pickup);
    level.game.run(0.3);
    ASSERT_TRUE(level.control("Nitro").press());
    ASSERT_TRUE(level.control("Nitro").release());
    EXPECT_FALSE(VehicleNitro::IsNitro);
}

TEST_F(LevelNitro, ARespawnDuringABoostClearsIt) {
    level.putCarOn(*pickup);
    ASSERT_TRUE(VehicleNitro::IsNitro);
    // Called directly, without the fail panel or a video, so that only the respawn itself can have
    // cleared the flag.
    level.flow().Respawncar();
    EXPECT_FALSE(VehicleNitro::IsNitro);
}

// The press is accepted in this mode, but it neither pushes the car nor logs a push. The car is
// set at rest first, so the small speed limit leaves room only for settling.
TEST_F(LevelNitro, ImpulseModeMovesNothing) {
    level.putCarAtStart();
    level.game.car().getComponent<VehicleNitro>()->mode = VehicleNitro::Mode::Impulse;
    engine::LogCapture log;
    ASSERT_TRUE(level.control("Nitro").press());
    level.game.run(1.0);
    EXPECT_LT(glm::length(level.body().velocity()), 0.3f);
    EXPECT_EQ(log.count("NOSS"), 0);
}

// Each push logs NOSS, which lets the test tell the boost from the car's own drive. The control
// stays held through both halves; only the speed changes.
TEST(LevelNitroCap, TheBoostPushesBelowTheCapAndNotAtOrAboveIt) {
    Level level(1, 1);
    level.game.run(countdownSeconds);
    level.putCarAtStart();
    engine::RigidBody& body = level.body();
    const glm::vec3 forward = level.game.car().transform().forward();
    const float cap = level.game.car().getComponent<VehicleNitro>()->maxVelocity;
    ASSERT_TRUE(level.control("Nitro").press());
    engine::LogCapture log;
    // The extra 5 m/s keep the car over the cap while it loses some speed during the run.
    body.setVelocity(forward * (cap + 5.0f));
    level.game.run(0.2);
    EXPECT_EQ(log.count("NOSS"), 0) << "above the cap nothing is added";

    // Placing the car leaves it at rest, so the velocity must be set afterwards. The 20 m/s have
    // to lie below maxVelocity for the boost to act.
    level.putCarAtStart();
    body.setVelocity(forward * 20.0f);
    level.game.run(0.5);
    EXPECT_GE(log.count("NOSS"), 20);
    // Half a second at 10 m/s² adds about 5 m/s, 20 to 25, and the bound of 23 allows for losses
    // on the way.
    EXPECT_GT(glm::dot(body.velocity(), forward), 23.0f) << "about 10 m/s² on top of what the car does";
}

// Driving aids ------------------------------------------------------------------------------------

TEST(LevelAids, GripPressedTwiceGoesToDriftThenBack) {
    // The preset is a static member of CarController, so it is read through the class and not
    // through this car.
    Level level(1, 1);
    level.game.run(countdownSeconds);
    ASSERT_TRUE(level.game.click("Canvas/Controls/Grip"));
    EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Drift);
    EXPECT_EQ(level.game.text("Canvas/Controls/GripText"), "Dift");
    ASSERT_TRUE(level.game.click("Canvas/Controls/Grip"));
    EXPECT_EQ(engine::CarController::handlingPreset, engine::HandlingPreset::Standard);
    EXPECT_EQ(level.game.text("Canvas/Controls/GripText"), "Grip");
}

TEST(LevelAids, ResetStandsACarLyingOnItsRoofUprightWhereItLies) {
    Level level(1, 1);
    level.game.run(countdownSeconds);
    // The roll of 180 degrees turns the car over, and the yaw of 60 gives it a heading that Reset
    // must also undo: afterwards it faces +z.
    level.game.runtime().place(level.game.car(), {2.0f, 1.5f, 10.0f},
                               engine::Transform::quatFromEuler({0.0f, 60.0f, 180.0f}));
    level.game.run(1.5);  // it falls and lies on its roof
    // Guards the setup: below -0.9 the roof is within about 26 degrees of straight down. A car
    // that had rolled back onto its wheels would make the later checks pass for nothing.
    ASSERT_LT(glm::dot(level.game.car().transform().up(), glm::vec3(0.0f, 1.0f, 0.0f)), -0.9f);
    const glm::vec3 lying = level.game.car().transform().position();
    // Raised by hand, as no boost is running, to show that Reset lowers it.
    VehicleNitro::IsNitro = true;
    ASSERT_TRUE(level.game.click("Canvas/Controls/Reset"));
    // Checked straight after the click with no frame run in between, so the car has had no time to
    // fall or roll from where Reset left it.
    EXPECT_LT(glm::distance(level.game.car().transform().position(), lying), 1e-3f);
    EXPECT_GT(glm::dot(level.game.car().transform().up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.999f);
    EXPECT_GT(glm::dot(level.game.car().transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.999f);
    EXPECT_EQ(level.body().velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(VehicleNitro::IsNitro);
}

// Navigation --------------------------------------------------------------------------------------

struct NextCase {
    int level;
    int levelAfter;
    const char* sceneAfter;
};

class LevelNext : public ::testing::TestWithParam<NextCase> {};

// Next adds one to C_Level even on the last level, which stores 21 and leads to the main menu.
// Level::part builds its path from that key, so it has no course to find after that case.
TEST_P(LevelNext, NextReloadsTheLevelsUpToTwentyThenGoesToTheMainMenu) {
    const NextCase& c = GetParam();
    Level level(c.level, c.level);
    level.game.run(0.1);
    level.putCarOn(level.part("Goal"));
    level.game.run(2.5);
    ASSERT_TRUE(level.game.click("Canvas/CompleteDialog/Next"));
    level.game.run(0.2);
    EXPECT_EQ(level.game.stored(keys::C_Level), c.levelAfter);
    EXPECT_EQ(level.game.runtime().scenes().activeSceneName(), c.sceneAfter);
    EXPECT_FLOAT_EQ(level.game.world().timeScale(), 1.0f);
    // The course and its caption belong to the Levels scene, so they are looked up only when Next
    // has stayed in it.
    if (std::string(c.sceneAfter) == "Levels") {
        EXPECT_TRUE(level.active("Levels/Level" + std::to_string(c.levelAfter)));
        EXPECT_EQ(level.game.text("Canvas/HUD/LevelText"), "Level " + std::to_string(c.levelAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(Next, LevelNext, ::testing::Values(NextCase{19, 20, "Levels"}, NextCase{20, 21, "MainMenu"}));

}  // namespace
}  // namespace levels_test
