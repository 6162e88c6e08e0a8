/*
 * Shows one child object as the current level and reveals that level's points one by one. start()
 * reads the level number from the preferences, shows that level and zeroes the shared index;
 * EnableNextPoint() activates the point at that index but does not advance it, so its caller's
 * side must.
 */
#include "game/level/LevelsHandlerScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/state/Keys.h"

namespace game {

void LevelsHandlerScript::describe(engine::ClassInfo<LevelsHandlerScript>& c) {
    c.field("currentLevel", &LevelsHandlerScript::currentLevel);
    c.staticField("point", &LevelsHandlerScript::point);
    c.staticField("lastCheckPointPosition", &LevelsHandlerScript::lastCheckPointPosition);
    c.method("InitializeLevels", &LevelsHandlerScript::InitializeLevels);
    c.method("DeactiveAllLevels", &LevelsHandlerScript::DeactiveAllLevels);
    c.method("EnableNextPoint", &LevelsHandlerScript::EnableNextPoint);
}

void LevelsHandlerScript::start() {
    currentLevel = engine::PrefsStore::current().getInt(keys::C_Level);
    InitializeLevels();
    // The index is class-wide, so a value from an earlier scene would otherwise carry over.
    point = 0;
}

void LevelsHandlerScript::InitializeLevels() {
    DeactiveAllLevels();
    const int levels = transform().childCount();
    if (levels == 0) {
        engine::Log::warning("LevelsHandlerScript: no level to show");
        return;
    }
    // Levels count from 1, children from 0: with 5 children, level 5 shows child 4, while 0 or 6
    // becomes 1 here without changing the stored preference.
    if (currentLevel < 1 || currentLevel > levels) {
        engine::Log::warning("LevelsHandlerScript: level " + std::to_string(currentLevel) + " is not one of " +
                             std::to_string(levels) + "; level 1 is shown");
        currentLevel = 1;
    }
    transform().child(currentLevel - 1)->gameObject().setActive(true);
}

void LevelsHandlerScript::DeactiveAllLevels() {
    for (engine::Transform* level : transform().children()) level->gameObject().setActive(false);
}

void LevelsHandlerScript::EnableNextPoint() {
    engine::Transform* level = transform().child(currentLevel - 1);
    engine::Transform* next = level ? level->child(point) : nullptr;
    if (!next) {
        engine::Log::warning("LevelsHandlerScript: level " + std::to_string(currentLevel) + " has no point " +
                             std::to_string(point));
        return;
    }
    next->gameObject().setActive(true);
    // At point 2, child 1 becomes the last checkpoint; point 0 has no predecessor, so the old
    // value stays.
    if (point != 0) lastCheckPointPosition = level->child(point - 1);
    engine::Log::info("NEXT" + std::to_string(point));
}

}  // namespace game
