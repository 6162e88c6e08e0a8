/*
 * Sets the offset on a material it holds directly, with no renderer lookup, and computes it from
 * total game time.
 */
#include "game/world/boosScroolUv.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/world/ScrollOffset.h"

namespace game {

void boosScroolUv::describe(engine::ClassInfo<boosScroolUv>& c) {
    c.field("scrollSpeed", &boosScroolUv::scrollSpeed);
    c.field("rend", &boosScroolUv::rend);
}

void boosScroolUv::update() {
    // Without a material nothing scrolls.
    if (rend) rend->setTextureOffset(mainTexture, {0.0f, scrolled(world(), scrollSpeed)});
}

}  // namespace game
