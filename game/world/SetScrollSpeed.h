#pragma once
// Runs a shader's animation clock: "_EnvTimer" of its own renderer's material copy advances by
// speed per second of game time, backwards with flipDirection.
#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class SetScrollSpeed : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<SetScrollSpeed>& c);

    bool flipDirection = false;
    float speed = 0.0f;  ///< per second
    float timer = 0.0f;  ///< the running value

    void update() override;
};

}  // namespace game
