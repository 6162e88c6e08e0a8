#pragma once
// The records the local game-services client hands to the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlayerProfile {
    std::string id;
    std::string userName;

    bool operator==(const PlayerProfile&) const = default;
};

struct LocalPlayer {
    std::string id;
    std::string userName;
    bool signedIn = false;
};

struct LeaderboardEntry {
    std::string playerId;
    int rank = 0;  ///< 1 for the best; equal values share a rank
    int64_t value = 0;
    std::string formattedValue;  ///< the value as plain decimal text
};

/// An all-time, global leaderboard, best entry first.
struct Leaderboard {
    std::string id;
    std::string title;
    std::vector<LeaderboardEntry> entries;
};

/// A screen of the service the game asked to open.
struct ServiceScreen {
    enum class Kind { Achievements, Leaderboard };
    Kind kind = Kind::Achievements;
    std::string leaderboardId;  ///< for Kind::Leaderboard

    bool operator==(const ServiceScreen&) const = default;
};

/// What the client has done so far, for tests and the automation driver.
struct GameServicesState {
    bool initialized = false;
    bool signedIn = false;
    bool signInPromptOpen = false;
    int signInRequests = 0;
    int scoreReports = 0;
    int achievementReports = 0;
    std::vector<ServiceScreen> screens;  ///< screen requests, oldest first
};

}  // namespace engine
