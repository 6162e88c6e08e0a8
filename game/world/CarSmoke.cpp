/*
 * Each update plays or stops the listed particle systems from one static flag, so all instances
 * switch together.
 */
#include "game/world/CarSmoke.h"

#include "engine/reflect/ClassRegistry.h"

namespace game {

void CarSmoke::describe(engine::ClassInfo<CarSmoke>& c) {
    c.field("smoke", &CarSmoke::smoke);
    c.staticField("isdrift", &CarSmoke::isdrift);
}

void CarSmoke::update() {
    for (const engine::Ref<engine::ParticleSystem>& ref : smoke) {
        engine::ParticleSystem* system = ref.get();
        // An empty slot is skipped and the rest still run.
        if (!system) continue;
        if (isdrift) system->play();
        else system->stop();
    }
}

}  // namespace game
