#pragma once
// How the local game-services client behaves: how sign-in ends, how long answers take, who the
// local player is. The command line and the automation driver set it; tests set it per case.
#include <map>
#include <string>

namespace engine {

enum class SignInOutcome {
    Succeed,  ///< every sign-in succeeds
    Fail,     ///< every sign-in fails
    Ask,      ///< a sign-in waits until the player accepts or declines (acceptSignIn / declineSignIn)
};

struct GameServicesConfig {
    SignInOutcome signIn = SignInOutcome::Succeed;
    /// Game seconds from a call to its callback (0: the next frame boundary).
    float responseSeconds = 0.0f;
    std::string playerId = "local-player";
    std::string playerName = "Player";
    /// Titles of the leaderboards by id; a board without one is titled with its id.
    std::map<std::string, std::string> leaderboardTitles{};
};

}  // namespace engine
