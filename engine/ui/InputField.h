#pragma once
// A one-line text field. When the player finishes typing, onEndEdit runs with the text.
#include <string>
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    static void describe(ClassInfo<InputField>& c);

    std::string text;
    std::vector<ValueBinding<std::string>> onEndEdit;

    /// The player finished typing newText: sets the text and runs onEndEdit with it, when the
    /// field is interactable, enabled and active (as typing needs); returns whether it acted.
    bool endEdit(std::string newText);
    /// A tap gives the field the keyboard (EventSystem::focusedField) when it is interactable.
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;
};

}  // namespace engine
