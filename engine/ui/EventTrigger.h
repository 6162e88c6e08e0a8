#pragma once
// A control that reports the press and the release of a pointer instead of a click: the brake
// pedal's lights, for one. onPointerDown runs when a pointer goes down on it (while it is
// active and enabled); onPointerUp runs when that pointer comes up, wherever it is, so every
// press that was reported gets its release.
#include <vector>

#include "engine/ui/Binding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class EventTrigger : public Selectable {
public:
    static void describe(ClassInfo<EventTrigger>& c);

    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    void pointerDown(glm::vec2 screenPoint, const UiRect& rect) override;
    void pointerUp(glm::vec2 screenPoint, const UiRect& rect, bool over) override;

private:
    bool down_ = false;
};

}  // namespace engine
