/*
 * One request at start sets up the endless turn; the loop mode travels in the JSON settings as the
 * enum's integer value.
 */
#include "game/world/Rotate2.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

void Rotate2::describe(engine::ClassInfo<Rotate2>&) {}

void Rotate2::start() {
    engine::Tween::rotateBy(gameObject(), nlohmann::json{{"z", 1}, {"time", 6}, {"easeType", 2}, {"loopType", static_cast<int>(engine::LoopType::Loop)}});
}

}  // namespace game
