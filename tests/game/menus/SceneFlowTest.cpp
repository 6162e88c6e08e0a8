// The scene flow: the timed loader of the start scene (its waits, the held load, the bar and
// its release, the guarded start), the level-complete panel's three buttons and the link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "engine/application/Application.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/menus/GameCompleteScript.h"
#include "game/menus/GameStartScript.h"
#include "game/menus/OpenURL.h"
#include "game/state/Keys.h"

namespace menus_test {
namespace {

using game::GameCompleteScript;
using game::GameStartScript;

class StartScene : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }

    GameStartScript& loader() { return game.component<GameStartScript>("GameStart"); }
    engine::Image& bar() { return game.component<engine::Image>("Canvas/LoadingBar"); }
    /// Steps until the held load has begun; false when it does not within limit seconds.
    bool stepUntilTheLoadBegins(double limit) {
        while (!loader().sceneLoadingOperation && game.world().time() < limit) game.step();
        // The loop above ends either way, at the load or at the time limit, so the handle itself
        // tells which of the two happened.
        return static_cast<bool>(loader().sceneLoadingOperation);
    }

    MenuGame game{fixtureRoot, "Start"};
};

TEST_F(StartScene, LoadsTheMainMenuBehindTheBarOnePointNineSecondsAfterItStarts) {
    game.step();
    EXPECT_TRUE(loader().startingGame) << "the start scene starts the loader by itself";
    // Together with the first step this reaches about 1.87 s, a little short of the 1.9 s at which
    // the load is due.
    game.run(1.85);
    EXPECT_FALSE(loader().sceneLoadingOperation) << "1.5 s + 0.4 s have not passed";
    ASSERT_TRUE(stepUntilTheLoadBegins(2.0));
    // The load begins on a frame boundary, so one and a half frames of 1/60 s are allowed either
    // way.
    EXPECT_NEAR(game.world().time(), 1.9, 1.5 / 60);
    // Kept in a local because the loader goes away with the start scene, while the outcome is
    // checked after the switch.
    const auto load = loader().sceneLoadingOperation;
    EXPECT_FALSE(load->allowSceneActivation);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);

    // The first frame of the load reports progress 0: the bar's first move is already ahead of
    // it, so activation is allowed at once and the menu comes as soon as it is built.
    game.step();
    EXPECT_TRUE(load->allowSceneActivation);
    EXPECT_TRUE(load->succeeded());
    EXPECT_EQ(game.activeScene(), "MainMenu");
}

TEST_F(StartScene, AHeldLoadWaitsAtNinetyPercentWhileTheBarClimbsWithoutGoingBack) {
    ASSERT_TRUE(stepUntilTheLoadBegins(2.0));
    // Frozen time: the bar cannot move ahead of the progress, so the built scene stays held.
    game.world().setTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) game.step();
    const auto load = loader().sceneLoadingOperation;
    // A built scene that is not yet allowed to activate reports 0.9; the rest follows with
    // activation.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->allowSceneActivation);
    EXPECT_EQ(game.activeScene(), "Start");

    game.world().setTimeScale(1.0f);
    float last = bar().fillAmount();
    int frames = 0;
    // The cap of 600 frames, 10 s of game time, ends the loop if the switch does not come.
    while (game.activeScene() == "Start" && frames < 600) {
        game.step();
        ++frames;
        // Leaves before bar() is looked up again, since the loading bar belongs to the scene that
        // has just been replaced.
        if (game.activeScene() != "Start") break;
        EXPECT_GE(bar().fillAmount(), last) << "frame " << frames;
        // Activation is tied to the bar passing 0.9 and not to the load being built, which it has
        // been since before the loop.
        EXPECT_EQ(load->allowSceneActivation, bar().fillAmount() > 0.9f) << "frame " << frames;
        last = bar().fillAmount();
    }
    EXPECT_EQ(game.activeScene(), "MainMenu");
    // 0.5 per second from 0 passes 0.9 after 1.8 s; the switch follows at that frame's end.
    EXPECT_NEAR(frames, 1.8 * 60, 2);
    EXPECT_TRUE(load->succeeded());
}

TEST_F(StartScene, AnotherStartWhileLoadingStartsNoSecondLoad) {
    LogLines log;
    game.run(0.5);
    // A restarted timer would begin the load at about 0.5 + 1.9 = 2.4 s, past the 2.0 s limit used
    // below.
    loader().StartGame();
    game.run(1.0);
    loader().StartGame();
    ASSERT_TRUE(stepUntilTheLoadBegins(2.0));
    EXPECT_NEAR(game.world().time(), 1.9, 1.5 / 60) << "the first start's timing holds";
    // Runs to about 4.9 s, beyond the 3.4 s at which a load from the start request at 1.5 s would
    // begin, so a late second one would show in the counts.
    game.run(3.0);
    EXPECT_EQ(game.activeScene(), "MainMenu");
    EXPECT_EQ(log.count("loading scene MainMenu"), 1);
    EXPECT_EQ(log.count("scene loaded: MainMenu"), 1);
}

