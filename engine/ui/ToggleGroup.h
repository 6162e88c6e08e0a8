#pragma once
// Makes the toggles that name it exclusive: switching one on switches the others off. Unless
// allowSwitchOff is set, the toggle that is on cannot be switched off by itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    static void describe(ClassInfo<ToggleGroup>& c);

    bool allowSwitchOff = false;

    /// The group's toggles that are enabled and active in the hierarchy, in hierarchy order.
    std::vector<Toggle*> toggles() const;
};

}  // namespace engine
