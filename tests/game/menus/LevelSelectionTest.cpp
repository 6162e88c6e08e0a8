// The selection screen on the game's own scene: the locks from "T_Levels", "C_Level" written
// at start and by a level button, the city and levels choices, back to the menu at once, and
// the loader towards "City" or "Levels".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/state/Keys.h"

namespace menus_test {
namespace {

using game::LevelSelectionScript;

class LevelSelection : public ::testing::Test {
protected:
    // The unlock count is written before start() because the screen reads it as it opens. With
    // store false the key stays absent, which is a different case from a stored 0. A failed start
    // leaves this helper but not the calling test.
    void open(int unlocked, bool store = true) {
        if (store) game.store().setInt(game::keys::T_Levels, unlocked);
        ASSERT_TRUE(game.start());
        game.step();
    }
    LevelSelectionScript& screen() { return game.component<LevelSelectionScript>("LevelSelection"); }
    // Takes a path below "Canvas" and returns false when the button does not accept the tap, as
    // for a locked level.
    bool click(const std::string& path) { return game.component<engine::Button>("Canvas/" + path).click(); }
    // Levels are numbered from 1 here, while the screen's lock lists count from 0.
    std::string levelButton(int level) { return "LevelsPanel/Levels/Level" + std::to_string(level); }
    int cLevel() { return game.store().getInt(game::keys::C_Level); }

    /// Runs the loader's 1.9 s and a few frames; the target is reached, or (a scene from
    /// another part of the game not there yet) its load failed, logged, with this scene kept.
    void expectLoaderReaches(const std::string& target) {
        // Slightly longer than the loader's 1.9 s, which leaves a few frames for the scene switch.
        game.run(2.0);
        EXPECT_EQ(log.count("loading scene " + target), 1);
        if (sceneFileExists(target)) {
            EXPECT_EQ(game.activeScene(), target);
        } else {
            EXPECT_EQ(game.activeScene(), "LevelSelection");
            EXPECT_THAT(log.problems, ::testing::Contains(::testing::HasSubstr(target)));
        }
    }

