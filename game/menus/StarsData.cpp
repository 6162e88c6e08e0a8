#include "game/menus/StarsData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/state/Keys.h"

namespace game {

void StarsData::describe(engine::ClassInfo<StarsData>& c) {
    c.field("currentLevel", &StarsData::currentLevel);
    c.field("point", &StarsData::point);
    c.field("Totals", &StarsData::Totals);
    c.method("SetStars", &StarsData::SetStars);
    c.method("TotalStarsOfLevel", &StarsData::TotalStarsOfLevel);
}

void StarsData::start() {
    currentLevel = 1;
    point = 6;
    Totals = 0;
}

void StarsData::SetStars(int stars) {
    engine::PrefsStore& store = engine::PrefsStore::current();
    const std::string key = keys::LevelPoint(currentLevel, point);
    if (store.getInt(key) < stars) store.setInt(key, stars);
}

void StarsData::TotalStarsOfLevel() {
    const engine::PrefsStore& store = engine::PrefsStore::current();
    // Summed wide and kept within int, so that stored ratings near the limits cannot overflow.
    std::int64_t sum = Totals;
    for (int p = 1; p <= pointsPerLevel; ++p) sum += store.getInt(keys::LevelPoint(currentLevel, p));
    Totals = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    engine::Log::info("Totals : " + std::to_string(Totals));
}

}  // namespace game
