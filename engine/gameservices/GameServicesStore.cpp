/*
 * Keeps one row per player and board, and one per player and achievement, in SQLite through four
 * statements prepared once and reused. open() sets up the connection, tables and statements
 * together, and on any failure close() drops them all, so a null statement tells the other methods
 * that there is no database. Each operation borrows its statement through StatementUse, which
 * leaves it ready for the next call. Errors are logged by fail() and reach the caller as false or
 * nullopt.
 */
#include "engine/gameservices/GameServicesStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

namespace engine {
namespace {

// The primary keys are what the ON CONFLICT clauses of the two save statements rely on. IF NOT
// EXISTS lets an existing file keep its rows when it is opened again.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
    " PRIMARY KEY (leaderboard, player));"
    "CREATE TABLE IF NOT EXISTS achievements ("
    " achievement TEXT NOT NULL, player TEXT NOT NULL, progress REAL NOT NULL,"
    " PRIMARY KEY (achievement, player));";

/// Resets a reused statement and clears its bindings when the use ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // Without the reset, a SELECT left before its last row would keep its read lock, and the
        // next bind on the statement would be refused.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    bool bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call.
        return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool bind(int index, int64_t value) { return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK; }
    bool bind(int index, double value) { return sqlite3_bind_double(statement_, index, value) == SQLITE_OK; }
    int step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its byte count, since the count refers to the converted UTF-8
    // form. A NULL column becomes an empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

void GameServicesStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void GameServicesStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

GameServicesStore::GameServicesStore(const std::string& databasePath) {
    // A second open() is possible because it begins with close(). Data in the fallback database is
    // gone when the store is destroyed.
    if (open(databasePath)) return;
    Log::error("Game services: cannot use the database '" + databasePath +
               "'; scores and achievements are kept in memory for this run");
    if (!open(":memory:")) Log::error("Game services: no database at all; every report fails");
}

GameServicesStore::~GameServicesStore() { close(); }

void GameServicesStore::close() {
    // Statements first: a connection with live statements refuses to close.
    saveScore_.reset();
    selectScores_.reset();
    saveProgress_.reset();
    selectProgress_.reset();
    db_.reset();
}

bool GameServicesStore::open(const std::string& path) {
    close();
    sqlite3* raw = nullptr;
    SqliteMemory::install();
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // sqlite3_open_v2 may hand back a handle even when it fails; it must be closed
    if (rc != SQLITE_OK) {
        // Has to precede close(), because the message is read from the connection that close()
        // releases.
        fail("open");
        close();
        return false;
    }
    // The progress store writes the same file through its own connection on the same thread;
    // a short wait covers a lock it has not released yet.
    sqlite3_busy_timeout(db_.get(), 250);
    // SQLite reads the file lazily, so a file that is not a database usually passes the open and
    // is first noticed here.
    if (sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("create tables");
        close();
        return false;
    }
    // Keeps the higher value: with 500 stored, a report of 300 changes nothing and 700 replaces
    // it.
    saveScore_ = prepare(
        "INSERT INTO scores (leaderboard, player, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (leaderboard, player) DO UPDATE SET value = MAX(value, excluded.value)");
    // The client's ranking depends on this descending order, since it finds ties by comparing
    // neighbouring rows. Ordering by player makes the order of ties repeatable.
    selectScores_ = prepare("SELECT player, value FROM scores WHERE leaderboard = ?1 ORDER BY value DESC, player ASC");
    saveProgress_ = prepare(
        "INSERT INTO achievements (achievement, player, progress) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (achievement, player) DO UPDATE SET progress = MAX(progress, excluded.progress)");
    selectProgress_ = prepare("SELECT progress FROM achievements WHERE achievement = ?1 AND player = ?2");
    // prepare() has already logged the reason. Closing here means that either all four statements
    // are usable or none is.
    if (!saveScore_ || !selectScores_ || !saveProgress_ || !selectProgress_) {
        close();
        return false;
    }
    return true;
}

GameServicesStore::Statement GameServicesStore::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
        fail("prepare a statement");
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Returns false so that bool methods can return it directly. It reports the connection's latest
// error, so call it before any other SQLite call on that connection.
bool GameServicesStore::fail(const char* what) {
    std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "no database";
    Log::error(std::string("Game services database: cannot ") + what + ": " + reason);
    return false;
}

bool GameServicesStore::saveScore(const std::string& leaderboardId, const std::string& playerId, int64_t value) {
    if (!saveScore_) return fail("save a score");
    StatementUse use(saveScore_.get());
    // The checks stop at the first failure, so nothing is written with a parameter unbound. An
    // INSERT yields no rows, so success is SQLITE_DONE on the first step.
    if (!use.bind(1, leaderboardId) || !use.bind(2, playerId) || !use.bind(3, value) || use.step() != SQLITE_DONE) {
        // The error text is read before the StatementUse destructor resets the statement.
        return fail("save a score");
    }
    return true;
}

std::optional<std::vector<GameServicesStore::Score>> GameServicesStore::scores(const std::string& leaderboardId) {
    if (!selectScores_) {
        fail("read scores");
        return std::nullopt;
    }
    StatementUse use(selectScores_.get());
    if (!use.bind(1, leaderboardId)) {
        fail("read scores");
        return std::nullopt;
    }
    std::vector<Score> rows;
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        rows.push_back(Score{columnText(use.get(), 0), sqlite3_column_int64(use.get(), 1)});
    }
    // The loop also ends on an error partway through; the rows read so far are then dropped rather
    // than passed off as the whole board.
    if (rc != SQLITE_DONE) {
        fail("read scores");
        return std::nullopt;
    }
    return rows;
}

bool GameServicesStore::saveProgress(const std::string& achievementId, const std::string& playerId, double percent) {
    if (!saveProgress_) return fail("save achievement progress");
    StatementUse use(saveProgress_.get());
    // Stores the percentage as given; the 0 to 100 range is kept by the client's clamp, not here.
    if (!use.bind(1, achievementId) || !use.bind(2, playerId) || !use.bind(3, percent) || use.step() != SQLITE_DONE) {
        return fail("save achievement progress");
    }
    return true;
}

std::optional<double> GameServicesStore::progress(const std::string& achievementId, const std::string& playerId) {
    if (!selectProgress_) {
        fail("read achievement progress");
        return std::nullopt;
    }
    StatementUse use(selectProgress_.get());
    if (!use.bind(1, achievementId) || !use.bind(2, playerId)) {
        fail("read achievement progress");
        return std::nullopt;
    }
    int rc = use.step();
    // The primary key allows at most one row, so a single step is enough. The value is read before
    // the statement is reset.
    if (rc == SQLITE_ROW) return sqlite3_column_double(use.get(), 0);
    // SQLITE_DONE means nothing was reported yet, which is not an error. Both cases return
    // nullopt, and only the log tells them apart.
    if (rc != SQLITE_DONE) fail("read achievement progress");
    return std::nullopt;
}

}  // namespace engine
