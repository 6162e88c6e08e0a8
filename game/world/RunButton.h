#pragma once
// A keyboard shortcut for the button on the same object: the key going down clicks it, once a
// press, exactly as a tap would.
#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class RunButton : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<RunButton>& c);

    engine::KeyCode keyPress{};

    void update() override;
};

}  // namespace game
