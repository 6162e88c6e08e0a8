#pragma once
// The level activator of the numbered levels: its object has one child per level, in level
// order, and the scene start shows only the level stored under "C_Level".
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class LevelsHandlerScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<LevelsHandlerScript>& c);

    int currentLevel = 0;  ///< the level played, 1-based ("C_Level")

    static inline int point = 0;
    static inline engine::Ref<engine::Transform> lastCheckPointPosition;

    /// Scene start: reads "C_Level", shows that level and sets point to 0.
    void start() override;
    /// Hides every level, then shows level currentLevel (level 1 when the stored number names
    /// no level, with one log line).
    void InitializeLevels();
    /// Hides every level, in index order.
    void DeactiveAllLevels();
    /// Shows the current level's child point and keeps the previous one as the respawn pose.
    void EnableNextPoint();
};

}  // namespace game
