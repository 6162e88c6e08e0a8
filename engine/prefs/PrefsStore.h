#pragma once
// The persistent key-value preferences store: every key holds one 32-bit int, one 32-bit float
// or one string. Reads come from an in-memory copy; every write goes to an SQLite file at once.
//
// Durability. The file runs in WAL mode with synchronous=NORMAL. A commit writes its WAL frames
// with write(2) before the call returns, so the change sits in the kernel's page cache: a crash
// or SIGKILL of the game process cannot lose it, and the next open replays the WAL. What
// NORMAL leaves out is the fsync on every commit, which costs milliseconds on phone flash and
// would stall frames; only a power loss or kernel crash can take commits made since the last
// fsync, and it never corrupts the file. sync() bounds that window: it checkpoints the WAL,
// which fsyncs the WAL and then the database file. Call it at scene changes and at quit.
//
// Faults never reach the game as crashes:
// - a file that is not a valid store (not SQLite, a "prefs" table of another shape, or failing
//   PRAGMA quick_check) is renamed to "<file>.damaged-<UTC time>" with its -wal/-shm/-journal
//   companions, the log names both paths, and a fresh store starts in its place;
// - a WAL file beside it that is not a WAL (a wrong header) is set aside the same way, and
//   logged, before SQLite would silently discard it;
// - a location that cannot be used (folder cannot be created, file cannot be opened for
//   writing) is logged in one line and the store runs in memory: reads and writes go on, but
//   every write returns false, since nothing it takes is kept;
// - a write that fails at run time (disk full, lock held too long) keeps the value in memory so
//   the game reads it back, returns false, logs once per run of failures, and is retried with
//   every later write and sync(); rows this build cannot read are logged and left in the file.
//
// Sharing the file. Another engine module may keep its own tables in the same database: open a
// second connection on path() with sqlite3_open_v2 and leave the "prefs" table alone. Keep its
// transactions short; this store waits at most 200 ms for a lock before a write fails (and is
// held for retry). When path() is ":memory:" (tests, or a location that could not be used) the
// other module opens its own private in-memory database: nothing is kept in either case.
//
// Another process may write the same file (a tool while the game runs). The in-memory copy is
// trusted only while SQLite's data_version says nobody else committed: every write checks it
// first, reads check it once a frame (every read when no frame loop runs), and a change
// reloads the rows.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A stored value; the alternative's index is its type (PrefsType).
using PrefsValue = std::variant<std::int32_t, float, std::string>;

enum class PrefsType { Int = 0, Float = 1, String = 2 };

/// "int", "float" or "string": the names the file and the prefs command use.
std::string_view prefsTypeName(PrefsType type);

struct PrefsEntry {
    std::string key;
    PrefsValue value;

    PrefsType type() const { return static_cast<PrefsType>(value.index()); }
};

class PrefsStore {
public:
    /// Path reported for a store that keeps nothing on disk.
    static constexpr std::string_view memoryPath = ":memory:";

    /// An in-memory store (tests; nothing is kept after the store is destroyed).
    PrefsStore();
    /// Opens or creates the store file, creating its folder. Logs where the store is. Damaged
    /// files are set aside and an unusable location degrades to memory (see the file comment).
    explicit PrefsStore(const std::filesystem::path& file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The int stored under key; `fallback` when the key is absent or holds another type.
    /// Reads never touch the file and never allocate.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    /// The float stored under key; `fallback` when absent or of another type.
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    /// The string stored under key; `fallback` when absent or of another type. The view stays
    /// valid until the next write to this key or deleteAll(); copy it to keep it longer.
    std::string_view getString(std::string_view key, std::string_view fallback = {}) const;
    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// The value stored under key, of whatever type; nullptr when absent. Valid until the next
    /// write to this key or deleteAll().
    const PrefsValue* find(std::string_view key) const;

    /// Stores the value (replacing a value of any type) and writes it to the file before it
    /// returns. Writing the value already stored does no I/O. Returns false when the file
    /// could not take it: the value is still readable and is retried with later writes.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    /// Deletes every key. Returns false when the file could not be cleared (retried later).
    bool deleteAll();

    /// Writes held changes and checkpoints the WAL so that everything stored so far is on
    /// stable storage (survives a power loss). Costs one or two fsyncs: call it at scene
    /// changes and at quit, not every frame. Returns false when something could not be saved.
    bool sync();

    /// Takes in a schema change that another connection to the same file made after this store
    /// opened it (the game services create their tables): its statements are prepared again now,
    /// not by SQLite inside the next write. Returns false when they could not be.
    bool settleSchema();

    /// Every entry, sorted by key (for the dump tool and state hashes).
    std::vector<PrefsEntry> entries() const;
    std::size_t size() const { return values_.size(); }

    /// The database file, or ":memory:" when the store keeps nothing on disk.
    std::string path() const;
    bool inMemory() const { return db_ == nullptr; }
    /// Why the last write or the opening failed (empty while all is well).
    const std::string& problem() const { return problem_; }
    /// False while some change is held in memory because the file refused it.
    bool allSaved() const { return pending_.empty() && !pendingClear_; }

    /// The store the game reads and writes (the executable's, or a test's). Until one is made
    /// current, a process-wide in-memory store serves, so game code never finds none.
    static PrefsStore& current();
    /// Makes a store current (nullptr: back to the in-memory one).
    static void makeCurrent(PrefsStore* store);
    /// Marks a new frame: reads look for other writers once a frame from now on, not on
    /// every read (the frame loop calls it).
    static void beginFrame();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using ValueMap = std::unordered_map<std::string, PrefsValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Damaged, Unusable };

    OpenResult openFile(const std::filesystem::path& file, std::string& reason);
    /// Brings the in-memory copy up to date when another connection committed since the last
    /// look; `always` looks even when this frame has looked already.
    void refreshIfChanged(bool always) const;
    OpenResult loadRows(ValueMap& into, std::string& reason) const;
    /// True for a table made by earlier builds, whose type check is an IN list.
    bool checksWithInList() const;
    /// (Re)prepares the statements writes and the other-writer check use; SQLite's result code.
    int prepareStatements();
    void closeDb();
    template <class T>
    bool setValue(std::string_view key, T value);
    bool writeRow(std::string_view key, const PrefsValue& value);
    bool flushPending();
    void reportWriteFailure(std::string_view what, std::string_view error);
    void noteWriteSucceeded();

    mutable ValueMap values_;
    KeySet pending_;            // keys whose value in memory the file has not taken yet
    bool pendingClear_ = false; // a deleteAll the file has not taken yet
    bool failureReported_ = false;
    bool walMode_ = false;
    bool unusable_ = false;  // a file was asked for and could not be used: nothing is kept
    std::string problem_;
    mutable std::int64_t dataVersion_ = 0;
    mutable std::uint64_t checkedFrame_ = 0;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* dataVersionQuery_ = nullptr;
};

}  // namespace engine
