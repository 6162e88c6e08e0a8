/*
 * Finds a group's members by searching the world for toggles that refer to it; no list is stored,
 * so a toggle joins or leaves by its group reference and active state alone.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::describe(ClassInfo<ToggleGroup>& c) { c.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* t : world().findObjectsOfType<Toggle>())
        if (t->group.get() == this && t->isActiveAndEnabled()) members.push_back(t);
    return members;
}

}  // namespace engine
