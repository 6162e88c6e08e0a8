/*
 * Binds the effect's one setting, saturation, to reflection under its own name.
 */
#include "engine/media/ColorCorrection.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void ColorCorrection::describe(ClassInfo<ColorCorrection>& c) { c.field("saturation", &ColorCorrection::saturation); }

}  // namespace engine
