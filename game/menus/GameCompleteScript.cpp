/*
 * Leaves the level-complete panel by asking the scene manager for a scene, after adjusting the
 * stored level number where the player moves on. Each handler also puts the time scale back to 1.
 */
#include "game/menus/GameCompleteScript.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/state/Keys.h"

namespace game {

namespace {
constexpr int lastLevelOfThePanel = 10;
}

void GameCompleteScript::describe(engine::ClassInfo<GameCompleteScript>& c) {
    c.method("NextClicked", &GameCompleteScript::NextClicked);
    c.method("RestartClicked", &GameCompleteScript::RestartClicked);
    c.method("HomeClicked", &GameCompleteScript::HomeClicked);
}

void GameCompleteScript::NextClicked() {
    world().setTimeScale(1.0f);
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int next = store.getInt(keys::C_Level) + 1;
    // Stored before the reload is requested, so the restarted scene finds the new number. Level 4
    // becomes 5 and only the reload is requested; level 10 becomes 11 and the menu is requested
    // after it.
    store.setInt(keys::C_Level, next);
    engine::SceneManager& scenes = engine::SceneManager::current();
    scenes.reloadScene();
    // The last request of a frame wins, so past the last level the menu is what loads.
    if (next > lastLevelOfThePanel) scenes.loadScene("MainMenu");
}

void GameCompleteScript::RestartClicked() {
    engine::SceneManager::current().reloadScene();
    world().setTimeScale(1.0f);
}

void GameCompleteScript::HomeClicked() {
    world().setTimeScale(1.0f);
    engine::SceneManager::current().loadScene("MainMenu");
}

}  // namespace game
