#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::describe(ClassInfo<EventTrigger>& c) {
    c.field("shortcut", &EventTrigger::shortcut);
    c.field("onPointerDown", &EventTrigger::onPointerDown);
    c.field("onPointerUp", &EventTrigger::onPointerUp);
}

void EventTrigger::pointerDown(glm::vec2, const UiRect&) {
    if (!isActiveAndEnabled()) return;
    down_ = true;
    invokeAll(onPointerDown, Json(), source());
}

void EventTrigger::pointerUp(glm::vec2, const UiRect&, bool) {
    if (!down_) return;
    down_ = false;
    invokeAll(onPointerUp, Json(), source());
}

}  // namespace engine
