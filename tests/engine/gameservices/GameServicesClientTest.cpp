// The local game-services client: sign-in outcomes, score and achievement reports kept in the
// database, leaderboard and profile queries, screens; every answer at a frame boundary.
#include "engine/core/Log.h"
#include "engine/gameservices/GameServicesClient.h"
#include "engine/prefs/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// Tests the client by making requests and then advancing time, since answers arrive during advance
// and not inside the request. Most requests need a signed-in player, so the tests sign in first
// unless refusal is the point. One fixture keeps its database in memory for the rules on scores,
// achievements, profiles and screens. The other uses a real file, to check what survives reopening
// and how the client shares or refuses a file.
constexpr float kFrame = 1.0f / 60.0f;
// Also appears as the title of the board when no title is configured for it.
constexpr const char* kBoard = "top_drivers";

/// Records the answers of one call.
struct Answer {
    // Kept in order of arrival. The length matters as well: an empty list means no answer yet, and
    // a second entry means a second answer.
    std::vector<bool> results;
    // The callback points back to this Answer, which must therefore stay alive and in place until
    // the client has answered.
    GameServicesClient::ResultCallback callback() {
        return [this](bool success) { results.push_back(success); };
    }
};

class GameServices : public ::testing::Test {
protected:
    // SQLite's name for a database held in memory, so each test starts with no scores and leaves
    // no file behind.
    GameServicesClient client{":memory:"};

    void SetUp() override { client.initialize(); }

    // An empty callback is allowed where the answer does not matter. A failed ASSERT in here ends
    // only this helper, and the test that called it goes on.
    void signIn() {
        client.signIn({});
        client.advance(kFrame);
        ASSERT_TRUE(client.isSignedIn());
    }

    // Asks for a board, steps one frame and returns what arrived. A refused query still calls
    // back, with success false, so both outcomes take the same path.
    Leaderboard load(const std::string& id, bool expectSuccess = true) {
        // Being optional, it tells "no answer yet" from an answer that holds an empty board.
        std::optional<Leaderboard> loaded;
        bool success = false;
        client.loadScores(id, [&](bool ok, const Leaderboard& board) {
            success = ok;
            loaded = board;
        });
        EXPECT_FALSE(loaded) << "no answer inside the call";
        client.advance(kFrame);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(success, expectSuccess);
        // After a missing answer the test goes on with an empty board instead of reading an empty
        // optional.
        return loaded.value_or(Leaderboard{});
    }
};

TEST_F(GameServices, SignInEndsAsConfiguredAndOnlyAtAFrameBoundary) {
    struct Case {
        const char* name;
        SignInOutcome outcome;
        // Null for the outcomes that are settled without a prompt, and the steps for the prompt
        // are skipped for those.
        void (GameServicesClient::*player)();  // what the player does at the prompt, if asked
        bool signedIn;
    };
    for (const Case& c : {Case{"succeed", SignInOutcome::Succeed, nullptr, true},
                          Case{"fail", SignInOutcome::Fail, nullptr, false},
                          Case{"ask, accepted", SignInOutcome::Ask, &GameServicesClient::acceptSignIn, true},
                          Case{"ask, declined", SignInOutcome::Ask, &GameServicesClient::declineSignIn, false}}) {
        SCOPED_TRACE(c.name);
        GameServicesClient fresh(":memory:", GameServicesConfig{.signIn = c.outcome});
        fresh.initialize();
        Answer answer;
        fresh.signIn(answer.callback());
        // A second request while the first is still open. Both callers must be answered, and with
        // the same result.
        fresh.signIn(answer.callback());
        EXPECT_TRUE(answer.results.empty());
        if (c.player) {
            // Time alone must not settle the prompt, however many frames go by.
            for (int i = 0; i < 10; ++i) fresh.advance(kFrame);
            EXPECT_TRUE(answer.results.empty()) << "the prompt waits for the player";
            EXPECT_TRUE(fresh.state().signInPromptOpen);
            (fresh.*c.player)();
            EXPECT_TRUE(answer.results.empty());
        }
        // The player's choice is not passed on at once either; it is told at the next frame.
        fresh.advance(kFrame);
        EXPECT_THAT(answer.results, ElementsAre(c.signedIn, c.signedIn));
        EXPECT_EQ(fresh.isSignedIn(), c.signedIn);
        EXPECT_EQ(fresh.localPlayer().signedIn, c.signedIn);
        EXPECT_FALSE(fresh.state().signInPromptOpen);
    }
}

