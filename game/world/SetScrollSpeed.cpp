/*
 * Keeps a signed running total in timer and hands it to the material every update, so a change of
 * speed or direction affects only the steps still to come.
 */
#include "game/world/SetScrollSpeed.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Renderer.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void SetScrollSpeed::describe(engine::ClassInfo<SetScrollSpeed>& c) {
    c.field("flipDirection", &SetScrollSpeed::flipDirection);
    c.field("speed", &SetScrollSpeed::speed);
    c.field("timer", &SetScrollSpeed::timer);
}

void SetScrollSpeed::update() {
    // At speed 2, a 0.5 s frame adds 1, or takes 1 away when flipped.
    timer += world().deltaTime() * (flipDirection ? -speed : speed);
    engine::Renderer* renderer = gameObject().getComponent<engine::Renderer>();
    if (engine::Material* material = renderer ? renderer->material() : nullptr) material->setFloat("_EnvTimer", timer);
}

}  // namespace game
