#pragma once
// A settings-panel control that rebinds one control action (ControlMap): a tap makes the window
// listen, and the next key or gamepad button pressed works the action from then on. Its label
// shows what works the action now, or a prompt while listening.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class ControlRemap : public Selectable {
public:
    static void describe(ClassInfo<ControlRemap>& c);

    /// The action's name ("throttle", "brake", "left", ...; ControlMap.h).
    std::string action;
    Ref<Text> label;

    /// Starts listening for the action, when interactable and the action has a name.
    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;
    void onEnable() override { refresh(); }
    /// Writes the label from the current map.
    void refresh();
    /// Refreshes every remap control of the current world (after a binding).
    static void refreshAll();
};

}  // namespace engine
