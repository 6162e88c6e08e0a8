/*
 * Registers the timed loader's members for the start scene, then adds the interstitial handler.
 */
#include "game/menus/GameStartScript.h"

#include "engine/reflect/ClassRegistry.h"

namespace game {

void GameStartScript::describe(engine::ClassInfo<GameStartScript>& c) {
    describeLoader(c);
    c.method("ShowAds", &GameStartScript::ShowAds);
}

}  // namespace game
