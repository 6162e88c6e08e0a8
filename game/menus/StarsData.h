#pragma once
// Star ratings: the best rating reached at a point of a level, kept in the progress store under
// "Level" + level + "Point" + point, and the sum of a level's six points. Its two operations are
// entries for scene events.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class Text;
}

namespace game {

class StarsData : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<StarsData>& c);

    static constexpr int pointsPerLevel = 6;

    int currentLevel = 1;
    /// The point SetStars rates.
    int point = 6;
    /// Running total of TotalStarsOfLevel; it is not cleared between calls.
    int Totals = 0;
    /// Where the level's stars are shown (optional): TotalStarsOfLevel writes the six ratings'
    /// sum there, so a second call shows the same stars while Totals runs on.
    engine::Ref<engine::Text> starsText;

    /// Level 1, point 6, total 0.
    void start() override;
    /// Stores stars at the current level and point when they beat the stored rating.
    void SetStars(int stars);
    /// Adds the six ratings of the current level to Totals and logs "Totals : " and the sum;
    /// shows the six ratings' sum in starsText.
    void TotalStarsOfLevel();
};

}  // namespace game
