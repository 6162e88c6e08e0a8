/*
 * Looks the renderer up once in start(), then works the offset out afresh from game time in
 * update(), so no scroll position is carried between frames.
 */
#include "game/world/WaterMove.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/world/ScrollOffset.h"

namespace game {

void WaterMove::describe(engine::ClassInfo<WaterMove>& c) {
    c.field("scrollSpeed", &WaterMove::scrollSpeed);
    c.field("rend", &WaterMove::rend);
}

void WaterMove::start() { rend = gameObject().getComponent<engine::Renderer>(); }

void WaterMove::update() {
    engine::Renderer* renderer = rend.get();
    // After 2 s at 0.5 the x offset is -1.
    if (engine::Material* material = renderer ? renderer->material() : nullptr)
        material->setTextureOffset(mainTexture, {-scrolled(world(), scrollSpeed), 0.0f});
}

}  // namespace game
