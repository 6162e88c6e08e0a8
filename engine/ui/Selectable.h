#pragma once
// The base of the controls a player taps: Button, Toggle, Slider, Dropdown, InputField. A
// control acts only while it is interactable, enabled and on an object active in the
// hierarchy; otherwise a tap that reaches it is swallowed and does nothing.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    /// The control action a key or gamepad button works this control by ("pause", "reset",
    /// "brake", "back", ...; empty: none): the window presses and releases it as a pointer
    /// would (EventSystem::pressShortcut).
    std::string shortcut;

    /// Interactable, enabled and active in the hierarchy: whether a tap would act.
    bool isInteractable() const;

    /// A tap at screenPoint (pixels) on this control, whose rectangle on screen is rect.
    /// Returns whether the control acted; the base control does nothing.
    virtual bool tap(glm::vec2 screenPoint, const UiRect& rect);

    // A held pointer (a finger, the mouse), as EventSystem's pointer calls deliver it: down on
    // the control, moves while it is held, and up, over the control's rectangle or not.
    /// The base control does nothing on the way down.
    virtual void pointerDown(glm::vec2 screenPoint, const UiRect& rect);
    /// The base control does nothing while the pointer moves.
    virtual void pointerDrag(glm::vec2 screenPoint, const UiRect& rect);
    /// The base control acts as a tap when the pointer comes up over it, and does nothing else.
    virtual void pointerUp(glm::vec2 screenPoint, const UiRect& rect, bool over);

    /// Whether a pointer holds the control down now (and it is active and enabled): on-screen
    /// pedals and the steering wheel read this every frame.
    bool isPressed() const { return pressCount_ > 0 && isActiveAndEnabled(); }

    /// Declares the fields every control shares; called from each control's describe().
    template <class T>
    static void describeSelectable(ClassInfo<T>& c) {
        c.field("interactable", &Selectable::interactable);
        c.field("shortcut", &Selectable::shortcut);
    }

protected:
    friend class EventSystem;
    int pressCount_ = 0;  // pointers holding the control, kept by EventSystem

    /// "Class 'path/of/object'", naming the control in log lines.
    std::string source() const;
};

}  // namespace engine
