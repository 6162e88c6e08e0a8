/*
 * Runs one list of bindings on press and another on release, with held_ pairing them: a second
 * press or a stray release does nothing.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::describe(ClassInfo<EventTrigger>& c) {
    Selectable::describeSelectable(c);
    c.field("onPointerDown", &EventTrigger::onPointerDown);
    c.field("onPointerUp", &EventTrigger::onPointerUp);
}

bool EventTrigger::press() {
    if (held_ || !isInteractable()) return false;
    held_ = true;
    invokeAll(onPointerDown, Json(), source());
    return true;
}

bool EventTrigger::release() {
    if (!held_) return false;
    // Cleared before the calls, so a handler that calls release again is refused.
    held_ = false;
    invokeAll(onPointerUp, Json(), source());
    return true;
}

bool EventTrigger::tap(glm::vec2, const UiRect&) {
    if (!press()) return false;
    release();
    return true;
}

}  // namespace engine
