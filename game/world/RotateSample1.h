#pragma once
// Swings a prop three quarters of a turn about its z axis and back, 3 s each way, after 0.4 s.
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class RotateSample1 : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<RotateSample1>& c);

    /// Asks the value animation for the rotation; it runs on by itself from there.
    void start() override;
};

}  // namespace game
