/*
 * Keeps the best rating for each point of a level in the preference store and adds a level's
 * ratings up on request. Both operations build their keys from the current level, which the start
 * step resets along with the point and the running total, so values a scene gave these fields do
 * not outlast it.
 */
#include "game/menus/StarsData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Text.h"
#include "game/state/Keys.h"

namespace game {

void StarsData::describe(engine::ClassInfo<StarsData>& c) {
    c.field("currentLevel", &StarsData::currentLevel);
    c.field("point", &StarsData::point);
    c.field("Totals", &StarsData::Totals);
    c.field("starsText", &StarsData::starsText);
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
    // Writes only an improvement: with 2 stored, 3 replaces it, while a later 1 or another 3
    // changes nothing.
    if (store.getInt(key) < stars) store.setInt(key, stars);
}

void StarsData::TotalStarsOfLevel() {
    const engine::PrefsStore& store = engine::PrefsStore::current();
    // Summed wide and kept within int, so that stored ratings near the limits cannot overflow.
    const auto toInt = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    std::int64_t stars = 0;
    for (int p = 1; p <= pointsPerLevel; ++p) stars += store.getInt(keys::LevelPoint(currentLevel, p));
    // Ratings 3, 2, 1, 0, 0, 0 add 6 to the total. A second call makes the total 12, while the
    // text still shows 6.
    Totals = toInt(std::int64_t{Totals} + stars);
    engine::Log::info("Totals : " + std::to_string(Totals));
    if (engine::Text* shown = starsText.get()) shown->text = std::to_string(toInt(stars));
}

}  // namespace game
