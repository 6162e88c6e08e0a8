#pragma once
// The routing of an earned rewarded-video reward. The routing does not know which offer
// started the video: each offer sets its own class-wide pending-reward flag after starting
// one, and a reward report from either ad service serves the first flag that is set, in a
// fixed order. A flag whose video never paid (closed early, failed) stays set and takes the
// next reward, whichever offer that video was for.
//
// The offers belong to the level driver, the in-level flow and the menus, which sit above the
// ad wrappers that report rewards; so each binds its own flag and payment here, by the flag's
// name, when its classes are registered.
#include <string_view>

namespace game {

/// Binds the offer whose flag is named flagName ("Class.field") to its place in the serving
/// order. Binding a name again replaces its row; a name outside the order throws
/// std::invalid_argument.
void bindPendingReward(std::string_view flagName, bool* flag, void (*pay)());

/// Serves one reward: clears the first set pending-reward flag and pays its reward. Returns
/// the served flag's name ("Class.field"), or an empty view (and a log line) when no flag is set.
std::string_view routeReward();

}  // namespace game
