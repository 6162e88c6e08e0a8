#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

using GraphicVisitor = std::function<void(Graphic&, const UiRect&)>;

/// Draws one object and its subtree; parent is the rectangle it is laid out in (canvas units).
void visit(const GameObject& object, const Canvas& canvas, const UiRect& parent, float scale, const GraphicVisitor& fn) {
    if (!object.activeInHierarchy()) return;
    UiRect rect = parent;
    if (&object != &canvas.gameObject()) {
        if (object.getComponent<Canvas>()) return;  // a nested canvas draws as a canvas of its own
        if (const RectTransform* r = object.getComponent<RectTransform>()) rect = r->rectIn(parent);
    }
    const UiRect pixels{rect.min * scale, rect.max * scale};
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) fn(*g, pixels);
    for (const Transform* child : object.transform().children()) visit(child->gameObject(), canvas, rect, scale, fn);
}

}  // namespace

void EventSystem::forEachGraphic(glm::vec2 screenSize, const GraphicVisitor& fn) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : World::current().findObjectsOfType<Canvas>())
        if (c->enabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (const Canvas* c : canvases)
        visit(c->gameObject(), *c, c->rect(screenSize), c->scaleFactor(screenSize), fn);
}

Graphic* EventSystem::raycast(glm::vec2 screenPoint, glm::vec2 screenSize) {
    Graphic* top = nullptr;
    forEachGraphic(screenSize, [&](Graphic& g, const UiRect& rect) {
        if (g.raycastTarget && rect.contains(screenPoint)) top = &g;
    });
    return top;
}

bool EventSystem::isPointerOver(glm::vec2 screenPoint, glm::vec2 screenSize) {
    return raycast(screenPoint, screenSize) != nullptr;
}

bool EventSystem::tap(glm::vec2 screenPoint, glm::vec2 screenSize) {
    const Graphic* hit = raycast(screenPoint, screenSize);
    if (!hit) return false;
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* control = dynamic_cast<Selectable*>(c.get());
            if (!control || !control->enabled()) continue;
            const auto rect = RectTransform::screenRect(t->gameObject(), screenSize);
            return control->tap(screenPoint, rect.value_or(UiRect{}));
        }
    }
    return false;
}

}  // namespace engine
