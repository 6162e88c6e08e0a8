#pragma once
// The real Levels scene loaded in-process with physics at a chosen level, stepped in game time,
// and each level's driving line: the line the test driver follows from the start to the goal.
#include <cstdint>
#include <vector>

#include "tests/support/RouteDriver.h"
#include "tests/support/SceneGame.h"

namespace levels_test {

/// A fresh process state and a runtime running "Levels" at level (as level selection leaves
/// "C_Level"), with "T_Levels" unlocked up to unlocked.
class LevelsGame : public test_support::SceneGame {
public:
    LevelsGame(int level, int unlocked, std::uint32_t seed = 1);
};

/// The driving line of a level, as the scene's generator laid it out with the course.
const std::vector<test_support::LinePoint>& drivingLine(int level);

}  // namespace levels_test
