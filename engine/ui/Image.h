#pragma once
// A sprite (or a plain coloured rectangle when no sprite is named) drawn in its rectangle.
// fillAmount is the filled part of the image, 0 (nothing) to 1 (all), as loading bars use it.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    static void describe(ClassInfo<Image>& c);

    /// The sprite's name in the game's art; empty: a plain rectangle of the colour.
    std::string sprite;

    float fillAmount() const { return fillAmount_; }
    /// Kept within 0..1; not-a-number is refused and logged, the fill stays.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
