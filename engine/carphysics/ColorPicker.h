#pragma once
// The car package's slider-driven colour picker: four sliders (red, green, blue, alpha) set
// its channels, and the customisation controls read the colour it holds.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class ColorPicker : public Component {
public:
    static void describe(ClassInfo<ColorPicker>& c);

    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// Each channel from its slider, kept within 0..1 (not a number is ignored).
    void setRed(float value) { set(color.r, value); }
    void setGreen(float value) { set(color.g, value); }
    void setBlue(float value) { set(color.b, value); }
    void setAlpha(float value) { set(color.a, value); }

private:
    static void set(float& channel, float value);
};

}  // namespace engine
