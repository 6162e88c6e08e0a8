/*
 * Puts the engine's game-services client behind methods that scene buttons and game code can call.
 * No client pointer is kept: client() looks it up for each operation and again inside the
 * callbacks, because answers arrive later. Submitting, showing and unlocking go through
 * signInFirst, while beginSignIn and getTopScore call signIn themselves. getTopScore is a chain of
 * sign-in, score load and user lookup that ends in reportTopEntry, which writes the shared
 * topScoreInfo. The other shared state is the static instance, set by awake() or by Instance(),
 * whichever comes first.
 */
#include "game/services/GameServicesCenter.h"

#include <charconv>
#include <functional>
#include <utility>

#include "engine/ads/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gameservices/GameServicesClient.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"

namespace game {

// SubmitScore is not registered, so the route by name to a score submission is
// OnServicesSubmitScoreClicked, which supplies the board id itself.
void GameServicesCenter::describe(engine::ClassInfo<GameServicesCenter>& c) {
    using G = GameServicesCenter;
    c.field("leaderboadrId", &G::leaderboadrId);
    c.staticField("instance", &G::instance);
    c.method("beginSignIn", &G::beginSignIn);
    c.method("OnServicesSubmitScoreClicked", &G::OnServicesSubmitScoreClicked);
    c.method("showLeaderboard", &G::showLeaderboard);
    c.method("OnServicesShowScoreClicked", &G::OnServicesShowScoreClicked);
    c.method("ShowLeaderBoard_UI", &G::ShowLeaderBoard_UI);
    c.method("showAcievements", &G::showAcievements);
    c.method("ShowAchievement_UI", &G::ShowAchievement_UI);
    c.method("unlockAchievement", &G::unlockAchievement);
    c.method("isSignedIn", &G::isSignedIn);
    c.method("signOut", &G::signOut);
    c.method("getTopScore", &G::getTopScore);
}

namespace {

constexpr std::int32_t welcomeBonus = 1000;

void log(const std::string& line) { engine::Log::info(line); }

// Logs the missing client here, so callers only test for null and give up quietly.
engine::GameServicesClient* client() {
    engine::GameServicesClient* c = engine::GameServicesClient::currentOrNull();
    if (!c) log("GameServicesCenter: no game-services client is running");
    return c;
}

/// Runs then when the player is signed in, after a sign-in when needed; a failed sign-in is
/// logged and drops it.
void signInFirst(std::function<void()> then) {
    engine::GameServicesClient* services = client();
    if (!services) return;
    if (services->isSignedIn()) {
        then();
        return;
    }
    // The operation is moved into the callback because the answer can come after signInFirst has
    // returned. For the same reason the lambdas passed in capture their ids by value, not by
    // reference.
    services->signIn([then = std::move(then)](bool success) {
        if (!success) {
            log("Failed to In...");
            return;
        }
        then();
    });
}

void unlock(const std::string& achievementId) {
    signInFirst([achievementId] {
        // Looked up afresh: the client seen before the sign-in may be gone by the time this runs.
        if (engine::GameServicesClient* services = client()) services->reportProgress(achievementId, 100.0, nullptr);
    });
}

// Needs a board with at least one entry and a topScoreInfo that already holds a record, since both
// are read unchecked. getTopScore ensures this by creating the record before its first request and
// by stopping at an empty board.
void reportTopEntry(const engine::Leaderboard& board, const std::optional<engine::PlayerProfile>& profile) {
    const engine::LeaderboardEntry& top = board.entries.front();
    // Without a profile the player id stands in for the name: id "p7" becomes "**unk_p7**".
    const std::string name = profile ? profile->userName : "**unk_" + top.playerId + "**";
    log("Leaderboard loading: " + board.title + " count = " + std::to_string(board.entries.size()) + "\n" +
        top.formattedValue + " by " + name);
    GameServicesCenter::TopScore& record = *GameServicesCenter::topScoreInfo;
    // The name is replaced whether or not the score text parses below; a refused text leaves the
    // previous number in place.
    record.name = name;
    std::int64_t score = 0;
    const char* end = top.formattedValue.data() + top.formattedValue.size();
    // The parse must use up the whole text. "1500" is stored as 1500, but "1,500" stops at the
    // comma, so at differs from end and the score is kept.
    if (auto [at, error] = std::from_chars(top.formattedValue.data(), end, score); error == std::errc{} && at == end)
        record.score = score;
    else
        log("GameServicesCenter: top score '" + top.formattedValue + "' is not a whole number; score kept");
    log("Top User Fetched with UserName:::" + record.name + " Having Score:: " + std::to_string(record.score));
}

}  // namespace

GameServicesCenter* GameServicesCenter::Instance() {
    if (GameServicesCenter* live = instance.get()) return live;
    GameServicesCenter* found = engine::World::current().findObjectOfType<GameServicesCenter>();
    if (!found) return nullptr;
    // The same two steps as awake(). When awake() of this object runs afterwards it finds itself
    // live and merely repeats them.
    instance = found;
    found->world().dontDestroyOnLoad(found->gameObject());
    return found;
}

void GameServicesCenter::awake() {
    // A later copy (its scene loaded again) stays only as the target of its scene's buttons:
    // it never signs in nor survives a load, and its operations act through the client exactly
    // as the live wrapper's do. Removing it would leave those buttons bound to nothing.
    if (instance && !isLiveInstance()) return;
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void GameServicesCenter::start() {
    if (!isLiveInstance()) return;
    log("Building Player....");
    // Initialising comes before beginSignIn(), which may send a request to the same client at
    // once.
    if (engine::GameServicesClient* services = client()) services->initialize();
    beginSignIn();
}

// The achievement and the bonus hang on the callback of the sign-in made here, so a call that
// finds the player already signed in returns without touching either.
void GameServicesCenter::beginSignIn() {
    log("Trying to SignIn...");
    engine::GameServicesClient* services = client();
    if (!services || services->isSignedIn()) return;
    services->signIn([](bool success) {
        if (!success) {
            log("Failed to In...");
            return;
        }
        log("Signed In...");
        // Repeated at each successful sign-in made here, since no stored flag guards it.
        unlock(engine::BuildSettings::current().gameServices.firstSignInAchievementId);
        engine::PrefsStore& store = engine::PrefsStore::current();
        // The flag reads 0 until the bonus has been paid. A balance of 250 becomes 1250 and the
        // flag 1; the next sign-in reads 1 and leaves the balance alone.
        if (store.getInt(keys::welcomeReward) == 0) {
            addToBalance(store, keys::GameScore, welcomeBonus);
            store.setInt(keys::welcomeReward, 1);
        }
        log("Welcome In Game ");
    });
}

void GameServicesCenter::SubmitScore(const std::string& leaderboardId, int score) {
    signInFirst([leaderboardId, score] {
        if (engine::GameServicesClient* services = client()) services->reportScore(score, leaderboardId, nullptr);
    });
}

void GameServicesCenter::OnServicesSubmitScoreClicked(int score) { SubmitScore(leaderboadrId, score); }

void GameServicesCenter::showLeaderboard(const std::string& leaderboardId) {
    signInFirst([leaderboardId] {
        if (engine::GameServicesClient* services = client()) services->showLeaderboardUI(leaderboardId);
    });
}

void GameServicesCenter::OnServicesShowScoreClicked() { showLeaderboard(leaderboadrId); }

// Does the same as OnServicesShowScoreClicked; both names are registered, so a button bound to
// either opens the board in leaderboadrId.
void GameServicesCenter::ShowLeaderBoard_UI() { showLeaderboard(leaderboadrId); }

void GameServicesCenter::showAcievements() {
    signInFirst([] {
        if (engine::GameServicesClient* services = client()) services->showAchievementsUI();
    });
}

void GameServicesCenter::ShowAchievement_UI() { showAcievements(); }

void GameServicesCenter::unlockAchievement(const std::string& achievementId) { unlock(achievementId); }

// With no client running the answer is false, and every such call writes a log line.
bool GameServicesCenter::isSignedIn() const {
    const engine::GameServicesClient* services = client();
    return services && services->isSignedIn();
}

void GameServicesCenter::signOut() {
    try {
        if (engine::GameServicesClient* services = client()) services->signOut();
    } catch (...) {
        // Signing out is best effort: whatever the client raises is dropped.
    }
}

void GameServicesCenter::getTopScore(const std::string& leaderboardId) {
    // The placeholder ("SonGoku", 100) is created only when there is no record yet. Later fetches
    // leave the last result readable until the new one arrives, or for good if they fail.
    if (!topScoreInfo) topScoreInfo = TopScore{};
    engine::GameServicesClient* services = client();
    if (!services) return;
    services->signIn([leaderboardId](bool success) {
        engine::GameServicesClient* signedIn = success ? client() : nullptr;
        if (!signedIn) return;
        signedIn->loadScores(leaderboardId, [](bool loaded, const engine::Leaderboard& board) {
            if (!loaded) {
                log("Error retrieving leaderboardi");
                return;
            }
            engine::GameServicesClient* services = client();
            // Must come before the front() calls here and in reportTopEntry, which are undefined
            // on an empty list.
            if (board.entries.empty() || !services) {
                log("GameServicesCenter: leaderboard '" + board.id + "' has no entries; top score kept");
                return;
            }
            // The board is copied into the callback because the reference belongs to the
            // loadScores answer and may not outlive it.
            services->loadUsers({board.entries.front().playerId},
                                [board](const std::vector<std::optional<engine::PlayerProfile>>& profiles) {
                                    // An empty list and an empty first element both arrive as
                                    // nullopt, which selects the "**unk_" name.
                                    reportTopEntry(board, profiles.empty() ? std::nullopt : profiles.front());
                                });
        });
    });
}

}  // namespace game
