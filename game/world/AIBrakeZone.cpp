#include "game/world/AIBrakeZone.h"

namespace game {

void AIBrakeZone::describe(engine::ClassInfo<AIBrakeZone>& c) { c.field("targetSpeed", &AIBrakeZone::targetSpeed); }

}  // namespace game
