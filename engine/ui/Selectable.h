#pragma once
// The base of the controls a player taps: Button, Toggle, Slider, Dropdown, InputField. A
// control acts only while it is interactable, enabled and on an object active in the
// hierarchy; otherwise a tap that reaches it is swallowed and does nothing.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    /// Interactable, enabled and active in the hierarchy: whether a tap would act.
    bool isInteractable() const;

    /// A tap at screenPoint (pixels) on this control, whose rectangle on screen is rect.
    /// Returns whether the control acted; the base control does nothing.
    virtual bool tap(glm::vec2 screenPoint, const UiRect& rect);

    /// Declares the fields every control shares; called from each control's describe().
    template <class T>
    static void describeSelectable(ClassInfo<T>& c) {
        c.field("interactable", &Selectable::interactable);
    }

protected:
    /// "Class 'path/of/object'", naming the control in log lines.
    std::string source() const;
};

}  // namespace engine
