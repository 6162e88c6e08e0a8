#pragma once
// The scores and achievement progress of the local game service, kept in their own tables of
// an SQLite database (the progress store's file, through a connection of its own).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class GameServicesStore {
public:
    struct Score {
        std::string playerId;
        int64_t value = 0;
    };

    /// Opens (or creates) the database and its tables. When the file cannot be opened or is not
    /// a database it logs one error line and keeps the data in memory for this run, leaving the
    /// file untouched.
    explicit GameServicesStore(const std::string& databasePath);
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    /// Keeps the player's best value on the leaderboard. Returns false (and logs) on a database error.
    bool saveScore(const std::string& leaderboardId, const std::string& playerId, int64_t value);
    /// Every player's best value on the board, best first (ties by player id); nullopt on a database error.
    std::optional<std::vector<Score>> scores(const std::string& leaderboardId);
    /// Keeps the player's highest progress (percent) of the achievement. Returns false on a database error.
    bool saveProgress(const std::string& achievementId, const std::string& playerId, double percent);
    /// The player's progress of the achievement; nullopt when never reported.
    std::optional<double> progress(const std::string& achievementId, const std::string& playerId);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool open(const std::string& path);
    void close();
    Statement prepare(const char* sql);
    bool fail(const char* what);

    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    Statement saveScore_;
    Statement selectScores_;
    Statement saveProgress_;
    Statement selectProgress_;
};

}  // namespace engine
