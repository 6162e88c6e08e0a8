/*
 * Each update rewrites the whole texture offset, with y held at 0, so nothing accumulates here;
 * without a material nothing happens.
 */
#include "game/world/CurveScrool.h"

#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/world/ScrollOffset.h"

namespace game {

void CurveScrool::describe(engine::ClassInfo<CurveScrool>& c) {
    c.field("scrollSpeed", &CurveScrool::scrollSpeed);
    c.field("rend", &CurveScrool::rend);
}

void CurveScrool::update() {
    if (rend) rend->setTextureOffset(mainTexture, {scrolled(world(), scrollSpeed), 0.0f});
}

}  // namespace game
