#pragma once
// A control held down rather than clicked: its press runs onPointerDown and its release
// onPointerUp, so a held button (a brake, a nitro) can switch something on for as long as the
// finger stays. A tap is a press and a release at once.
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class EventTrigger : public Selectable {
public:
    static void describe(ClassInfo<EventTrigger>& c);

    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    /// The finger goes down: runs onPointerDown and returns true when the control is
    /// interactable and not already held; otherwise does nothing and returns false.
    bool press();
    /// The finger lifts: runs onPointerUp and returns true when the control was held.
    bool release();
    bool held() const { return held_; }

    bool tap(glm::vec2 screenPoint, const UiRect& rect) override;
    /// A control that goes away while held is let go without its release calls, as a finger
    /// lifted off a hidden control reaches nothing.
    void onDisable() override { held_ = false; }

private:
    bool held_ = false;
};

}  // namespace engine
