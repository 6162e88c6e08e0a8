#pragma once
// An on/off control. Its onValueChanged bindings run whenever its state changes through a tap
// or setIsOn, with the new state as the control's value. Loading the scene sets the state
// without running them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable {
public:
    static void describe(ClassInfo<Toggle>& c);

    Ref<ToggleGroup> group;
    std::vector<ValueBinding<bool>> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state; on a change runs onValueChanged as a tap would (but needs no
    /// interactable flag: code may set a control the player cannot). In an active group,
    /// switching on first switches the group's other toggles off, their handlers running
    /// before this one's; switching off the group's only toggle that is on is refused unless
    /// the group allows it.
    void setIsOn(bool on);
    /// The same, without running any handler.
    void setIsOnWithoutNotify(bool on);
    /// Flips the state when the toggle is interactable; returns whether it acted.
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;

private:
    void set(bool on, bool notify);

    bool isOn_ = false;
};

}  // namespace engine
