#pragma once
// A push button: a click runs its onClick bindings in order.
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    static void describe(ClassInfo<Button>& c);

    std::vector<Binding> onClick;

    /// Clicks the button exactly as a tap would: runs onClick and returns true when the button
    /// is interactable, enabled and active in the hierarchy; otherwise does nothing and
    /// returns false.
    bool click();
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;
};

}  // namespace engine
