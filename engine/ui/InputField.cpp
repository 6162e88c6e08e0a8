#include "engine/ui/InputField.h"

namespace engine {

void InputField::describe(ClassInfo<InputField>& c) {
    Selectable::describeSelectable(c);
    c.field("text", &InputField::text);
    c.field("onEndEdit", &InputField::onEndEdit);
}

bool InputField::endEdit(std::string newText) {
    if (!isInteractable()) return false;
    text = std::move(newText);
    invokeAll(onEndEdit, Json(text), source());
    return true;
}

}  // namespace engine
