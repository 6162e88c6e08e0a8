#pragma once
// The root of a widget tree, drawn over the whole screen. Widgets are laid out in canvas units
// on a reference screen of referenceResolution (2560 x 1440 by default); on the real screen the
// canvas is scaled by one factor that blends the width ratio and the height ratio:
//
//   scale = exp(lerp(log(screen.x / reference.x), log(screen.y / reference.y), matchWidthOrHeight))
//
// so matchWidthOrHeight 0 keeps the reference width across the screen, 1 keeps the reference
// height, and 0.5 sits between them in proportion. The canvas then spans screen / scale units.
// Canvases draw in order of sortingOrder (ties: hierarchy order); a canvas inside another
// canvas is a canvas of its own over the whole screen.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    static void describe(ClassInfo<Canvas>& c);

    glm::vec2 referenceResolution{2560.0f, 1440.0f};
    int sortingOrder = 0;

    float matchWidthOrHeight() const { return match_; }
    /// Kept within 0 (match width) .. 1 (match height); not-a-number is refused.
    void setMatchWidthOrHeight(float match);

    /// Screen pixels per canvas unit on a screen of screenSize pixels; 1 when either size is
    /// not positive.
    float scaleFactor(glm::vec2 screenSize) const;
    /// The canvas's extent in canvas units: from (0, 0) to screenSize / scaleFactor.
    UiRect rect(glm::vec2 screenSize) const;

    /// The canvas an object is laid out in: the nearest one on the object or its parents.
    static Canvas* of(const GameObject& object);

private:
    float match_ = 0.5f;
};

}  // namespace engine
