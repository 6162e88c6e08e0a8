/*
 * Turns the object in steps scaled by frame time, so the rate does not depend on the frame rate.
 */
#include "game/world/Rotate.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace game {

void Rotate::describe(engine::ClassInfo<Rotate>& c) { c.field("speed", &Rotate::speed); }

// One random factor scales all three axes: 90 with 0.5 gives 45 degrees.
void Rotate::start() { transform().rotate(speed * engine::Random::value()); }

void Rotate::update() { transform().rotate(speed * world().deltaTime()); }

}  // namespace game
