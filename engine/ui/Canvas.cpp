/*
 * Turns a screen size into the scale and extent of a canvas, and finds the canvas an object is
 * laid out in. rect divides the screen by scaleFactor, so its corners times that factor are the
 * screen's pixels again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Canvas::describe(ClassInfo<Canvas>& c) {
    c.field("referenceResolution", &Canvas::referenceResolution);
    c.property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::setMatchWidthOrHeight);
    c.field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::setMatchWidthOrHeight(float match) {
    // std::clamp would hand a NaN back unchanged, and it would spread into the scale.
    if (std::isnan(match)) {
        Log::warning("Canvas: matchWidthOrHeight is not a number; kept " + std::to_string(match_));
        return;
    }
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFactor(glm::vec2 screenSize) const {
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // exp(lerp(log w, log h, m)) written as powers, which is exact at m = 0 and m = 1.
    const float width = screenSize.x / referenceResolution.x;
    const float height = screenSize.y / referenceResolution.y;
    // With the default reference, a 1280 x 1440 screen has ratios 0.5 and 1, so a match of 0.5
    // gives about 0.707.
    return std::pow(width, 1.0f - match_) * std::pow(height, match_);
}

UiRect Canvas::rect(glm::vec2 screenSize) const { return {glm::vec2(0.0f), screenSize / scaleFactor(screenSize)}; }

Canvas* Canvas::of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
