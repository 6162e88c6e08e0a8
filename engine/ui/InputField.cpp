/*
 * Lets a tap claim keyboard focus for the field, and a finished edit store its text and run the
 * handlers.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void InputField::describe(ClassInfo<InputField>& c) {
    Selectable::describeSelectable(c);
    c.field("text", &InputField::text);
    c.field("onEndEdit", &InputField::onEndEdit);
}

bool InputField::endEdit(std::string newText) {
    if (!isInteractable()) return false;
    // Stored before the handlers run, so one that reads the field sees the new text.
    text = std::move(newText);
    invokeAll(onEndEdit, Json(text), source());
    return true;
}

bool InputField::tap(glm::vec2, const UiRect&) {
    if (!isInteractable()) return false;
    EventSystem::setFocusedField(this);
    return true;
}

}  // namespace engine
