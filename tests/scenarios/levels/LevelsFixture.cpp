/*
 * Prepares the Levels scene for a chosen level and supplies the line its test driver follows. The
 * level keys go into the store through the base class's setup callback, and the lines of all
 * levels are read from one JSON file on first use and then shared.
 */
#include "LevelsFixture.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "game/state/Keys.h"

namespace levels_test {

namespace keys = game::keys;

LevelsGame::LevelsGame(int level, int unlocked, std::uint32_t seed)
    : SceneGame("Levels", seed, [level, unlocked](app::GameRuntime& runtime) {
          runtime.store().setInt(keys::C_Level, level);
          runtime.store().setInt(keys::T_Levels, unlocked);
      }) {}

const std::vector<test_support::LinePoint>& drivingLine(int level) {
    static const std::map<int, std::vector<test_support::LinePoint>> lines = [] {
        std::map<int, std::vector<test_support::LinePoint>> all;
        std::ifstream in(KERBSIDE_SOURCE_DIR "/tests/scenarios/levels/DrivingLines.json");
        const nlohmann::json j = nlohmann::json::parse(in);
        for (const auto& l : j.at("levels")) {
            auto& line = all[l.at("level").get<int>()];
            // A point holds x, z, a number and an optional nitro flag: [2, 30, 15] becomes
            // position (2, 0, 30) without nitro.
            for (const auto& p : l.at("line"))
                line.push_back({{p.at(0).get<float>(), 0.0f, p.at(1).get<float>()}, p.at(2).get<float>(),
                                p.size() > 3 && p.at(3).get<bool>()});
        }
        return all;
    }();
    // Static, so that the reference returned for an unknown level stays valid.
    static const std::vector<test_support::LinePoint> none;
    const auto it = lines.find(level);
    return it == lines.end() ? none : it->second;
}

}  // namespace levels_test
