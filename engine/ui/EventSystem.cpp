/*
 * Maps screen points and control actions to controls on the current world's canvases, and
 * remembers which pointer holds which control. Hits come from forEachGraphic, which walks the
 * canvases back to front; controlAt then climbs from the hit graphic to a control. A press stays
 * in presses_ until its release, so pointerMove reaches the control that was pressed even after
 * the pointer has left it. Taps, pointers, shortcuts and typing first ask InputGate::admit and go
 * no further when refused.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/InputGate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

using GraphicVisitor = std::function<void(Graphic&, const UiRect&)>;

/// Draws one object and its subtree; parent is the rectangle it is laid out in (canvas units).
void visit(const GameObject& object, const Canvas& canvas, const UiRect& parent, float scale, const GraphicVisitor& fn) {
    // An inactive object ends the walk here, so its whole subtree is neither drawn nor hit.
    if (!object.activeInHierarchy()) return;
    UiRect rect = parent;
    if (&object != &canvas.gameObject()) {
        if (object.getComponent<Canvas>()) return;  // a nested canvas draws as a canvas of its own
        // An object without a RectTransform keeps its parent's rectangle and passes it on to its
        // children.
        if (const RectTransform* r = object.getComponent<RectTransform>()) rect = r->rectIn(parent);
    }
    // Layout stays in canvas units down the tree; only the rectangle given to the visitor is
    // scaled to pixels.
    const UiRect pixels{rect.min * scale, rect.max * scale};
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) fn(*g, pixels);
    for (const Transform* child : object.transform().children()) visit(child->gameObject(), canvas, rect, scale, fn);
}

std::string words(std::string_view verb, glm::vec2 point, glm::vec2 screen) {
    return std::string(verb) + " " + InputGate::exact(point.x) + " " + InputGate::exact(point.y) + " " + InputGate::exact(screen.x) +
           " " + InputGate::exact(screen.y);
}

std::string pointerWords(std::string_view phase, int pointerId, glm::vec2 point, glm::vec2 screen) {
    return words("pointer " + std::string(phase) + " " + std::to_string(pointerId), point, screen);
}

}  // namespace

void EventSystem::setScreenSize(glm::vec2 pixels) {
    // An unchanged size returns before the gate, so a caller may report the size repeatedly
    // without sending it through again.
    if (pixels == screenSize_) return;
    if (const auto pass = InputGate::admit([&] { return "screen " + InputGate::exact(pixels.x) + " " + InputGate::exact(pixels.y); });
        !pass)
        return;
    screenSize_ = pixels;
}

void EventSystem::forEachGraphic(glm::vec2 screenSize, const GraphicVisitor& fn) {
    // Drawn every frame: the list keeps its room from one frame to the next.
    // Sorted in place by (sortingOrder, hierarchy order): a stable sort would take a buffer.
    static std::vector<std::pair<Canvas*, int>> canvases;
    canvases.clear();
    World::current().forEachObject([](GameObject& o) {
        // The count so far is the canvas's place in hierarchy order, which settles equal
        // sortingOrder values in the sort below.
        if (o.activeInHierarchy())
            if (Canvas* c = o.getComponent<Canvas>(); c && c->enabled()) canvases.emplace_back(c, static_cast<int>(canvases.size()));
        return true;
    });
    std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder : a.second < b.second;
    });
    for (const auto& [c, order] : canvases)
        visit(c->gameObject(), *c, c->rect(screenSize), c->scaleFactor(screenSize), fn);
}

Graphic* EventSystem::raycast(glm::vec2 screenPoint, glm::vec2 screenSize) {
    Graphic* top = nullptr;
    forEachGraphic(screenSize, [&](Graphic& g, const UiRect& rect) {
        // Graphics arrive back to front, so each later hit replaces the earlier one and the last
        // is the topmost.
        if (g.raycastTarget && rect.contains(screenPoint)) top = &g;
    });
    return top;
}

bool EventSystem::isPointerOver(glm::vec2 screenPoint, glm::vec2 screenSize) {
    return raycast(screenPoint, screenSize) != nullptr;
}

GameObject* EventSystem::controlAt(glm::vec2 screenPoint, glm::vec2 screenSize) {
    const Graphic* hit = raycast(screenPoint, screenSize);
    if (!hit) return nullptr;
    // The hit is often a child of the control, such as a label on a button, so the search climbs
    // to the nearest object with an enabled control. Interactability is not checked here: a
    // control that refuses input is still found and blocks what lies below it.
    for (const Transform* t = &hit->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* control = dynamic_cast<Selectable*>(c.get()); control && control->enabled()) return &t->gameObject();
    return nullptr;
}

template <class Fn>
void EventSystem::forEachControl(GameObject& object, Fn&& fn) {
    for (const auto& c : object.components())
        if (auto* control = dynamic_cast<Selectable*>(c.get()); control && control->enabled()) fn(*control);
}

bool EventSystem::tap(glm::vec2 screenPoint, glm::vec2 screenSize) {
    if (const auto pass = InputGate::admit([&] { return words("tap", screenPoint, screenSize); }); !pass) return false;
    GameObject* object = controlAt(screenPoint, screenSize);
    if (!object) return false;
    const auto rect = RectTransform::screenRect(*object, screenSize).value_or(UiRect{});
    // Only the first enabled control in component order gets the tap, unlike a held pointer, which
    // every enabled control on the object hears.
    for (const auto& c : object->components())
        if (auto* control = dynamic_cast<Selectable*>(c.get()); control && control->enabled())
            return control->tap(screenPoint, rect);
    return false;
}

bool EventSystem::pointerDown(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize) {
    const auto pass = InputGate::admit([&] { return pointerWords("down", pointerId, screenPoint, screenSize); });
    if (!pass) return false;
    // Done before the new press is recorded, so one pointer id never has two entries in presses_.
    release(pointerId, screenPoint, screenSize, false);  // a pointer that never came up does now
    GameObject* object = controlAt(screenPoint, screenSize);
    if (!object) return raycast(screenPoint, screenSize) != nullptr;  // a panel swallows it
    press(pointerId, *object, screenPoint, screenSize);
    return true;
}

void EventSystem::press(int pointerId, GameObject& object, glm::vec2 screenPoint, glm::vec2 screenSize) {
    // Recorded before the controls are told, so a handler run by the press already finds the
    // pointer held.
    presses_.push_back({pointerId, &object});
    const auto rect = RectTransform::screenRect(object, screenSize).value_or(UiRect{});
    forEachControl(object, [&](Selectable& control) {
        // A count rather than a flag: with two pointers on one control, the first release brings
        // it from 2 to 1 and it stays pressed.
        ++control.pressCount_;
        control.pointerDown(screenPoint, rect);
    });
}

bool EventSystem::pressShortcut(std::string_view action, int pointerId, glm::vec2 screenSize) {
    const auto pass = InputGate::admit([&] {
        return "shortcut down " + std::to_string(pointerId) + " " + InputGate::exact(screenSize.x) + " " +
               InputGate::exact(screenSize.y) + " " + std::string(action);
    });
    if (!pass) return false;
    release(pointerId, {}, screenSize, true);
    GameObject* top = nullptr;  // the last one drawn is on top
    forEachGraphic(screenSize, [&](Graphic& g, const UiRect&) {
        // A control is reached through a graphic on its own object or below it, so one that draws
        // nothing cannot take a shortcut. raycastTarget plays no part here.
        for (const Transform* t = &g.transform(); t; t = t->parent()) {
            bool found = false;
            forEachControl(t->gameObject(), [&](Selectable& control) {
                if (control.shortcut == action && control.isActiveAndEnabled()) found = true;
            });
            if (found) {
                top = &t->gameObject();
                // Ends the climb for this graphic only; the walk goes on, and a graphic drawn
                // later may still replace top.
                return;
            }
        }
    });
    if (!top) return false;
    const UiRect rect = RectTransform::screenRect(*top, screenSize).value_or(UiRect{});
    // A shortcut has no position, so the control's centre stands in: corners (100, 100) and (300,
    // 200) give (200, 150).
    press(pointerId, *top, (rect.min + rect.max) * 0.5f, screenSize);
    return true;
}

void EventSystem::releaseShortcut(int pointerId, glm::vec2 screenSize) {
    const auto pass = InputGate::admit([&] {
        return "shortcut up " + std::to_string(pointerId) + " " + InputGate::exact(screenSize.x) + " " + InputGate::exact(screenSize.y);
    });
    if (pass) release(pointerId, {}, screenSize, true);
}

void EventSystem::pointerMove(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize) {
    if (const auto pass = InputGate::admit([&] { return pointerWords("move", pointerId, screenPoint, screenSize); }); !pass) return;
    for (const Press& p : presses_) {
        GameObject* object = p.control.get();
        if (p.pointerId != pointerId || !object) continue;
        const auto rect = RectTransform::screenRect(*object, screenSize).value_or(UiRect{});
        forEachControl(*object, [&](Selectable& control) { control.pointerDrag(screenPoint, rect); });
    }
}

void EventSystem::pointerUp(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize) {
    if (const auto pass = InputGate::admit([&] { return pointerWords("up", pointerId, screenPoint, screenSize); }); !pass) return;
    release(pointerId, screenPoint, screenSize, false);
}

void EventSystem::release(int pointerId, glm::vec2 screenPoint, glm::vec2 screenSize, bool forceOver) {
    const auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses_.end()) return;
    GameObject* object = it->control.get();
    // Erased before any control is told, so a handler that presses or releases pointers meets no
    // stale entry, and the iterator is not used after the list may have changed.
    presses_.erase(it);
    if (!object) return;
    const auto rect = RectTransform::screenRect(*object, screenSize).value_or(UiRect{});
    // Shortcut releases pass an empty point, which the centre of the control replaces.
    if (forceOver) screenPoint = (rect.min + rect.max) * 0.5f;
    // controlAt climbs to the control again, so coming up over a child graphic of the pressed
    // object still counts as over it.
    const bool over = forceOver || controlAt(screenPoint, screenSize) == object;
    for (const auto& c : object->components()) {  // disabled ones too: each press gets its release
        auto* control = dynamic_cast<Selectable*>(c.get());
        if (!control) continue;
        control->pressCount_ = std::max(0, control->pressCount_ - 1);
        control->pointerUp(screenPoint, rect, over);
    }
}

bool EventSystem::pointerHeld(int pointerId) {
    // An entry whose control is gone does not count as held, though it stays listed until that
    // pointer is released.
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId && p.control; });
}

void EventSystem::setFocusedField(InputField* field) { focused_ = field; }

void EventSystem::typeIntoFocusedField(const std::string& text, bool finished) {
    const auto pass = InputGate::admit([&] {
        // Written as a JSON string, so quotes and line breaks in the text are escaped; the replace
        // handler substitutes invalid UTF-8 where dump would otherwise throw.
        return std::string(finished ? "type end " : "type edit ") + nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    InputField* field = focusedField();
    if (!pass || !field) return;
    if (!finished) {
        // While editing goes on, only the text is replaced; endEdit waits for the finished call.
        field->text = text;
        return;
    }
    // Focus is dropped before endEdit, so a field that gets focused during that call keeps it.
    setFocusedField(nullptr);
    field->endEdit(text);
}

InputField* EventSystem::focusedField() {
    InputField* field = focused_.get();
    // A field that stops being interactable is hidden from callers but stays in focused_, so it
    // takes typing again once it is interactable.
    return field && field->isInteractable() ? field : nullptr;
}

}  // namespace engine
