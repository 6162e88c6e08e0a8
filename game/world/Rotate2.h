#pragma once
// Turns a prop a whole turn about its z axis every 6 s, over and over.
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class Rotate2 : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<Rotate2>& c);

    /// Asks the value animation for the rotation; it runs on by itself from there.
    void start() override;
};

}  // namespace game
