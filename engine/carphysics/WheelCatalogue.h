#pragma once
// The wheel models a car can be fitted with: a list of model objects (usually inactive
// templates). A car's changeWheels(index) copies entry index onto each of its wheels.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class WheelCatalogue : public Behaviour {
public:
    static void describe(ClassInfo<WheelCatalogue>& c);

    std::vector<Ref<GameObject>> wheels;

    /// The model at index, or nullptr when the index is outside the list or the entry is gone.
    GameObject* entry(int index) const;
};

}  // namespace engine
