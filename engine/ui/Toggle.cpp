/*
 * Switches a toggle on or off under its group's rules. Taps and both setters meet in set, which
 * accepts or refuses the change, turns the other members off and then runs the handlers.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::describe(ClassInfo<Toggle>& c) {
    Selectable::describeSelectable(c);
    c.field("isOn", &Toggle::isOn_);
    c.field("group", &Toggle::group);
    c.field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

bool Toggle::tap(glm::vec2, const UiRect&) {
    if (!isInteractable()) return false;
    set(!isOn_, true);
    return true;
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (!on && isOn_ && grouped && !g->allowSwitchOff) {
        const auto members = g->toggles();
        const bool anotherOn = std::any_of(members.begin(), members.end(), [this](const Toggle* t) { return t != this && t->isOn_; });
        if (!anotherOn) return;
    }
    if (on == isOn_) return;
    // Must change before the others are switched off: each one's own set(false) looks for another
    // member that is on, finds this toggle and is let through.
    isOn_ = on;
    if (on && grouped)
        for (Toggle* other : g->toggles())
            if (other != this && other->isOn_) other->set(false, notify);
    if (notify) invokeAll(onValueChanged, Json(isOn_), source());
}

}  // namespace engine