TEST_F(GameServices, FailedSignInCanBeFollowedByASuccessfulOne) {
    client.configure(GameServicesConfig{.signIn = SignInOutcome::Fail});
    Answer answer;
    client.signIn(answer.callback());
    client.advance(kFrame);
    // The default configuration lets sign-in succeed, so the second request ends differently on
    // the same client.
    client.configure(GameServicesConfig{});
    client.signIn(answer.callback());
    client.advance(kFrame);
    EXPECT_THAT(answer.results, ElementsAre(false, true));
    EXPECT_TRUE(client.isSignedIn());
    // Failed requests are counted too.
    EXPECT_EQ(client.state().signInRequests, 2);
}

TEST_F(GameServices, SignInFailsBeforeInitialisationAndWhenSignedOutBeforeTheAnswer) {
    GameServicesClient uninitialised(":memory:");
    Answer early;
    uninitialised.signIn(early.callback());
    // A client that was never initialised still answers, with a refusal, so a caller waiting for
    // its callback is not left hanging.
    uninitialised.advance(kFrame);
    EXPECT_THAT(early.results, ElementsAre(false));

    Answer late;
    client.signIn(late.callback());
    // Signing out turns the pending success into a failure. The request is not dropped, and its
    // callback still runs once.
    client.signOut();
    client.advance(kFrame);
    EXPECT_THAT(late.results, ElementsAre(false));
    EXPECT_FALSE(client.isSignedIn());
}

TEST_F(GameServices, ResponseSecondsDelayEveryAnswer) {
    client.configure(GameServicesConfig{.responseSeconds = 0.5f});
    Answer answer;
    client.signIn(answer.callback());
    client.advance(0.4f);
    EXPECT_TRUE(answer.results.empty());
    // The two steps add up to 0.6 seconds, past the 0.5 configured, while the first alone stopped
    // at 0.4.
    client.advance(0.2f);
    EXPECT_THAT(answer.results, ElementsAre(true));
}

TEST_F(GameServices, SubmittedScoreIsTheTopEntryWithItsFormattedValue) {
    client.configure(GameServicesConfig{.leaderboardTitles = {{kBoard, "Top Drivers"}}});
    signIn();
    Answer answer;
    // Too large for 32 bits, so the value has to stay 64 bits wide through the database and into
    // its text, which has no digit grouping.
    client.reportScore(123456789012LL, kBoard, answer.callback());
    EXPECT_TRUE(answer.results.empty());
    client.advance(kFrame);
    EXPECT_THAT(answer.results, ElementsAre(true));

    Leaderboard board = load(kBoard);
    EXPECT_EQ(board.title, "Top Drivers");
    ASSERT_EQ(board.entries.size(), 1u);
    EXPECT_EQ(board.entries[0].playerId, client.localPlayer().id);
    EXPECT_EQ(board.entries[0].rank, 1);
    EXPECT_EQ(board.entries[0].formattedValue, "123456789012");
}

