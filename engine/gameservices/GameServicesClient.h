#pragma once
// The local game-services client: a local player who signs in, score reports and achievement
// progress kept in the database, all-time global leaderboards, player profiles, and the
// service's leaderboard and achievements screens (recorded as requests when headless).
// Every callback runs at a frame boundary from advance(), never inside the call that asked.
#include "engine/core/CurrentInstance.h"
#include "engine/gameservices/GameServicesConfig.h"
#include "engine/gameservices/GameServicesStore.h"
#include "engine/gameservices/GameServicesTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameServicesClient : public CurrentInstance<GameServicesClient> {
public:
    using ResultCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(bool success, const Leaderboard& board)>;
    /// One entry per requested id, in the order asked; an unknown id gives an empty entry.
    using ProfilesCallback = std::function<void(const std::vector<std::optional<PlayerProfile>>& profiles)>;

    /// Opens the scores and achievements tables in the database at databasePath (":memory:" in tests).
    explicit GameServicesClient(const std::string& databasePath, const GameServicesConfig& config = {});

    /// Replaces the behaviour; a negative or NaN response time becomes 0 with a log line.
    void configure(const GameServicesConfig& config);
    const GameServicesConfig& config() const { return config_; }

    /// Starts the client with the default configuration and makes it the active provider:
    /// sign-in fails before this.
    void initialize() { initialized_ = true; }

    LocalPlayer localPlayer() const;
    bool isSignedIn() const { return signedIn_; }
    /// Signs the local player in and reports the outcome (see SignInOutcome). Already signed in:
    /// succeeds. A sign-out before the answer arrives turns it into a failure.
    void signIn(ResultCallback callback);
    /// With SignInOutcome::Ask: the player accepts (or declines) the open sign-in prompt; every
    /// waiting sign-in gets the answer. Logs a line when no prompt is open.
    void acceptSignIn();
    void declineSignIn();
    void signOut();

    /// Reports a score for the local player; the board keeps each player's best. Fails when not
    /// signed in or the leaderboard id is empty.
    void reportScore(int64_t score, const std::string& leaderboardId, ResultCallback callback);
    /// Reports achievement progress in percent (clamped to 0..100; the highest is kept; 100
    /// unlocks it). Fails when not signed in, the id is empty or the progress is NaN.
    void reportProgress(const std::string& achievementId, double percent, ResultCallback callback);
    /// The local player's progress of an achievement; nullopt when never reported.
    std::optional<double> achievementProgress(const std::string& achievementId);

    /// Opens the achievements screen / the leaderboard screen of one board. Headless these are
    /// recorded in state().screens. Ignored with a log line when not signed in.
    void showAchievementsUI();
    void showLeaderboardUI(const std::string& leaderboardId);

    /// Loads the all-time global leaderboard, best first. Fails when not signed in, the id is
    /// empty or the database cannot be read.
    void loadScores(const std::string& leaderboardId, ScoresCallback callback);
    /// Loads profiles of the local player and the players added with addPlayer. Not signed in:
    /// every entry is empty.
    void loadUsers(const std::vector<std::string>& playerIds, ProfilesCallback callback);

    /// Makes another player known to the service (automation and tests set up boards with it).
    void addPlayer(const PlayerProfile& profile) { otherPlayers_[profile.id] = profile.userName; }
    /// Writes another player's score at once, with no sign-in and no callback (for setting up
    /// boards). Returns false for an empty id or on a database error.
    bool recordScore(const std::string& leaderboardId, const std::string& playerId, int64_t score);

    /// Runs the callbacks whose answer is due after gameDeltaSeconds more game time. Callbacks
    /// queued by those callbacks wait for a later call. The frame loop calls this once a frame.
    void advance(float gameDeltaSeconds);

    GameServicesState state() const;

private:
    struct Pending {
        float remainingSeconds;
        std::function<void()> run;
    };

    void post(std::function<void()> run);
    /// Queues a failed answer and logs why.
    void refuse(const ResultCallback& callback, const std::string& operation, const std::string& reason);
    void answerSignIn(ResultCallback callback, bool success);
    std::optional<std::string> userName(const std::string& playerId) const;

    GameServicesStore store_;
    GameServicesConfig config_;
    bool initialized_ = false;
    bool signedIn_ = false;
    /// Counts sign-outs, so an answer queued before one can tell it is stale.
    int signOuts_ = 0;
    std::vector<ResultCallback> waitingForPrompt_;
    std::map<std::string, std::string> otherPlayers_;
    std::vector<Pending> queue_;
    GameServicesState counts_;
};

}  // namespace engine
