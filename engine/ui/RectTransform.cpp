/*
 * Resolves a widget's anchors, pivot and size into a rectangle. rectIn handles one parent-child
 * step in canvas units; screenRect repeats it from the canvas down to the object and scales to
 * pixels once at the end.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::describe(ClassInfo<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin);
    c.field("anchorMax", &RectTransform::anchorMax);
    c.field("pivot", &RectTransform::pivot);
    c.field("anchoredPosition", &RectTransform::anchoredPosition);
    c.field("sizeDelta", &RectTransform::sizeDelta);
}

// On one axis: parent 0..200, both anchors 0.5, sizeDelta 100, pivot 0.5 and anchoredPosition 10
// put the pivot at 110 and the rectangle at 60..160.
UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size();
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size();
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    const glm::vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

std::optional<UiRect> RectTransform::screenRect(const GameObject& object, glm::vec2 screenSize) {
    const Canvas* canvas = Canvas::of(object);
    if (!canvas) return std::nullopt;
    std::vector<const GameObject*> chain;  // from the object up to the canvas, exclusive
    // Relies on Canvas::of returning the canvas of this object or of an ancestor, so that parent()
    // exists until the canvas is reached.
    for (const GameObject* o = &object; o != &canvas->gameObject(); o = &o->transform().parent()->gameObject())
        chain.push_back(o);
    UiRect rect = canvas->rect(screenSize);
    // Walked in reverse, because each rectangle needs its parent's first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const RectTransform* r = (*it)->getComponent<RectTransform>()) rect = r->rectIn(rect);
    const float scale = canvas->scaleFactor(screenSize);
    return UiRect{rect.min * scale, rect.max * scale};
}

}  // namespace engine
