/*
 * At start requests one whole turn about z and back, 6 s each way after 0.4 s, with no per-frame
 * code.
 */
#include "game/world/Rotate1.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/tween/Tween.h"

namespace game {

void Rotate1::describe(engine::ClassInfo<Rotate1>&) {}

void Rotate1::start() {
    engine::Tween::rotateBy(gameObject(), nlohmann::json{{"z", 1}, {"time", 6}, {"easeType", 2}, {"loopType", "pingPong"}, {"delay", 0.4}});
}

}  // namespace game
