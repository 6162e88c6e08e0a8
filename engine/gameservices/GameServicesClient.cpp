/*
 * Turns each sign-in, report or load request into a closure on a queue, and advance() runs the
 * closures once their delay has elapsed. Database work happens during the request itself, so a
 * queued answer only delivers a result that is already settled. Sign-in is different: its closure
 * decides the outcome when it runs, and signedIn_ becomes true only there. With
 * SignInOutcome::Ask, callbacks first wait in a separate list until accept, decline or sign-out
 * moves them to the queue.
 */
#include "engine/gameservices/GameServicesClient.h"

#include "engine/core/InputGate.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

void log(const std::string& text) { Log::info("Game services: " + text); }

}  // namespace

GameServicesClient::GameServicesClient(const std::string& databasePath, const GameServicesConfig& config)
    : store_(databasePath) {
    // Goes through configure() so that the starting configuration gets the same check of
    // responseSeconds as a later one.
    configure(config);
}

void GameServicesClient::configure(const GameServicesConfig& config) {
    config_ = config;
    // isfinite rejects infinity as well as NaN; an infinite delay would never count down, so its
    // callbacks would never run. Answers already queued keep the delay they were posted with.
    if (!(std::isfinite(config_.responseSeconds) && config_.responseSeconds >= 0.0f)) {
        Log::warning("Game services: responseSeconds must be a duration of 0 or more seconds; using 0");
        config_.responseSeconds = 0.0f;
    }
}

LocalPlayer GameServicesClient::localPlayer() const {
    return LocalPlayer{config_.playerId, config_.playerName, signedIn_};
}

void GameServicesClient::signIn(ResultCallback callback) {
    ++counts_.signInRequests;
    if (!initialized_) {
        refuse(callback, "sign-in", "the client is not initialised");
        return;
    }
    if (signedIn_) {
        // Even when already signed in the answer is queued, so a signOut() before it runs still
        // turns it into a failure.
        answerSignIn(std::move(callback), true);
        return;
    }
    switch (config_.signIn) {
        case SignInOutcome::Succeed: answerSignIn(std::move(callback), true); break;
        case SignInOutcome::Fail:
            log("sign-in failed");
            answerSignIn(std::move(callback), false);
            break;
        case SignInOutcome::Ask:
            // All waiting sign-ins share one prompt, so only the first of them logs that it
            // opened.
            if (waitingForPrompt_.empty()) log("sign-in prompt open");
            waitingForPrompt_.push_back(std::move(callback));
            break;
    }
}

void GameServicesClient::acceptSignIn() {
    if (const auto pass = InputGate::admit([] { return std::string("signin accept"); }); !pass) return;
    if (waitingForPrompt_.empty()) {
        log("accept ignored: no sign-in prompt is open");
        return;
    }
    // The list is emptied here, which closes the prompt at once, but signedIn_ stays false until
    // advance() runs the queued answers.
    for (ResultCallback& callback : std::exchange(waitingForPrompt_, {})) answerSignIn(std::move(callback), true);
}

void GameServicesClient::declineSignIn() {
    if (const auto pass = InputGate::admit([] { return std::string("signin decline"); }); !pass) return;
    if (waitingForPrompt_.empty()) {
        log("decline ignored: no sign-in prompt is open");
        return;
    }
    for (ResultCallback& callback : std::exchange(waitingForPrompt_, {})) answerSignIn(std::move(callback), false);
}

void GameServicesClient::signOut() {
    signedIn_ = false;
    // Makes successful answers still in the queue stale. A sign-in queued at count 0 fails once
    // this makes it 1, while one asked for afterwards captures 1 and can succeed.
    ++signOuts_;
    for (ResultCallback& callback : std::exchange(waitingForPrompt_, {})) answerSignIn(std::move(callback), false);
}

void GameServicesClient::reportScore(int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    ++counts_.scoreReports;
    if (!signedIn_) return refuse(callback, "score report", "not signed in");
    if (leaderboardId.empty()) return refuse(callback, "score report", "the leaderboard id is empty");
    // The score is written now and only the result waits, so a sign-out before the callback does
    // not undo it.
    bool saved = store_.saveScore(leaderboardId, config_.playerId, score);
    post([callback = std::move(callback), saved] {
        if (callback) callback(saved);
    });
}

void GameServicesClient::reportProgress(const std::string& achievementId, double percent, ResultCallback callback) {
    ++counts_.achievementReports;
    if (!signedIn_) return refuse(callback, "achievement report", "not signed in");
    if (achievementId.empty()) return refuse(callback, "achievement report", "the achievement id is empty");
    // Has to come before the clamp, because std::clamp passes NaN through. Infinity needs no
    // refusal: it clamps to 100.
    if (std::isnan(percent)) return refuse(callback, "achievement report", "the progress is not a number");
    bool saved = store_.saveProgress(achievementId, config_.playerId, std::clamp(percent, 0.0, 100.0));
    post([callback = std::move(callback), saved] {
        if (callback) callback(saved);
    });
}

// Reads the store directly and returns at once, with no sign-in check and no queue.
std::optional<double> GameServicesClient::achievementProgress(const std::string& achievementId) {
    return store_.progress(achievementId, config_.playerId);
}

void GameServicesClient::showAchievementsUI() {
    if (!signedIn_) {
        log("achievements screen not opened: not signed in");
        return;
    }
    counts_.screens.push_back(ServiceScreen{ServiceScreen::Kind::Achievements, {}});
    log("achievements screen opened");
}