    // Declared before the game, so it already listens while the game is built and is destroyed
    // after it.
    LogLines log;
    MenuGame game{gameRoot, "LevelSelection"};
};

struct LockCase {
    int unlocked;  // "T_Levels"; -1: absent
    int open;      // buttons that can be tapped
    int cLevel;    // "C_Level" once the screen is open
};

class LevelLocks : public LevelSelection, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocks, OpenExactlyTheUnlockedLevelsAndMakeTheHighestTheCurrentOne) {
    const LockCase c = GetParam();
    // A negative count stands for the absent key, so open() is told not to write it.
    open(c.unlocked, c.unlocked >= 0);
    EXPECT_EQ(cLevel(), c.cLevel);
    ASSERT_EQ(screen().locks.size(), 20u);
    ASSERT_EQ(screen().locks_Img.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // With 7 unlocked, indices 0 to 6 are open, which are levels 1 to 7.
        const bool open = i < c.open;
        engine::Button* button = screen().locks[i].get();
        engine::Image* lock = screen().locks_Img[i].get();
        ASSERT_TRUE(button && lock) << "level " << i + 1;
        EXPECT_EQ(button, &game.component<engine::Button>("Canvas/" + levelButton(i + 1)));
        EXPECT_EQ(button->interactable, open) << "level " << i + 1;
        // An open level's lock image stays in place but turns fully transparent; a locked one is
        // opaque white.
        EXPECT_EQ(lock->color, (open ? engine::Color{1, 1, 1, 0} : engine::Color{1, 1, 1, 1})) << "level " << i + 1;
    }
}

// An absent key counts as one unlocked level, whereas a stored 0 opens none. With 25, all 20
// buttons open and "C_Level" still becomes 25, so the current level is not limited to the number
// of buttons.
INSTANTIATE_TEST_SUITE_P(Unlocked, LevelLocks,
                         ::testing::Values(LockCase{-1, 1, 1}, LockCase{0, 0, 0}, LockCase{1, 1, 1}, LockCase{7, 7, 7},
                                           LockCase{25, 20, 25}),
                         [](const auto& info) {
                             return info.param.unlocked < 0 ? std::string("Absent")
                                                            : "TLevels" + std::to_string(info.param.unlocked);
                         });

TEST_F(LevelSelection, ALevelButtonStoresItsLevelAndLoadsTheLevels) {
    open(7);
    game.run(3.0);  // the interstitial has loaded
    EXPECT_FALSE(game.at("Canvas/LevelsPanel").activeSelf());
    ASSERT_TRUE(click("Choice/Levels"));
    ASSERT_TRUE(click("Choice/Start"));
    EXPECT_TRUE(game.at("Canvas/LevelsPanel").activeSelf()) << "start with the levels chosen opens their panel";
    // Opening the panel must not start the loader; that waits for a level button.
    EXPECT_FALSE(screen().startingGame);
    EXPECT_FALSE(click(levelButton(8))) << "level 8 is locked";
    ASSERT_TRUE(click(levelButton(4)));
    // Replaces the 7 that opening the screen had stored as the current level.
    EXPECT_EQ(cLevel(), 4);
    EXPECT_TRUE(game.at("Canvas/Loading").activeSelf());
    // Needs the 3 s of running above, since without a loaded interstitial there would be nothing
    // to show.
    EXPECT_EQ(game.runtime().services().network().state().interstitial.shows, 1);
    expectLoaderReaches("Levels");
}

TEST_F(LevelSelection, StartWithTheCityChosenLastLoadsTheCityAndKeepsTheLevel) {
    open(5);
    // Levels is chosen first so that the city choice has something to undo; a leftover choice
    // would open the panel instead of loading.
    ASSERT_TRUE(click("Choice/Levels"));
    ASSERT_TRUE(click("Choice/City"));
    ASSERT_TRUE(click("Choice/Start"));
    EXPECT_TRUE(game.at("Canvas/Loading").activeSelf());
    EXPECT_FALSE(game.at("Canvas/LevelsPanel").activeSelf());
    expectLoaderReaches("City");
    // Still the value written when the screen opened, as the city path picks no level.
    EXPECT_EQ(cLevel(), 5);
}

TEST_F(LevelSelection, BackGoesToTheMenuAtOnce) {
    open(1);
    ASSERT_TRUE(click("Choice/Back"));
    game.step();
    // The loader logs this text before it loads, so a count of 0 shows that the back button
    // bypasses it.
    EXPECT_EQ(log.count("loading scene"), 0) << "no loader";
    if (sceneFileExists("MainMenu")) {
        EXPECT_EQ(game.activeScene(), "MainMenu");
    } else {
        EXPECT_THAT(log.problems, ::testing::Contains(::testing::HasSubstr("MainMenu")));
    }
}

TEST(LevelSelectionScene, LoadsWithEveryControlBoundAndNoFault) {
    LogLines log;
    MenuGame game{gameRoot, "LevelSelection"};
    ASSERT_TRUE(game.start()) << ::testing::PrintToString(game.runtime().scenes().lastErrors());
    game.run(1.0);
    std::vector<engine::Button*> buttons;
    // The true includes inactive objects, which matters because the levels panel with its 20
    // buttons is closed at this point.
    game.at("Canvas").getComponentsInChildren(buttons, true);
    // Four choice buttons (Levels, City, Start and Back), the 20 levels and one more.
    EXPECT_EQ(buttons.size(), 4u + 20u + 1u);
    for (engine::Button* b : buttons) EXPECT_FALSE(b->onClick.empty()) << engine::World::pathOf(b->gameObject());
    EXPECT_THAT(log.problems, ::testing::IsEmpty());
}

}  // namespace
}  // namespace menus_test
