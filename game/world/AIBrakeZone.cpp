/*
 * Exposes the zone's target speed by name; the class only carries data.
 */
#include "game/world/AIBrakeZone.h"

#include "engine/reflect/ClassRegistry.h"

namespace game {

void AIBrakeZone::describe(engine::ClassInfo<AIBrakeZone>& c) { c.field("targetSpeed", &AIBrakeZone::targetSpeed); }

}  // namespace game
