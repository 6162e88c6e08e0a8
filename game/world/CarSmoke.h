#pragma once
// Starts the car's drift smoke while isdrift is set and stops it otherwise.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class CarSmoke : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<CarSmoke>& c);

    std::vector<engine::Ref<engine::ParticleSystem>> smoke;
    /// Whether the car drifts; nothing in the game sets it yet, so the smoke stays off.
    static inline bool isdrift = false;

    void update() override;
};

}  // namespace game
