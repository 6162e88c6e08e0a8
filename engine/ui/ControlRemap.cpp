/*
 * Starts listening for a new key or button on a tap, and writes either the prompt or the current
 * binding into the label. The action name is looked up at each use, so an unknown one leaves the
 * label as it was.
 */
#include "engine/ui/ControlRemap.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ControlMap.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void ControlRemap::describe(ClassInfo<ControlRemap>& c) {
    Selectable::describeSelectable(c);
    c.field("action", &ControlRemap::action);
    c.field("label", &ControlRemap::label);
}

bool ControlRemap::tap(glm::vec2, const UiRect&) {
    if (!isInteractable()) return false;
    const auto a = actionFromName(action);
    if (!a) {
        Log::warning(source() + ": no control action '" + action + "'");
        return false;
    }
    ControlMap::listenFor(a);
    // Another control may still show the prompt for its own action, so every label is rewritten.
    refreshAll();
    return true;
}

void ControlRemap::refresh() {
    Text* text = label.get();
    const auto a = actionFromName(action);
    if (!text || !a) return;
    text->text = ControlMap::listening() == a ? "Press a key or button" : ControlMap::current().describe(*a);
}

void ControlRemap::refreshAll() {
    for (ControlRemap* r : World::current().findObjectsOfType<ControlRemap>()) r->refresh();
}

}  // namespace engine
