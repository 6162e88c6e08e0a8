#pragma once
// One timed particle effect of a scene's effect sequencer: when it starts, what it shows and
// where. The fold-out flags only serve an editor's display.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

struct EffectData {
    bool m_bFoldoutOpen = true;
    float m_fTimeSec = 0.0f;  ///< start time, seconds
    engine::Ref<engine::GameObject> m_goEffect;
    bool m_bTransformFoldout = true;
    glm::vec3 m_goPos{0.0f};
    glm::vec3 m_goRotation{0.0f};
    glm::vec3 m_goScale{1.0f};
    bool m_bSortingFoldout = true;
    std::int32_t m_SortingLayerID = 0;
    std::int32_t m_SortingOrder = 0;
};

}  // namespace game
