#pragma once
// Spins a prop about its own axes at a steady rate, from a random starting phase.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class Rotate : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<Rotate>& c);

    glm::vec3 speed{0.0f};  ///< degrees per second about the object's own x, y, z axes

    /// Turns the object once by speed x a random fraction in 0..1.
    void start() override;
    /// Turns it by speed x the frame's game time.
    void update() override;
};

}  // namespace game
