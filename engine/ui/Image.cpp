/*
 * Describes an image's fields and keeps its fill in range, with fillAmount going through its
 * checked setter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Image::describe(ClassInfo<Image>& c) {
    Graphic::describeGraphic(c);
    c.field("sprite", &Image::sprite);
    c.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
    // std::clamp lets NaN through, as comparisons with it are false, so it is refused first.
    if (std::isnan(amount)) {
        Log::warning("Image: fill amount is not a number; kept " + std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