TEST_F(GameServices, BoardsKeepEachPlayersBestSortedBestFirst) {
    signIn();
    // Stores a score for a named player directly, without a sign-in or a callback. An empty board
    // id is refused, as checked below.
    client.recordScore(kBoard, "rival", 500);
    client.recordScore(kBoard, "twin", 300);
    // A higher score on another board, which must not show up on this one.
    client.recordScore("other_board", "rival", 9999);
    EXPECT_FALSE(client.recordScore("", "rival", 1));
    client.reportScore(300, kBoard, {});
    client.reportScore(100, kBoard, {});  // lower than the player's best: kept at 300
    Leaderboard board = load(kBoard);
    // The local player is listed ahead of twin at the same 300, although twin's score was recorded
    // first.
    EXPECT_THAT(board.entries, ElementsAre(Field(&LeaderboardEntry::playerId, "rival"),
                                           Field(&LeaderboardEntry::playerId, "local-player"),
                                           Field(&LeaderboardEntry::playerId, "twin")));
    std::vector<int> ranks;
    std::vector<std::string> values;
    for (const LeaderboardEntry& e : board.entries) {
        ranks.push_back(e.rank);
        values.push_back(e.formattedValue);
    }
    // Equal scores share a rank: 500 is first, and both scores of 300 are second.
    EXPECT_THAT(ranks, ElementsAre(1, 2, 2));
    EXPECT_THAT(values, ElementsAre("500", "300", "300"));
    EXPECT_EQ(board.title, kBoard) << "a board without a configured title is titled with its id";
}

TEST_F(GameServices, ReportsAndQueriesNeedASignedInPlayer) {
    LogCapture log;
    Answer score;
    Answer achievement;
    client.reportScore(10, kBoard, score.callback());
    client.reportProgress("welcome", 100.0, achievement.callback());
    client.showAchievementsUI();
    client.showLeaderboardUI(kBoard);
    std::vector<std::optional<PlayerProfile>> profiles;
    // A refused query still gives one entry per requested id, and each is empty.
    client.loadUsers({"local-player"}, [&](const auto& loaded) { profiles = loaded; });
    client.advance(kFrame);
    EXPECT_THAT(score.results, ElementsAre(false));
    EXPECT_THAT(achievement.results, ElementsAre(false));
    EXPECT_THAT(profiles, ElementsAre(std::nullopt));
    EXPECT_TRUE(client.state().screens.empty());
    EXPECT_TRUE(load(kBoard, false).entries.empty());
    EXPECT_TRUE(log.contains("not signed in"));

    // Signing in afterwards shows that the refused score was turned down for good and not held
    // back until a player was there.
    signIn();
    EXPECT_TRUE(load(kBoard).entries.empty()) << "the refused score was not stored";
}

TEST_F(GameServices, ProfilesComeInRequestOrderWithUnknownIdsMissing) {
    client.addPlayer(PlayerProfile{"rival", "Rival Racer"});
    signIn();
    std::optional<std::vector<std::optional<PlayerProfile>>> profiles;
    client.loadUsers({"rival", "nobody", "local-player"}, [&](const auto& loaded) { profiles = loaded; });
    EXPECT_FALSE(profiles);
    client.advance(kFrame);
    // These two checks end the test on failure, because the lines below dereference the optional
    // and index into the list.
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->size(), 3u);
    EXPECT_EQ((*profiles)[0]->userName, "Rival Racer");
    EXPECT_FALSE((*profiles)[1].has_value());
    // The local player has a profile without being added, under a default name.
    EXPECT_EQ((*profiles)[2]->userName, "Player");
}

TEST_F(GameServices, AchievementProgressKeepsTheHighestAndRefusesNaN) {
    signIn();
    Answer answer;
    client.reportProgress("welcome", 100.0, answer.callback());
    // Lower than what is stored: the report succeeds, but the progress stays at 100.
    client.reportProgress("welcome", 20.0, answer.callback());
    // Above full progress: accepted and held to 100.
    client.reportProgress("explorer", 250.0, answer.callback());
    // NaN compares false with any number, so a plain comparison with the stored value or the limit
    // cannot sort it out. It is refused, and the 100 already stored stays.
    client.reportProgress("explorer", std::nan(""), answer.callback());
    client.advance(kFrame);
    EXPECT_THAT(answer.results, ElementsAre(true, true, true, false));
    EXPECT_EQ(client.achievementProgress("welcome"), 100.0);
    EXPECT_EQ(client.achievementProgress("explorer"), 100.0);
    // An achievement never reported has no value, which differs from a progress of 0.
    EXPECT_EQ(client.achievementProgress("never"), std::nullopt);
    // The refused report is counted as well.
    EXPECT_EQ(client.state().achievementReports, 4);
}

