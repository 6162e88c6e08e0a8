/*
 * One request at start sets up the swing; z is a fraction of a turn, so 0.75 means 270 degrees.
 */
#include "game/world/RotateSample1.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/tween/Tween.h"

namespace game {

void RotateSample1::describe(engine::ClassInfo<RotateSample1>&) {}

void RotateSample1::start() {
    engine::Tween::rotateBy(gameObject(), nlohmann::json{{"z", 0.75}, {"time", 3}, {"easeType", 2}, {"loopType", "pingPong"}, {"delay", 0.4}});
}

}  // namespace game
