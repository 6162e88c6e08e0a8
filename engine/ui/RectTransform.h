#pragma once
// Where a widget sits inside its parent's rectangle, in canvas units.
//
// The anchors are fractions of the parent rectangle (0,0 its bottom-left, 1,1 its top-right).
// Equal anchors pin the widget to one point of the parent and sizeDelta is its size; spread
// anchors stretch it with the parent and sizeDelta is added to the anchored span. The pivot
// (fractions of the widget's own size) is the widget's point that anchoredPosition places,
// measured from the anchors' point at the same fractions.
//
// An object under a canvas without a RectTransform fills its parent's rectangle. The canvas
// object's own rectangle is the whole canvas. Transform position and scale play no part.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
public:
    static void describe(ClassInfo<RectTransform>& c);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    /// This widget's rectangle inside its parent's, both in canvas units.
    UiRect rectIn(const UiRect& parent) const;

    /// An object's rectangle in screen pixels on a screen of screenSize pixels, or nothing when
    /// the object is under no canvas.
    static std::optional<UiRect> screenRect(const GameObject& object, glm::vec2 screenSize);
};

}  // namespace engine
