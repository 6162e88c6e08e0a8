/*
 * Copies the template once in awake(), gives the copy the template's pose and only then activates
 * it, so it is already in place when it becomes active.
 */
#include "game/world/environmentScript.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void environmentScript::describe(engine::ClassInfo<environmentScript>& c) { c.field("env", &environmentScript::env); }

void environmentScript::awake() {
    const engine::GameObject* original = env.get();
    // An unset template is logged and leaves the scene without a copy.
    if (!original) {
        engine::Log::warning("environmentScript on '" + gameObject().name() + "': no environment template");
        return;
    }
    engine::GameObject* copy = world().instantiate(*original);
    if (!copy) return;
    copy->transform().setPosition(original->transform().position());
    copy->transform().setRotation(original->transform().rotation());
    copy->setActive(true);
}

}  // namespace game