void GameServicesClient::showLeaderboardUI(const std::string& leaderboardId) {
    if (!signedIn_) {
        log("leaderboard screen not opened: not signed in");
        return;
    }
    counts_.screens.push_back(ServiceScreen{ServiceScreen::Kind::Leaderboard, leaderboardId});
    log("leaderboard screen opened for '" + leaderboardId + "'");
}

void GameServicesClient::loadScores(const std::string& leaderboardId, ScoresCallback callback) {
    auto title = config_.leaderboardTitles.find(leaderboardId);
    Leaderboard board{leaderboardId, title != config_.leaderboardTitles.end() ? title->second : leaderboardId, {}};
    // Stays empty for every kind of failure, which is what the callback's success flag is taken
    // from. A board without scores gives an empty list instead, and so counts as a success.
    std::optional<std::vector<GameServicesStore::Score>> rows;
    if (!signedIn_) {
        log("leaderboard load failed: not signed in");
    } else if (leaderboardId.empty()) {
        log("leaderboard load failed: the leaderboard id is empty");
    } else {
        rows = store_.scores(leaderboardId);
    }
    if (rows) {
        // Rows come best first; equal values share the rank of the first of them.
        for (size_t i = 0; i < rows->size(); ++i) {
            const GameServicesStore::Score& row = (*rows)[i];
            // Values 90, 80, 80, 70 get ranks 1, 2, 2, 4: a tie copies the previous entry's rank,
            // and the next distinct value takes its position plus one. back() is valid because
            // each earlier row has already added an entry.
            int rank = (i > 0 && row.value == board.entries.back().value) ? board.entries.back().rank : static_cast<int>(i) + 1;
            board.entries.push_back(LeaderboardEntry{row.playerId, rank, row.value, std::to_string(row.value)});
        }
    }
    // The board is a snapshot from the time of the request; scores saved before the callback runs
    // are not in it.
    post([callback = std::move(callback), success = rows.has_value(), board = std::move(board)] {
        if (callback) callback(success, board);
    });
}

void GameServicesClient::loadUsers(const std::vector<std::string>& playerIds, ProfilesCallback callback) {
    // Sized up front so that each result keeps the index of its id, and ids that are not found
    // simply stay empty.
    std::vector<std::optional<PlayerProfile>> profiles(playerIds.size());
    if (signedIn_) {
        for (size_t i = 0; i < playerIds.size(); ++i) {
            if (std::optional<std::string> name = userName(playerIds[i])) profiles[i] = PlayerProfile{playerIds[i], *name};
        }
    } else {
        log("profiles not loaded: not signed in");
    }
    post([callback = std::move(callback), profiles = std::move(profiles)] {
        if (callback) callback(profiles);
    });
}

bool GameServicesClient::recordScore(const std::string& leaderboardId, const std::string& playerId, int64_t score) {
    if (leaderboardId.empty() || playerId.empty()) {
        log("score not recorded: the leaderboard id and the player id must not be empty");
        return false;
    }
    return store_.saveScore(leaderboardId, playerId, score);
}

void GameServicesClient::advance(float gameDeltaSeconds) {
    // A negative or non-finite step counts as 0, so it can only release answers that are already
    // due.
    float seconds = std::isfinite(gameDeltaSeconds) ? std::max(gameDeltaSeconds, 0.0f) : 0.0f;
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    // With a delay of 0.5 and steps of 0.3, an answer has 0.2 left after the first call and runs
    // in the second at -0.1. Due answers run in the order they were queued.
    for (Pending& pending : std::exchange(queue_, {})) {
        pending.remainingSeconds -= seconds;
        (pending.remainingSeconds <= 0.0f ? due : waiting).push_back(std::move(pending));
    }
    // Must be restored before the callbacks run: they may post new requests to queue_, and
    // assigning it afterwards would discard those.
    queue_ = std::move(waiting);
    for (Pending& pending : due) pending.run();
}

GameServicesState GameServicesClient::state() const {
    // counts_ carries only the counters and the screen list; the three flags are filled in from
    // the live members.
    GameServicesState s = counts_;
    s.initialized = initialized_;
    s.signedIn = signedIn_;
    s.signInPromptOpen = !waitingForPrompt_.empty();
    return s;
}

void GameServicesClient::post(std::function<void()> run) {
    queue_.push_back(Pending{config_.responseSeconds, std::move(run)});
}

void GameServicesClient::refuse(const ResultCallback& callback, const std::string& operation, const std::string& reason) {
    log(operation + " failed: " + reason);
    post([callback] {
        if (callback) callback(false);
    });
}

void GameServicesClient::answerSignIn(ResultCallback callback, bool success) {
    // Captures the sign-out count at queue time to compare when the answer runs. signedIn_ is set
    // before the callback, so the callback already sees the new state. A failed answer leaves
    // signedIn_ as it is and does not sign anyone out.
    post([this, callback = std::move(callback), success, signOutsThen = signOuts_] {
        bool signedIn = success && signOutsThen == signOuts_;
        if (success && !signedIn) log("sign-in answer dropped: the player signed out meanwhile");
        if (signedIn) signedIn_ = true;
        InputGate::outcome([signedIn] { return std::string(signedIn ? "signin succeeded" : "signin failed"); });
        if (callback) callback(signedIn);
    });
}

std::optional<std::string> GameServicesClient::userName(const std::string& playerId) const {
    // Checked first, so a player added under the local player's id cannot replace the configured
    // name.
    if (playerId == config_.playerId) return config_.playerName;
    auto other = otherPlayers_.find(playerId);
    if (other == otherPlayers_.end()) return std::nullopt;
    return other->second;
}

}  // namespace engine
