/*
 * Keeps int, float and string values by key in memory and mirrors them to an SQLite file. Reads
 * are answered from values_, which is reloaded when SQLite's data version shows that another
 * connection has committed. A write changes memory first and then the file; if the file refuses
 * it, the change is held and the next write retries everything held in one transaction. Opening
 * checks the file before changing its contents, sets a damaged one aside and starts afresh, and
 * falls back to memory alone if the file cannot be used. sync() pushes the commits to disk.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteMemory.h"

namespace engine {

namespace {

// Not owned. The destructor clears it when the store it points to goes away.
PrefsStore* currentStore = nullptr;  // the store the game runs on

// How long SQLite keeps retrying a locked file. The calling thread waits for that time, so a large
// value would show up as a stall.
constexpr int busyTimeoutMs = 200;
std::uint64_t frameNumber = 0;  // 0 until a frame loop runs: then reads look on every call
// The length is given explicitly because the header includes its closing zero byte; measured as a
// C string it would be 15 characters.
constexpr std::string_view sqliteHeader{"SQLite format 3\0", 16};

// An OR chain, not IN (...): SQLite checks an IN list through a temporary B-tree built on
// every write. Same rule, same file format: older builds read either.
#define KERBSIDE_PREFS_COLUMNS                                                                 \
    "(key TEXT PRIMARY KEY NOT NULL, "                                                         \
    "type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'), value ANY) " \
    "STRICT, WITHOUT ROWID"
constexpr const char* createTableSql = "CREATE TABLE IF NOT EXISTS prefs" KERBSIDE_PREFS_COLUMNS;
// Stores made before keep their rows in a table of the same shape with the faster check.
constexpr const char* rebuildTableSql =
    "BEGIN IMMEDIATE; CREATE TABLE prefs_rebuilt" KERBSIDE_PREFS_COLUMNS "; "
    "INSERT INTO prefs_rebuilt SELECT key, type, value FROM prefs; DROP TABLE prefs; "
    "ALTER TABLE prefs_rebuilt RENAME TO prefs; COMMIT";
#undef KERBSIDE_PREFS_COLUMNS
// Replacing type and value together lets a key change its type, for example from int to string, in
// a single statement.
constexpr const char* upsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* clearSql = "DELETE FROM prefs";

// Companion files SQLite keeps beside a database; they travel with it when it is set aside,
// since a stale WAL left next to a fresh file would be replayed into it.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

// Without a connection there is no message to ask for, so the general text for the code is used.
std::string errorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool isDamage(int rc) {
    // The low byte of an extended result code is its primary code: 779 is 11 + 3 * 256, so it
    // reduces to 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A value of another type never counts as the same, so an int 1 replaces a float 1.0 and the type
// in the file follows.
bool sameValue(const PrefsValue& stored, std::int32_t value) {
    const auto* v = std::get_if<std::int32_t>(&stored);
    return v && *v == value;
}

// Bitwise, so that 0.0 and -0.0 count as different values and a stored NaN as unchanged.
bool sameValue(const PrefsValue& stored, float value) {
    const auto* v = std::get_if<float>(&stored);
    return v && std::bit_cast<std::uint32_t>(*v) == std::bit_cast<std::uint32_t>(value);
}

bool sameValue(const PrefsValue& stored, std::string_view value) {
    const auto* v = std::get_if<std::string>(&stored);
    return v && *v == value;
}

void assign(PrefsValue& slot, std::int32_t value) { slot = value; }
void assign(PrefsValue& slot, float value) { slot = value; }
void assign(PrefsValue& slot, std::string_view value) {
    if (auto* s = std::get_if<std::string>(&slot)) {
        s->assign(value);  // keeps the string's capacity
    } else {
        slot.emplace<std::string>(value);
    }
}

PrefsValue toValue(std::int32_t value) { return value; }
PrefsValue toValue(float value) { return value; }
// The view is copied, since the caller's text may be gone after the call.
PrefsValue toValue(std::string_view value) { return std::string(value); }

// Reads one row into a value; nullopt when the row is not something this store writes.
std::optional<PrefsValue> readRowValue(sqlite3_stmt* row) {
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    // Column 1 is the type and column 2 the value, so each query passed in here has to select key,
    // type, value in that order.
    if (!typeText) return std::nullopt;
    const std::string_view type(typeText);
    // Asked before the value is read, because SQLite's column accessors convert silently and would
    // turn text into the number 0.
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int") {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits. A value such as 3000000000 is reported as unreadable
        // instead of being cut down to a different number.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(v);
    }
    if (type == "float") {
        // SQLite stores a NaN as NULL; it is the only way a float row holds NULL.
        if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        // An integer is accepted too, as the value column is of type ANY and keeps a whole number
        // as it was written.
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        const double v = sqlite3_column_double(row, 2);
        // A finite double such as 1e39 has no finite float and is refused. Infinities pass, since
        // a float can hold them.
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
        return static_cast<float>(v);
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        // The byte count is used instead of the terminator, so text with zero bytes inside comes
        // back whole.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    }
    return std::nullopt;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // No colons or spaces, so the stamp can be part of a file name, and the names sort by time.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    // Appends to the name without a separator: progress.db and "-wal" give progress.db-wal, the
    // name SQLite itself uses.
    result += std::string(suffix);
    return result;
}

// Renames the file and its companions to "<file>.damaged-<UTC time>[-n]". Returns the new
// path, or nullopt (with the reason) when something could not be moved; then nothing moved.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, std::string& reason) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + utcStamp();
    fs::path target = base;
    std::error_code ec;
    // Two renames within one second would share a stamp, so a counter starting at 2 is added. The
    // "-wal" name is tested as well, so that no companion already set aside is overwritten.
    for (int n = 2; fs::exists(target, ec) || fs::exists(withSuffix(target, "-wal"), ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::vector<std::pair<fs::path, fs::path>> moved;
    auto move = [&](const fs::path& from, const fs::path& to) {
        fs::rename(from, to, ec);
        if (ec) {
            reason = "cannot rename " + from.string() + ": " + ec.message();
            return false;
        }
        moved.emplace_back(from, to);
        return true;
    };
    bool ok = true;
    // Companions go first and the database last. If a companion cannot be moved, the database has
    // not been touched yet.
    for (const char* suffix : companionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (fs::exists(companion, ec) && !move(companion, withSuffix(target, suffix))) {
            ok = false;
            break;
        }
    }
    if (ok) ok = move(file, target);
    if (ok) return target;
    // Undone in reverse order, to restore the database together with the companions it belongs to.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
    return std::nullopt;
}

// A WAL whose header is not a WAL header would be discarded by SQLite without a word; it is
// moved to "<file>-wal.damaged-<UTC time>" instead, with the log naming both paths.
void setAsideBadWal(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const fs::path wal = withSuffix(file, "-wal");
    std::error_code ec;
    const auto size = fs::file_size(wal, ec);
    // A missing WAL and an empty one both hold nothing worth keeping.
    if (ec || size == 0) return;
    std::ifstream in(wal, std::ios::binary);
    std::array<unsigned char, 8> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // Puts the most significant byte first whatever the byte order of the machine: the bytes 00 2d
    // e2 18 give 3007000.
    auto bigEndian = [&header](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 | std::uint32_t{header[at + 2]} << 8 |
               std::uint32_t{header[at + 3]};
    };
    const std::uint32_t magic = bigEndian(0);
    // A file shorter than 8 bytes leaves the stream in a failed state and is set aside too.
    if (in && (magic == 0x377f0682 || magic == 0x377f0683) && bigEndian(4) == 3007000) return;
    const fs::path target = withSuffix(wal, ".damaged-" + utcStamp());
    fs::rename(wal, target, ec);
    if (ec) {
        Log::error("progress store: " + wal.string() + " is not a WAL file and could not be set aside: " + ec.message());
        return;
    }
    // The shared memory file is an index into the WAL that has just been moved; SQLite builds a
    // new one when it needs it.
    fs::remove(withSuffix(file, "-shm"), ec);
    Log::warning("progress store: " + wal.string() + " is not a WAL file; moved it to " + target.string());
}

}  // namespace

// These words are also stored in the type column and named in the table's CHECK, so changing one
// would make existing rows unreadable.
std::string_view prefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "int";
        case PrefsType::Float: return "float";
        case PrefsType::String: return "string";
    }
    return "int";
}

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& file) : file_(file) {
    std::string reason;
    OpenResult result = openFile(file, reason);
    if (result == OpenResult::Damaged) {
        // The connection has to be closed first, so that SQLite does not go on working with the
        // files while they are renamed.
        closeDb();
        std::string moveError;
        if (const auto aside = setAside(file, moveError)) {
            Log::warning("progress store: " + file.string() + " is not a valid store (" + reason +
                         "); moved it to " + aside->string() + " and started a fresh store");
            // Tried once more and no further: if the fresh file also looks damaged, the result
            // counts as unusable and the constructor does not loop.
            result = openFile(file, reason);
            if (result == OpenResult::Damaged) result = OpenResult::Unusable;
        } else {
            reason = "not a valid store (" + reason + ") and it could not be set aside: " + moveError;
            result = OpenResult::Unusable;
        }
    }
    if (result != OpenResult::Ok) {
        closeDb();
        // From here on db_ is null, and this flag is what separates a store that lost its file
        // from one that was meant to live in memory. Changes still reach memory, but sync()
        // returns false.
        unusable_ = true;
        problem_ = "cannot use " + file.string() + " (" + reason + ")";
        Log::error("progress store: " + problem_ + "; running on an in-memory store, progress made now will not be kept");
        return;
    }
    Log::info("progress store: " + file.string());
}

PrefsStore::~PrefsStore() {
    // Otherwise current() would hand out a pointer to a destroyed store.
    if (currentStore == this) currentStore = nullptr;
    // The last chance for held changes; if this fails too, they are lost with the memory.
    if (db_) flushPending();
    closeDb();
}

PrefsStore::OpenResult PrefsStore::openFile(const std::filesystem::path& file, std::string& reason) {
    namespace fs = std::filesystem;
    // The constructor may call this a second time after setting a damaged file aside, so nothing
    // from the first attempt may remain.
    values_.clear();
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            reason = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
            return OpenResult::Unusable;
        }
    }
    const fs::file_status status = fs::status(file, ec);
    // A folder or device at this path is reported and left alone instead of being renamed as
    // damaged.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return OpenResult::Unusable;
    }
    if (fs::exists(status)) {
        // Not opened by SQLite at all when it is not an SQLite file: SQLite would take a WAL file
        // lying beside it for its own and delete it on closing.
        std::ifstream in(file, std::ios::binary);
        std::array<char, sqliteHeader.size()> header{};
        in.read(header.data(), header.size());
        // Reaching the end early is not a read error; short files are judged by the next test.
        if (!in && !in.eof()) {
            reason = "cannot read it";
            return OpenResult::Unusable;
        }
        // An empty file passes, because SQLite treats it as a new database. A file of 5 bytes
        // fails, as the comparison covers length as well as content.
        if (in.gcount() > 0 && std::string_view(header.data(), static_cast<std::size_t>(in.gcount())) != sqliteHeader) {
            reason = "it is not an SQLite database";
            return OpenResult::Damaged;
        }
        setAsideBadWal(file);  // a damaged store takes its WAL along instead
    }
    SqliteMemory::install();
    // SQLite can return a connection even when opening fails. It is left in db_ for the message,
    // and the constructor closes it.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot open it: " + errorText(db_, rc);
        return OpenResult::Unusable;
    }
    // SQLite quietly falls back to read-only when the file is write-protected, so asking for read
    // and write is not proof of having it.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "it can only be opened read-only";
        return OpenResult::Unusable;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // Checked before anything writes to the file, so a damaged file is set aside untouched.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        // The first row is enough: it is either the single word "ok" or the start of the problems
        // found.
        if (rc == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    // Not every failure means damage. A locked file, for instance, is unusable now but must not be
    // renamed.
    if (rc != SQLITE_OK) {
        reason = errorText(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (verdict != "ok") {
        // Cut at the first line break, so the log entry stays on one line.
        reason = "integrity check: " + verdict.substr(0, verdict.find('\n'));
        return OpenResult::Damaged;
    }

    // The table's shape: exactly the columns this store writes, or no table yet.
    sqlite3_stmt* columns = nullptr;
    std::vector<std::string> names;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &columns,
                            nullptr);
    while (rc == SQLITE_OK && sqlite3_step(columns) == SQLITE_ROW) {
        // The names arrive in column order, which the exact comparison below depends on. A missing
        // table gives no rows, not an error.
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)));
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_OK) {
        reason = errorText(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (!names.empty() && names != std::vector<std::string>{"key", "type", "value"}) {
        reason = "its prefs table has other columns";
        return OpenResult::Damaged;
    }

    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW) {
        walMode_ = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
    }
    sqlite3_finalize(mode);
    if (!walMode_) {
        // Without WAL (a file system without shared memory) every commit must reach the disk.
        Log::warning("progress store: WAL is not available for " + file.string() +
                     "; using a rollback journal with a full sync on every write");
    }
    // With WAL, NORMAL keeps the file consistent but does not sync at each commit, so the latest
    // commits can be lost in a power cut until sync() runs a checkpoint. FULL covers the rollback
    // journal case.
    rc = sqlite3_exec(db_, walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr,
                      nullptr, nullptr);
    if (rc == SQLITE_OK && names.empty()) rc = sqlite3_exec(db_, createTableSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !names.empty() && checksWithInList()) {
        rc = sqlite3_exec(db_, rebuildTableSql, nullptr, nullptr, nullptr);
        // sqlite3_exec stops at the first statement that fails, which can leave the BEGIN open.
        // Rolling back keeps the old table and its rows.
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        reason = errorText(db_, rc);
        return OpenResult::Unusable;
    }

    // The table exists by now, so an empty result means an empty store.
    if (const OpenResult loaded = loadRows(values_, reason); loaded != OpenResult::Ok) return loaded;

    rc = prepareStatements();
    // The starting point for refreshIfChanged(). The number means nothing by itself; a difference
    // on this same connection shows a commit made by another one.
    if (rc == SQLITE_OK && sqlite3_step(dataVersionQuery_) == SQLITE_ROW) dataVersion_ = sqlite3_column_int64(dataVersionQuery_, 0);
    sqlite3_reset(dataVersionQuery_);
    if (rc != SQLITE_OK) {
        reason = errorText(db_, rc);
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

// Looks in the CREATE TABLE text that SQLite keeps in the file for the slower form of the type
// check. If the text cannot be read the answer is false and the table stays as it is, which is
// harmless since both forms accept the same rows.
bool PrefsStore::checksWithInList() const {
    sqlite3_stmt* query = nullptr;
    bool inList = false;
    if (sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        if (const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(query, 0)))
            inList = std::string_view(sql).find(" IN (") != std::string_view::npos;
    sqlite3_finalize(query);
    return inList;
}

// Fills the given map instead of values_ directly, so a reload can fail without disturbing the
// values in use.
PrefsStore::OpenResult PrefsStore::loadRows(ValueMap& into, std::string& reason) const {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    std::vector<std::string> unreadable;
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(rows);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (!key) continue;
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        // One bad row does not cost the others: it is noted by name, and the loop goes on.
        if (auto value = readRowValue(rows)) {
            into.insert_or_assign(std::move(name), std::move(*value));
        } else {
            unreadable.push_back(std::move(name));
        }
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_OK) {
        // A half-read map must not pass for the full contents.
        into.clear();
        reason = errorText(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (!unreadable.empty()) {
        // Left in the file untouched: a later write of the key replaces the row.
        std::string line = "progress store: ignoring " + std::to_string(unreadable.size()) +
                           " entries this build cannot read (left in the file):";
        for (const std::string& key : unreadable) line += " \"" + key + "\"";
        Log::warning(line);
    }
    return OpenResult::Ok;
}

// Const because reads call it; what it updates is a cache of the file. With always set it looks at
// the file even if this frame has already done so, which is for callers about to rely on the copy
// being current.
void PrefsStore::refreshIfChanged(bool always) const {
    if (!db_ || !allSaved()) return;  // held changes are written through by the next write anyway
    // Limits the getters to one query per frame however many keys they read. While frameNumber is
    // 0 the test is skipped and each call looks.
    if (!always && frameNumber != 0 && checkedFrame_ == frameNumber) return;
    checkedFrame_ = frameNumber;
    std::int64_t version = dataVersion_;
    if (sqlite3_step(dataVersionQuery_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersionQuery_, 0);
    // A statement that is not reset keeps its read transaction open and would hold back
    // checkpoints.
    sqlite3_reset(dataVersionQuery_);
    if (version == dataVersion_) return;
    ValueMap fresh;
    std::string reason;
    // The old values and the old version both stay, so the next check finds the difference again
    // and tries once more.
    if (loadRows(fresh, reason) != OpenResult::Ok) {
        Log::warning("progress store: could not reload after another process wrote " + file_.string() + " (" + reason + ")");
        return;
    }
    // This is the number read before the rows were loaded, so a commit that lands in between still
    // shows as a difference next time.
    dataVersion_ = version;
    // Merged in place: an unchanged value keeps its storage, so views handed out stay valid
    // unless the other writer changed that very key.
    std::erase_if(values_, [&fresh](const auto& entry) { return !fresh.contains(entry.first); });
    // Runs after the removal of keys that are gone from the file, and writes only values that
    // really differ.
    for (auto& [key, value] : fresh) {
        const auto it = values_.find(key);
        if (it == values_.end()) values_.emplace(key, std::move(value));
        else if (it->second != value) it->second = std::move(value);
    }
}

int PrefsStore::prepareStatements() {
    // Finalizing a null statement does nothing, so the same loop serves the first preparation and
    // a later one.
    for (sqlite3_stmt** statement : {&upsert_, &clear_, &dataVersionQuery_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The persistent flag tells SQLite that these statements will be kept for a long time and
    // reused.
    int rc = sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, clearSql, -1, SQLITE_PREPARE_PERSISTENT, &clear_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &dataVersionQuery_, nullptr);
    return rc;
}

// For use after the schema was changed on this file: brings the values up to date, then prepares
// the statements again against the new schema.
bool PrefsStore::settleSchema() {
    if (!db_) return true;
    refreshIfChanged(true);  // the change counts as another writer's: look for changed values once
    if (const int rc = prepareStatements(); rc != SQLITE_OK) {
        problem_ = "cannot prepare its statements for " + file_.string() + " (" + errorText(db_, rc) + ")";
        Log::error("progress store: " + problem_);
        return false;
    }
    return true;
}

void PrefsStore::closeDb() {
    // Statements go before the connection: sqlite3_close_v2 keeps a connection alive in the
    // background while any statement on it is left.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(clear_);
    sqlite3_finalize(dataVersionQuery_);
    upsert_ = nullptr;
    clear_ = nullptr;
    dataVersionQuery_ = nullptr;
    if (db_) sqlite3_close_v2(db_);  // the last connection checkpoints and removes the WAL
    db_ = nullptr;
    walMode_ = false;
}

std::int32_t PrefsStore::getInt(std::string_view key, std::int32_t fallback) const {
    refreshIfChanged(false);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // There is no conversion between types: a key holding the float 2.0 gives the fallback here,
    // just like a missing key.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    refreshIfChanged(false);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string_view PrefsStore::getString(std::string_view key, std::string_view fallback) const {
    refreshIfChanged(false);
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    // The view points into the stored string, so it ends when that key is rewritten or removed.
    // The fallback is passed back as it came and must outlive the result.
    return v ? std::string_view(*v) : fallback;
}

bool PrefsStore::hasKey(std::string_view key) const {
    refreshIfChanged(false);
    return values_.find(key) != values_.end();
}

const PrefsValue* PrefsStore::find(std::string_view key) const {
    refreshIfChanged(false);
    const auto it = values_.find(key);
    // A pointer into the store with the same limits as the view from getString(); null means that
    // the key is absent.
    return it == values_.end() ? nullptr : &it->second;
}

bool PrefsStore::setInt(std::string_view key, std::int32_t value) { return setValue(key, value); }
bool PrefsStore::setFloat(std::string_view key, float value) { return setValue(key, value); }
bool PrefsStore::setString(std::string_view key, std::string_view value) { return setValue(key, value); }

template <class T>
bool PrefsStore::setValue(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it != values_.end() && sameValue(it->second, value)) {
        // Skipping the write must not trust a copy another writer has changed.
        refreshIfChanged(true);
        // The refresh may have removed or changed the entry, so the old iterator cannot be reused.
        it = values_.find(key);
    }
    if (it != values_.end() && sameValue(it->second, value)) {
        // Already stored: no I/O, unless this very value is still waiting for the file.
        if (allSaved() || (!pendingClear_ && pending_.find(key) == pending_.end())) return true;
        return flushPending();
    }
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), toValue(value)).first;
    } else {
        assign(it->second, value);
    }
    // Without a connection there is nothing to write; a store that lost its file reports failure.
    if (!db_) return !unusable_;
    if (!allSaved()) {
        // While something is held, a new value joins the queue instead of being written at once.
        // Otherwise a clear still waiting would later delete the row just written.
        pending_.emplace(it->first);
        return flushPending();
    }
    if (writeRow(it->first, it->second)) {
        noteWriteSucceeded();
        return true;
    }
    // Held under its key alone; flushPending() takes the value from values_ at that time, so
    // several changes to one key need a single write.
    pending_.emplace(it->first);
    reportWriteFailure("\"" + it->first + "\"", sqlite3_errmsg(db_));
    return false;
}

// Binds and runs the prepared upsert. SQLITE_STATIC avoids copies and is allowed because key and
// value outlive the step below.
bool PrefsStore::writeRow(std::string_view key, const PrefsValue& value) {
    const auto type = prefsTypeName(static_cast<PrefsType>(value.index()));
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Each float fits a double exactly, so reading the row back gives the same number. A NaN
        // is stored as NULL, which readRowValue() turns back into NaN.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(upsert_);
    // Reset on failure as well, so the statement is ready for the retry.
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

// Writes everything held in one transaction, so the file gets all of it or none. On failure the
// held set stays as it was for the next attempt.
bool PrefsStore::flushPending() {
    if (allSaved()) return true;
    // Counted for the message: a clear and two keys make 3 held changes.
    const std::size_t held = pending_.size() + (pendingClear_ ? 1 : 0);
    // Takes the write lock at the start, so a busy file shows up here and not halfway through the
    // rows.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The clear comes before the rows, because the keys still held were set after it.
    if (ok && pendingClear_) {
        ok = sqlite3_step(clear_) == SQLITE_DONE;
        sqlite3_reset(clear_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto value = values_.find(*it);
        if (value != values_.end()) ok = writeRow(value->first, value->second);
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Copied before the ROLLBACK, which would replace the connection's last error message.
        const std::string failure = sqlite3_errmsg(db_);
        // BEGIN may have failed, or SQLite may have rolled back by itself; then no transaction is
        // open and a ROLLBACK would be an error.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        reportWriteFailure(std::to_string(held) + " held changes", failure);
        return false;
    }
    pending_.clear();
    pendingClear_ = false;
    noteWriteSucceeded();
    return true;
}

void PrefsStore::reportWriteFailure(std::string_view what, std::string_view error) {
    problem_ = "could not save " + std::string(what) + " to " + file_.string() + " (" + std::string(error) + ")";
    // One log line for each run of failures, while problem_ is updated every time.
    // noteWriteSucceeded() arms the log again.
    if (failureReported_) return;
    failureReported_ = true;
    Log::error("progress store: could not save " + std::string(what) + " to " + file_.string() + " (" +
               std::string(error) + "); keeping it in memory and retrying with the next write");
}

void PrefsStore::noteWriteSucceeded() {
    if (!failureReported_) return;
    problem_.clear();
    failureReported_ = false;
    Log::info("progress store: saving to " + file_.string() + " works again; every held change is written");
}

bool PrefsStore::deleteAll() {
    values_.clear();
    // Older held keys are dropped, since the clear overrides them and they must not come back
    // after it.
    pending_.clear();
    if (!db_) return !unusable_;
    // The clear takes the same route as held writes, so a failed one is remembered and retried.
    pendingClear_ = true;
    return flushPending();
}

bool PrefsStore::sync() {
    if (!db_) return !unusable_;
    if (!flushPending()) return false;
    if (!walMode_) return true;  // every commit was already synced
    // Copies the WAL into the database, syncs it and cuts the WAL to zero length. It needs other
    // connections out of the way, so a reader that stays longer than the busy timeout makes this
    // fail even though the commits themselves stand.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportWriteFailure("a full sync", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<PrefsEntry> PrefsStore::entries() const {
    // Looks at the file even within an already checked frame, so a listing shows what other
    // processes have written.
    refreshIfChanged(true);
    std::vector<PrefsEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value});
    // Sorted by key so that the listing has the same order on each run.
    std::sort(result.begin(), result.end(), [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return result;
}

std::string PrefsStore::path() const { return db_ ? file_.string() : std::string(memoryPath); }

PrefsStore& PrefsStore::current() {
    if (currentStore) return *currentStore;
    // Created on first use and backed by no file, so code that runs before makeCurrent() or after
    // the store is gone still gets working calls. What it stores there is not saved.
    static PrefsStore fallback;
    return fallback;
}

// Ownership stays with the caller, and null goes back to the fallback of current().
void PrefsStore::makeCurrent(PrefsStore* store) { currentStore = store; }

// To be called once per frame. It lets the next getter look at the file again; the first call also
// ends the mode in which each read looks.
void PrefsStore::beginFrame() { ++frameNumber; }

}  // namespace engine
