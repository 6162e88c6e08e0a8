/*
 * Runs the onClick bindings in order for a click, and sends a tap through the same interactable
 * check.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::describe(ClassInfo<Button>& c) {
    Selectable::describeSelectable(c);
    c.field("onClick", &Button::onClick);
}

bool Button::click() {
    if (!isInteractable()) return false;
    invokeAll(onClick, Json(), source());
    return true;
}

bool Button::tap(glm::vec2, const UiRect&) { return click(); }

}  // namespace engine
