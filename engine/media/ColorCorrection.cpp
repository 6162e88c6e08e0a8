#include "engine/media/ColorCorrection.h"

namespace engine {

void ColorCorrection::describe(ClassInfo<ColorCorrection>& c) { c.field("saturation", &ColorCorrection::saturation); }

}  // namespace engine
