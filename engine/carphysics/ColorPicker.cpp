/*
 * Offers a colour and one setter per channel to reflection, with all setters passing through the
 * same filter. Writing the color field directly bypasses it.
 */
#include "engine/carphysics/ColorPicker.h"

#include "engine/reflect/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ColorPicker::describe(ClassInfo<ColorPicker>& c) {
    c.field("color", &ColorPicker::color);
    c.method("setRed", &ColorPicker::setRed);
    c.method("setGreen", &ColorPicker::setGreen);
    c.method("setBlue", &ColorPicker::setBlue);
    c.method("setAlpha", &ColorPicker::setAlpha);
}

void ColorPicker::set(float& channel, float value) {
    // clamp would let NaN through, so it is tested first; infinity ends at 1.
    if (!std::isnan(value)) channel = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
