#pragma once
// The routing of an earned rewarded-video reward. The routing does not know which offer
// started the video: each offer sets its own class-wide pending-reward flag after starting
// one, and a reward report from either ad service serves the first flag that is set, in a
// fixed order. A flag whose video never paid (closed early, failed) stays set and takes the
// next reward, whichever offer that video was for.
#include <string_view>

namespace game {

/// Serves one reward: clears the first set pending-reward flag and pays its reward. Returns
/// the served flag's name ("Class.field"), or an empty view (and a log line) when no flag is set.
std::string_view routeReward();

}  // namespace game
