/*
 * Lets the player choose the city or a numbered level and passes the choice to the timed loader.
 * On start it reads the unlocked count, finds the buttons and opens or locks them. The choice ends
 * in levelname, which must be set before StartGame because targetScene picks the scene from it.
 * Both lock lists are indexed from 0, while the stored level numbers count from 1.
 */
#include "game/menus/LevelSelectionScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/state/Keys.h"

namespace game {

namespace {
// Both colours are white and differ only in alpha, so a lock is hidden by transparency and its
// object stays active.
constexpr engine::Color lockShown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color lockHidden{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

void LevelSelectionScript::describe(engine::ClassInfo<LevelSelectionScript>& c) {
    describeLoader(c);
    c.field("LevelsPanel", &LevelSelectionScript::LevelsPanel);
    c.field("leve", &LevelSelectionScript::leve);
    c.field("LocksParent", &LevelSelectionScript::LocksParent);
    c.field("Loading", &LevelSelectionScript::Loading);
    c.field("locks", &LevelSelectionScript::locks);
    c.field("locks_Img", &LevelSelectionScript::locks_Img);
    c.field("levelname", &LevelSelectionScript::levelname);
    c.method("CityClicked", &LevelSelectionScript::CityClicked);
    c.method("LevelsClick", &LevelSelectionScript::LevelsClick);
    c.method("StartClicked", &LevelSelectionScript::StartClicked);
    c.method("SelectLevel", &LevelSelectionScript::SelectLevel);
    c.method("BackClicked", &LevelSelectionScript::BackClicked);
}

void LevelSelectionScript::start() {
    leve = "City";
    world().setTimeScale(1.0f);
    const int unlocked = engine::PrefsStore::current().getInt(keys::T_Levels, keys::T_LevelsDefault);
    engine::PrefsStore::current().setInt(keys::C_Level, unlocked);
    // Must come before the loop, which indexes both lists up to levelCount; findLocks gives them
    // that length even when the parent is missing.
    findLocks();
    for (int i = 0; i < levelCount; ++i) {
        // With 3 levels unlocked, indices 0 to 2 open and index 3 is the first one locked.
        const bool open = i < unlocked;
        if (engine::Button* button = locks[static_cast<std::size_t>(i)].get()) button->interactable = open;
        if (engine::Image* lock = locks_Img[static_cast<std::size_t>(i)].get()) lock->color = open ? lockHidden : lockShown;
    }
}

void LevelSelectionScript::findLocks() {
    // Drops whatever the lists held and fills them with nulls, so a slot skipped below stays null
    // and start() passes over it.
    locks.assign(levelCount, nullptr);
    locks_Img.assign(levelCount, nullptr);
    const engine::GameObject* parent = LocksParent.get();
    if (!parent) {
        engine::Log::error("LevelSelectionScript: LocksParent is not set; no level can be picked");
        return;
    }
    for (int i = 0; i < levelCount; ++i) {
        const engine::Transform* button = parent->transform().child(i);
        const engine::Transform* lock = button ? button->child(1) : nullptr;
        if (!button || !button->gameObject().getComponent<engine::Button>() || !lock ||
            !lock->gameObject().getComponent<engine::Image>()) {
            engine::Log::error("LevelSelectionScript: child " + std::to_string(i) + " of " + parent->name() +
                               " is not a level button with its lock image as second child");
            // Only this level is given up: neither list is filled at i, so button and lock always
            // come as a pair.
            continue;
        }
        locks[static_cast<std::size_t>(i)] = button->gameObject().getComponent<engine::Button>();
        locks_Img[static_cast<std::size_t>(i)] = lock->gameObject().getComponent<engine::Image>();
    }
}

void LevelSelectionScript::StartClicked() {
    if (leve == "City") {
        levelname = "City";
        StartGame();
    } else if (engine::GameObject* panel = LevelsPanel.get()) {
        panel->setActive(true);
    }
}

void LevelSelectionScript::SelectLevel(int level) {
    // Replaces the unlocked count that start() stored as the preset choice; button 0 stores level
    // 1.
    engine::PrefsStore::current().setInt(keys::C_Level, level + 1);
    levelname = "Stunts";
    StartGame();
}

void LevelSelectionScript::BackClicked() { engine::SceneManager::current().loadScene("MainMenu"); }

void LevelSelectionScript::stepsBeforeStart() {
    if (engine::GameObject* panel = Loading.get()) panel->setActive(true);
    showNetworkInterstitial();
}

}  // namespace game