TEST_F(GameServices, ScreensAreRecordedInOrder) {
    signIn();
    client.showLeaderboardUI(kBoard);
    client.showAchievementsUI();
    EXPECT_THAT(client.state().screens, ElementsAre(ServiceScreen{ServiceScreen::Kind::Leaderboard, kBoard},
                                                    ServiceScreen{ServiceScreen::Kind::Achievements, ""}));
}

// Gives each test a database file in the temporary directory, named after the test so that two
// tests never share one. Files are removed before the test too, in case an earlier run ended
// without its cleanup.
class GameServicesFile : public ::testing::Test {
protected:
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kerbside-gameservices-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
    void SetUp() override { removeFiles(); }
    void TearDown() override { removeFiles(); }
    void removeFiles() {
        // SQLite may leave these side files next to the database, and an old one must not be
        // applied to a new file. Removing a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix);
    }
};

TEST_F(GameServicesFile, ScoresAndAchievementsSurviveReopeningTheDatabase) {
    {
        // Lives in its own block, so the database is closed before the second client opens the
        // file.
        GameServicesClient client(path.string());
        client.initialize();
        client.signIn({});
        client.advance(kFrame);
        client.reportScore(4200, kBoard, {});
        client.reportProgress("welcome", 100.0, {});
        client.advance(kFrame);
    }
    GameServicesClient reopened(path.string());
    reopened.initialize();
    // The sign-in is repeated on the new client, since loadScores needs a signed-in player.
    reopened.signIn({});
    reopened.advance(kFrame);
    std::vector<LeaderboardEntry> entries;
    reopened.loadScores(kBoard, [&](bool, const Leaderboard& board) { entries = board.entries; });
    reopened.advance(kFrame);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, 4200);
    EXPECT_EQ(reopened.achievementProgress("welcome"), 100.0);
}

TEST_F(GameServicesFile, SharesTheProgressStoreFileWithoutDisturbingIt) {
    {
        // The store and the client have the same file open together, and their writes below
        // alternate, so neither may lock out or overwrite the other.
        PrefsStore prefs(path);
        GameServicesClient client(path.string());
        client.initialize();
        client.signIn({});
        client.advance(kFrame);
        ASSERT_TRUE(prefs.setInt("GameScore", 1000));
        client.reportScore(1000, kBoard, {});
        ASSERT_TRUE(prefs.setInt("welcomeReward", 1));
        client.reportProgress("welcome", 100.0, {});
        client.advance(kFrame);
    }
    PrefsStore prefs(path);
    EXPECT_EQ(prefs.getInt("GameScore"), 1000);
    EXPECT_EQ(prefs.getInt("welcomeReward"), 1);
    GameServicesClient reopened(path.string());
    // Read without initialising or signing in, so stored progress is available as soon as the
    // client is built.
    EXPECT_EQ(reopened.achievementProgress("welcome"), 100.0);
}

TEST_F(GameServicesFile, UnusableFileLogsAndKeepsWorkingInMemoryWithoutTouchingIt) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // client opens the file.
    std::ofstream(path) << "this is not a database, and it must stay as it is";
    // Has to exist before the client, whose constructor already logs the fallback.
    LogCapture log;
    GameServicesClient client(path.string());
    EXPECT_TRUE(log.contains("kept in memory"));
    client.initialize();
    client.signIn({});
    client.advance(kFrame);
    Answer answer;
    // Reports still succeed with the database in memory, so the game can go on, though nothing is
    // written to this file.
    client.reportScore(7, kBoard, answer.callback());
    client.advance(kFrame);
    EXPECT_THAT(answer.results, ElementsAre(true));
    // Read back character by character, including spaces, to show that the file was neither
    // replaced nor added to.
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "this is not a database, and it must stay as it is");
}

}  // namespace
}  // namespace engine
