#pragma once
// Marks a stretch where computer-driven cars slow down to targetSpeed.
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class AIBrakeZone : public engine::Component {
public:
    static void describe(engine::ClassInfo<AIBrakeZone>& c);

    float targetSpeed = 50.0f;  ///< target speed of computer-driven cars in this zone
};

}  // namespace game