TEST(GameStartScene, IsBuildIndexZeroAndMovesOnToTheMainMenu) {
    LogLines log;
    // No scene is named, so the game has to choose its first one itself, which the build index
    // check confirms.
    MenuGame game{gameRoot, ""};
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.activeScene(), "Start");
    EXPECT_EQ(game.runtime().scenes().activeSceneBuildIndex(), 0);
    auto& loader = game.component<GameStartScript>("GameStart");
    // Compares addresses, to prove that the scene file binds the loader to this very image.
    EXPECT_EQ(loader.loadingBar.get(), &game.component<engine::Image>("Canvas/Loading/Bar"));
    EXPECT_FLOAT_EQ(loader.loadingBar->fillAmount(), 0.0f);
    game.run(1.85);
    EXPECT_FALSE(loader.sceneLoadingOperation);
    // Checked before the load is due, because a missing menu scene file is logged as a problem
    // afterwards.
    EXPECT_THAT(log.problems, ::testing::IsEmpty());
    // Brings the time to 1.95 s, just past the 1.9 s wait.
    game.run(0.1);
    EXPECT_EQ(log.count("loading scene MainMenu"), 1);
    if (sceneFileExists("MainMenu")) {
        EXPECT_EQ(game.activeScene(), "MainMenu");
    } else {
        EXPECT_EQ(game.activeScene(), "Start");
        EXPECT_THAT(log.problems, ::testing::Contains(::testing::HasSubstr("'MainMenu' was not loaded")));
    }
}

struct NextCase {
    int level;
    const char* scene;
};

class LevelCompletePanel : public ::testing::TestWithParam<NextCase> {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()); }
    GameCompleteScript& panel() { return game.component<GameCompleteScript>("LevelComplete"); }
    /// A button press while the level is paused, then one frame for the requested load.
    template <class Press>
    void pressPaused(Press press) {
        // The panel opens over a paused level, so each button must set the time scale back to 1;
        // otherwise the next scene would start frozen.
        game.world().setTimeScale(0.0f);
        press(panel());
        EXPECT_FLOAT_EQ(game.world().timeScale(), 1.0f);
        game.step();
    }
    MenuGame game{fixtureRoot, "Level"};
};

TEST_P(LevelCompletePanel, NextGoesOneLevelOnAndPastTheTenthToTheMenu) {
    game.store().setInt(game::keys::C_Level, GetParam().level);
    // The scene name is the same before and after a reload, so a changed object id is what shows
    // that the level was built anew.
    const auto before = game.at("LevelComplete").objectId();
    pressPaused([](GameCompleteScript& p) { p.NextClicked(); });
    // The level is raised even when the menu follows: from 10 the store holds 11.
    EXPECT_EQ(game.store().getInt(game::keys::C_Level), GetParam().level + 1);
    EXPECT_EQ(game.activeScene(), GetParam().scene);
    if (game.activeScene() == "Level") {
        EXPECT_NE(game.at("LevelComplete").objectId(), before) << "reloaded";
    }
}

// The cases sit on both sides of the limit: 9 leads to level 10 and stays in "Level", while 10
// leads to 11 and the menu. 0 checks the lowest start, which becomes 1.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCompletePanel,
                         ::testing::Values(NextCase{9, "Level"}, NextCase{10, "MainMenu"}, NextCase{0, "Level"}),
                         [](const auto& info) { return "FromLevel" + std::to_string(info.param.level); });

// Shares the parameterized fixture but runs as a plain test without a parameter, so GetParam()
// must not be called here.
TEST_F(LevelCompletePanel, RestartReloadsAndHomeGoesToTheMenuLeavingTheLevelAlone) {
    game.store().setInt(game::keys::C_Level, 4);
    const auto before = game.at("LevelComplete").objectId();
    pressPaused([](GameCompleteScript& p) { p.RestartClicked(); });
    EXPECT_EQ(game.activeScene(), "Level");
    EXPECT_NE(game.at("LevelComplete").objectId(), before);
    // pressPaused() looks the panel up again, so this press goes to the panel of the reloaded
    // scene and not to the destroyed one.
    pressPaused([](GameCompleteScript& p) { p.HomeClicked(); });
    EXPECT_EQ(game.activeScene(), "MainMenu");
    EXPECT_EQ(game.store().getInt(game::keys::C_Level), 4);
}

TEST(OpenURL, HeadlessAddressesAreRecordedAndLoggedAndOnlyWebAndStoreOnesAccepted) {
    // The list of opened addresses is kept for the whole process, so it is emptied before the test
    // and again after it.
    engine::Application::reset();
    LogLines log;
    MenuGame game{fixtureRoot, "Level"};
    ASSERT_TRUE(game.start());
    auto& link = game.at("LevelComplete").addComponent<game::OpenURL>();
    link.OpenTab("market://search?q=Brambleworks+Games");
    link.OpenTab("file:///etc/passwd");
    // ElementsAre demands exactly this one entry, so the refused file address must not be recorded
    // either.
    EXPECT_THAT(engine::Application::openedAddresses(), ::testing::ElementsAre("market://search?q=Brambleworks+Games"));
    EXPECT_EQ(log.count("opening address market://search?q=Brambleworks+Games"), 1);
    EXPECT_EQ(log.count("refused to open 'file:///etc/passwd'"), 1);
    engine::Application::reset();
}

}  // namespace
}  // namespace menus_test
