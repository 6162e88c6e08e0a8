#pragma once
// The real MainMenu scene loaded in-process, stepped in game time, from a fresh process state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/SceneGame.h"

namespace game {
class MainMenu;
}

namespace menu_test {

/// The menu game: a SceneGame in "MainMenu" (or another scene) whose one-time welcome bonus has
/// been paid, so the balances the tests check are the garage's own.
class MenuGame : public test_support::SceneGame {
public:
    /// beforeStart runs on the runtime before the menu loads, e.g. to seed the store or set up
    /// the ads. dataDir: where the progress store lives (kept between games); none: in memory.
    /// scene: the scene to start in; empty: the game's first scene (build index 0).
    explicit MenuGame(const BeforeStart& beforeStart = {}, std::optional<std::filesystem::path> dataDir = {},
                      const std::string& scene = "MainMenu");

    game::MainMenu& garage();
    /// Arrives in the menu again (the scene loads anew) and runs its first frame.
    void arrive();
};

/// A fresh menu for each test, after its first frame.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(const MenuGame::BeforeStart& beforeStart = {}) {
        game.reset();
        game = std::make_unique<MenuGame>(beforeStart);
        ASSERT_TRUE(game->loaded()) << ::testing::PrintToString(game->loadErrors());
        game->frame();
    }
    std::unique_ptr<MenuGame> game;
};

}  // namespace menu_test
