/*
 * Exercises the key-value store on real files in temporary directories: its read rules,
 * persistence, sharing of a file, setting aside of damaged files, the fallback to memory and
 * writes the system refuses. Most tests act through a PrefsStore and then check the outcome from
 * outside it, with a second store, a raw SQLite connection or the bytes on disk. A LogCapture is
 * created before the step whose messages matter, because the tests count lines as well as look for
 * text. Inner blocks end the life of one store before the file is damaged, read or opened again.
 */
#include "engine/prefs/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using kerbside::test::TempDir;
using ::testing::HasSubstr;

// Runs SQL on the file through a connection of its own, as another module or a tool would.
void rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // sqlite3_exec leaves the message null on success, and a std::string must not be built from
    // null. The text is copied because the message is freed before the assertion prints it.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    // Closed before the assertion below, which returns from the function at once when it fails.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Returns the first column of the first row as an integer, so it serves for single values as well
// as for counts. The result is -1, which no count(*) can be, when the statement cannot be prepared
// or yields no row.
int64_t rawCount(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int64(stmt, 0);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own. It
    // has to come before the close, because sqlite3_close refuses while a statement is
    // outstanding.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Binary mode keeps every byte as it is, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can open the file.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// "progress.db.damaged-" + a UTC time like 20261223T041500Z, with no uniqueness suffix.
bool isSetAsideName(std::string_view name) {
    constexpr std::string_view prefix = "progress.db.damaged-";
    constexpr std::string_view stamp = "00000000T000000Z";  // '0' stands for any digit
    // The exact length keeps the indexing below in range. It also turns away names with anything
    // after the Z, so a set-aside "...Z-wal" is not counted as a second store.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + stamp.size()) return false;
    for (size_t i = 0; i < stamp.size(); ++i) {
        const char c = name[prefix.size() + i];
        // Where the stamp has a '0' a digit is needed, and elsewhere the T or Z must match
        // exactly. The cast matters because isdigit is undefined for negative values, which a
        // plain char can hold.
        if (stamp[i] == '0' ? !std::isdigit(static_cast<unsigned char>(c)) : c != stamp[i]) return false;
    }
    return true;
}

// The absent-value and one-type rules hold the same for a file store and an in-memory store.
class PrefsReadRules : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is true for a store on a file and false for one in memory, matching the "File"
    // and "Memory" test names.
    PrefsReadRules() : store_(GetParam() ? std::make_unique<PrefsStore>(dir_ / "progress.db") : std::make_unique<PrefsStore>()) {}
    // Declared before store_, so the folder exists when the store opens and is destroyed only
    // after the store has closed.
    TempDir dir_;
    std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsReadRules, AbsentKeysReadZeroOrTheDefault) {
    PrefsStore& s = *store_;
    EXPECT_EQ(s.getInt("T_Levels"), 0);
    EXPECT_EQ(s.getInt("T_Levels", 1), 1);
    EXPECT_EQ(s.getFloat("Sensitivity"), 0.0f);
    EXPECT_EQ(s.getFloat("Sensitivity", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("ControlMode"), "");
    EXPECT_EQ(s.getString("ControlMode", "Buttons"), "Buttons");
    EXPECT_FALSE(s.hasKey("T_Levels"));
    // find tells an absent key from a stored zero or empty string, which the getters alone cannot
    // do without a telling default.
    EXPECT_EQ(s.find("T_Levels"), nullptr);
}

// Nothing is converted between types: 7 stored as an int reads through getFloat as 0.0, or as the
// default 2.5, and not as 7.0. A write under another type replaces the entry, so the old type then
// reads as absent.
TEST_P(PrefsReadRules, AKeyHoldsOneTypeAndOtherTypesReadAbsent) {
    PrefsStore& s = *store_;
    ASSERT_TRUE(s.setInt("k", 7));
    EXPECT_EQ(s.getInt("k", 3), 7);
    EXPECT_EQ(s.getFloat("k"), 0.0f);
    EXPECT_EQ(s.getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("k", "d"), "d");

    ASSERT_TRUE(s.setString("k", "seven"));  // a write of another type replaces the value
    EXPECT_EQ(s.getString("k"), "seven");
    EXPECT_EQ(s.getInt("k"), 0);
    EXPECT_EQ(s.getInt("k", -1), -1);

    ASSERT_TRUE(s.setFloat("k", 0.25f));
    EXPECT_EQ(s.getFloat("k"), 0.25f);
    EXPECT_EQ(s.getString("k"), "");
    EXPECT_TRUE(s.hasKey("k"));

    // Keys are case-sensitive.
    EXPECT_FALSE(s.hasKey("K"));
}

TEST_P(PrefsReadRules, DeleteAllBringsEveryKeyBackToItsAbsentValue) {
    PrefsStore& s = *store_;
    s.setInt("GameScore", 500);
    s.setString("ControlMode", "Accel");
    ASSERT_TRUE(s.deleteAll());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.getInt("GameScore"), 0);
    EXPECT_EQ(s.getString("ControlMode"), "");
    EXPECT_TRUE(s.setInt("GameScore", 1));  // the store keeps working after it
    EXPECT_EQ(s.getInt("GameScore"), 1);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, PrefsReadRules, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(PrefsFile, EveryValueComesBackExactlyAfterReopening) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // Values at the edges of each type: the int32 limits, the smallest normal float, negative
    // zero, infinity and a fraction with no exact binary form. The string with a NUL is given its
    // length of 3, since building it from the literal alone would stop after the "a".
    const std::vector<PrefsEntry> written = {
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"float small", 1.17549435e-38f},
        {"float neg zero", -0.0f},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"float third", 1.0f / 3.0f},
        {"string empty", std::string()},
        {"string utf8", std::string("Caf\xc3\xa9 \xe2\x9c\x93")},
        {"string nul", std::string("a\0b", 3)},
        {"AAAA", std::string("AAAAgD8AAAAAAAAAAAAAgD8=")},
        // Past a page, and past SQLite's small blocks: its memory grows and copies these.
        {"string page", std::string(5000, 'p') + "end"},
        {"string long", std::string(300000, 'q') + "end"},
    };
    {
        PrefsStore store(file);
        for (const PrefsEntry& e : written) {
            // Sends each entry through the setter of the type it holds. A failed ASSERT in here
            // leaves only the lambda, so the loop goes on to the next entry.
            std::visit([&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    ASSERT_TRUE(store.setInt(e.key, v));
                } else if constexpr (std::is_same_v<T, float>) {
                    ASSERT_TRUE(store.setFloat(e.key, v));
                } else {
                    ASSERT_TRUE(store.setString(e.key, v));
                }
            }, e.value);
        }
        // Kept out of the list and checked with isnan, so the value has to come back as a NaN but
        // no particular bit pattern is asked for.
        store.setFloat("float nan", std::numeric_limits<float>::quiet_NaN());
    }
    PrefsStore reopened(file);
    for (const PrefsEntry& e : written) {
        const PrefsValue* v = reopened.find(e.key);
        ASSERT_NE(v, nullptr) << e.key;
        // The types have to agree before the std::get below, which throws when the variant holds
        // something else.
        ASSERT_EQ(v->index(), e.value.index()) << e.key;
        if (const auto* f = std::get_if<float>(v)) {
            // Compared as bits because -0.0f == 0.0f is true, so an ordinary comparison would miss
            // a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(std::get<float>(e.value))) << e.key;
        } else {
            EXPECT_EQ(*v, e.value) << e.key;
        }
    }
    EXPECT_TRUE(std::isnan(reopened.getFloat("float nan")));
    // The one entry more than the list is the NaN.
    EXPECT_EQ(reopened.size(), written.size() + 1);
}

TEST(PrefsFile, LogsWhereTheStoreIsAndCreatesItsFolder) {
    TempDir dir;
    const fs::path file = dir / "a" / "b" / "progress.db";
    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.path(), file.string());
    EXPECT_FALSE(store.inMemory());
    EXPECT_TRUE(fs::is_regular_file(file));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "progress store: " + file.string());
}

// The length of the WAL stands in for I/O here: a commit appends to it, so an unchanged length
// means nothing was committed. The store stays open throughout, so closing rawCount's connection
// does not set off the checkpoint SQLite runs when the last connection closes.
TEST(PrefsFile, WritingTheStoredValueAgainDoesNoIo) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const fs::path wal = dir / "progress.db-wal";
    PrefsStore store(file);
    ASSERT_TRUE(store.setInt("GameScore", 500));
    ASSERT_TRUE(store.setFloat("Sensitivity", 0.5f));
    ASSERT_TRUE(store.setString("ControlMode", "Buttons"));
    const auto walSize = fs::file_size(wal);
    // This is a number of rows, 3 at this point, and not a number of changes. Writing the same
    // keys again must neither add nor remove any.
    const auto changes = rawCount(file, "SELECT count(*) FROM prefs");

    EXPECT_TRUE(store.setInt("GameScore", 500));
    EXPECT_TRUE(store.setFloat("Sensitivity", 0.5f));
    EXPECT_TRUE(store.setString("ControlMode", "Buttons"));
    EXPECT_EQ(fs::file_size(wal), walSize);
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM prefs"), changes);

    // A different value, or the same bits under another type, is a real change.
    EXPECT_TRUE(store.setInt("GameScore", 501));
    const auto afterChange = fs::file_size(wal);
    EXPECT_GT(afterChange, walSize);
    EXPECT_TRUE(store.setFloat("GameScore", 501.0f));
    EXPECT_GT(fs::file_size(wal), afterChange);
}

TEST(PrefsFile, SyncCheckpointsTheWalIntoTheFile) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    PrefsStore store(file);
    ASSERT_TRUE(store.setInt("GameScore", 500));
    // Shows that the value really sits in the WAL first; without this the zero length after sync
    // would prove little.
    EXPECT_GT(fs::file_size(dir / "progress.db-wal"), 0u);
    ASSERT_TRUE(store.sync());
    // A length of 0 means the WAL was truncated as well as copied, since an ordinary checkpoint
    // leaves the file at its old length. The write failure tests use this to make sure that the
    // next commit has to grow it.
    EXPECT_EQ(fs::file_size(dir / "progress.db-wal"), 0u);
    // The main file alone now holds the value.
    EXPECT_EQ(rawCount(file, "SELECT value FROM prefs WHERE key = 'GameScore'"), 500);
}

TEST(PrefsFile, AnotherModuleKeepsItsOwnTablesInTheSameFile) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        PrefsStore store(file);
        ASSERT_TRUE(store.setInt("GameScore", 10));
        // The table appears while the store is open, so the writes after it must cope with a
        // schema that another connection changed. deleteAll must then clear the store's own rows
        // and leave this table's 99 alone.
        rawExec(store.path(), "CREATE TABLE scores(board TEXT, value INTEGER); INSERT INTO scores VALUES('top', 99);");
        ASSERT_TRUE(store.setInt("GameScore", 20));
        ASSERT_TRUE(store.deleteAll());
        ASSERT_TRUE(store.setInt("Diamonds", 3));
    }
    LogCapture log;
    PrefsStore reopened(file);
    // A table that belongs to someone else must not make the file count as damaged.
    EXPECT_FALSE(log.contains("not a valid store"));
    EXPECT_EQ(reopened.getInt("Diamonds"), 3);
    EXPECT_FALSE(reopened.hasKey("GameScore"));
    EXPECT_EQ(rawCount(file, "SELECT value FROM scores"), 99);
}

TEST(PrefsFile, RowsThisBuildCannotReadAreLoggedAndLeftInTheFile) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // This table has neither STRICT nor a CHECK, so SQLite accepts rows that break the store's
    // rules. The bad ones are text under "int", 9999999999 above the int32 maximum of 2147483647,
    // an unknown type, 1e300 above the float maximum of about 3.4e38, and a blob under "string".
    rawExec(file,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);"
            "INSERT INTO prefs VALUES('good', 'int', 5), ('text as int', 'int', 'abc'),"
            "('too big', 'int', 9999999999), ('colour', 'rgba', 'x'), ('huge float', 'float', 1e300),"
            "('blob', 'string', x'00ff');");
    LogCapture log;
    PrefsStore store(file);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.getInt("good"), 5);
    for (const char* key : {"text as int", "too big", "colour", "huge float", "blob"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_TRUE(log.contains(std::string("\"") + key + "\"")) << key;
    }
    // The five bad rows are covered by one "cannot read" message, not by one each.
    EXPECT_EQ(log.count("cannot read"), 1);
    // One good row and five bad ones: opening the store must not delete what it cannot read.
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM prefs"), 6);
    ASSERT_TRUE(store.setInt("too big", 1));  // a write replaces the unreadable row
    EXPECT_EQ(rawCount(file, "SELECT value FROM prefs WHERE key = 'too big'"), 1);
}

// Each case leaves a file the store cannot use as it is.
// Two writers on one file (the game and a tool): neither trusts a copy the other has changed.
TEST(PrefsFile, AnotherWriterIsNoticedBeforeTheCopyIsTrusted) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    PrefsStore game(file);
    PrefsStore tool(file);
    ASSERT_TRUE(game.setInt("GameScore", 1));
    ASSERT_TRUE(tool.setInt("GameScore", 2));
    // The game's own copy held 1 after its last write, so a 2 can only have come from the file.
    EXPECT_EQ(game.getInt("GameScore"), 2) << "the game reads the tool's write";
    ASSERT_TRUE(game.setInt("GameScore", 1)) << "not skipped as unchanged: the file holds 2";
    // A third store, opened for this one read, shows what the file holds whatever the other two
    // have in their copies.
    EXPECT_EQ(PrefsStore(file).getInt("GameScore"), 1);

    ASSERT_TRUE(game.setString("CurrentVehicle", "Car3"));
    // This is a view, not a copy of the text. The getInt("Diamonds") below makes the game take in
    // the tool's write, and if that refresh rebuilt every entry the view would be left dangling.
    const std::string_view kept = game.getString("CurrentVehicle");
    ASSERT_TRUE(tool.setInt("Diamonds", 7));
    EXPECT_EQ(game.getInt("Diamonds"), 7);
    EXPECT_EQ(kept, "Car3") << "a view of a key the tool left alone stays valid";

    ASSERT_TRUE(tool.deleteAll());
    EXPECT_FALSE(game.hasKey("GameScore")) << "the erase reaches the game's copy";
    EXPECT_EQ(game.entries().size(), 0u);
}

TEST(PrefsFile, AWalThatIsNotAWalIsSetAsideAndSaid) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        PrefsStore store(file);
        ASSERT_TRUE(store.setInt("GameScore", 900));
        // Moves the 900 into the main file, so that overwriting the WAL below destroys no value.
        ASSERT_TRUE(store.sync());
    }
    // Repeated 0x5a bytes do not form a WAL header. SQLite by itself treats such a WAL as empty
    // and goes on, so setting it aside takes a check by the store.
    const std::string garbage(4096, '\x5a');
    writeFile(dir / "progress.db-wal", garbage);

    LogCapture log;
    PrefsStore store(file);
    EXPECT_EQ(store.getInt("GameScore"), 900) << "the store itself is kept";
    EXPECT_EQ(log.count("is not a WAL file"), 1);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("progress.db-wal.damaged-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of bytes.
    EXPECT_TRUE(readFile(aside[0]) == garbage) << "set aside byte for byte";
    EXPECT_TRUE(log.contains("moved it to " + aside[0].string()));
}

// A store written by an earlier build (its type check an IN list) opens with every value, and
// its table is rebuilt with the faster check in the same format.
TEST(PrefsFile, AStoreOfTheEarlierSchemaKeepsEveryValue) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    rawExec(file,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('int', 'float', "
            "'string')), value ANY) STRICT, WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('GameScore', 'int', 1500), ('Sensitivity', 'float', 0.5), "
            "('ControlMode', 'string', 'Buttons');");
    {
        PrefsStore store(file);
        EXPECT_EQ(store.getInt("GameScore"), 1500);
        EXPECT_EQ(store.getFloat("Sensitivity"), 0.5f);
        EXPECT_EQ(store.getString("ControlMode"), "Buttons");
        EXPECT_TRUE(store.setInt("Diamonds", 3));
    }
    // No object in the file may still have an IN list in its SQL, which shows that the old table
    // is gone and not merely joined by a new one.
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM sqlite_schema WHERE sql LIKE '% IN (%'"), 0);
    // The three rows of the old table plus the Diamonds written through the store.
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM prefs"), 4);
    EXPECT_EQ(PrefsStore(file).getInt("Diamonds"), 3);
}

// Another connection makes a table in the file after the store opened it; settled, the store
// keeps writing through and still sees the values that connection wrote meanwhile.
TEST(PrefsFile, AnotherConnectionsNewTableIsSettledAndWritesGoOn) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    PrefsStore store(file);
    EXPECT_TRUE(store.setInt("GameScore", 10));
    rawExec(file, "CREATE TABLE scores(player TEXT); INSERT INTO prefs VALUES('Diamonds', 'int', 4);");
    // The CREATE TABLE above changes the file's schema version, which outdates statements prepared
    // before it. The call has to report success, and the reads and writes after it have to work.
    EXPECT_TRUE(store.settleSchema());
    EXPECT_EQ(store.getInt("Diamonds"), 4);
    EXPECT_TRUE(store.setInt("GameScore", 20));
    EXPECT_EQ(PrefsStore(file).getInt("GameScore"), 20);
}

struct DamageCase {
    const char* name;
    // Gets the path the store will open and has to leave a file there. It may add a "-wal" file
    // beside it, which the test then expects to move along.
    void (*make)(const fs::path& file);
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

void makeTextFile(const fs::path& file) {
    std::string text;
    for (int i = 0; i < 64; ++i) text += "GameScore=500 Diamonds=20 this is not a database\n";
    writeFile(file, text);
    // Gives this case a WAL too, so the test can see that both files are set aside together.
    writeFile(fs::path(file.string() + "-wal"), "leftover journal bytes");
}

// A sound SQLite file whose prefs table has the columns name and amount where the store needs key,
// type and value. SQLite finds nothing wrong with it, so only a look at the table's shape can turn
// it down.
void makeOtherShape(const fs::path& file) {
    rawExec(file, "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('GameScore', 500);");
}

void makeCorruptPages(const fs::path& file) {
    {
        PrefsStore store(file);
        // 300 values of 100 characters come to 30,000 bytes, enough to spread over several
        // 4096-byte pages. The block closes the store, so the rows are in the main file and not in
        // the WAL when the bytes are read.
        for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // With 4096-byte pages this spoils the first 512 bytes of the second page. The first page and
    // its header stay intact, so the file still looks like a database and the damage shows only
    // when the later page is read.
    for (size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = static_cast<char>(0xA5);
    writeFile(file, bytes);
}

class PrefsDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefsDamage, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    GetParam().make(file);
    // Both files are read before the store opens them, since opening may move or change them.
    const std::string original = readFile(file);
    const bool hadWal = fs::exists(dir / "progress.db-wal");
    const std::string originalWal = hadWal ? readFile(dir / "progress.db-wal") : "";

    LogCapture log;
    PrefsStore store(file);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.size(), 0u);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (isSetAsideName(name)) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == original);  // the player's file, byte for byte
    if (hadWal) {
        // SQLite looks for a WAL under the database's name plus "-wal", so the pair stays usable
        // together only if both take the same new name.
        EXPECT_TRUE(readFile(fs::path(aside[0].string() + "-wal")) == originalWal);
    }
    ASSERT_EQ(log.count("not a valid store"), 1);
    EXPECT_TRUE(log.contains(file.string() + " is not a valid store"));
    EXPECT_TRUE(log.contains("moved it to " + aside[0].string()));

    ASSERT_TRUE(store.setInt("GameScore", 1));
    ASSERT_TRUE(store.sync());
    LogCapture again;
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.getInt("GameScore"), 1);
    // The fresh store must itself pass the check on the next open, or each start would set another
    // file aside.
    EXPECT_FALSE(again.contains("not a valid store"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamage,
                         ::testing::Values(DamageCase{"NotSqlite", makeTextFile},
                                           DamageCase{"OtherTableShape", makeOtherShape},
                                           DamageCase{"CorruptPages", makeCorruptPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDamageNames, AnExistingSetAsideNameIsNotOverwritten) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // Take the names of this second and the next, so the store has to pick another.
    std::vector<fs::path> taken;
    for (int offset = 0; offset < 2; ++offset) {
        const std::time_t t = std::time(nullptr) + offset;
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stamp[32];
        // Builds the same form of name that the store uses, in UTC; a local time would miss the
        // name and the test would prove nothing.
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        taken.push_back(dir / ("progress.db.damaged-" + std::string(stamp)));
        writeFile(taken.back(), "older damaged store");
    }
    writeFile(file, std::string(2048, 'x'));
    LogCapture log;
    PrefsStore store(file);
    for (const fs::path& p : taken) EXPECT_EQ(readFile(p), "older damaged store");
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // The content is compared because the two older files share the prefix. isSetAsideName
        // would not do here, as the store has to choose a name other than the plain stamped one.
        if (entry.path().filename().string().starts_with("progress.db.damaged-") && readFile(entry.path()) == std::string(2048, 'x')) {
            ++asideCount;
            EXPECT_TRUE(log.contains("moved it to " + entry.path().string()));
        }
    }
    EXPECT_EQ(asideCount, 1);
}

// Locations the store cannot write to: it runs in memory and says so in exactly one line, and
// no write is acknowledged, since none is kept.
struct UnusableCase {
    const char* name;
    // Sets up the obstacle inside the folder and returns the path the store is asked to open.
    fs::path (*make)(const fs::path& dir);
    friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsUnusable : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(PrefsUnusable, RunsInMemoryWithOneLogLine) {
    TempDir dir;
    const fs::path file = GetParam().make(dir.path());
    LogCapture log;
    PrefsStore store(file);
    EXPECT_TRUE(store.inMemory());
    EXPECT_EQ(store.path(), ":memory:");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("cannot use " + file.string()));
    EXPECT_THAT(log.lines()[0], HasSubstr("in-memory store"));

    // The result tells whether the value was saved, not whether it was taken: false here, and yet
    // the next line reads 5 back.
    EXPECT_FALSE(store.setInt("GameScore", 5));
    EXPECT_EQ(store.getInt("GameScore"), 5) << "the game goes on in memory";
    EXPECT_FALSE(store.sync());
    EXPECT_FALSE(store.deleteAll());
    EXPECT_THAT(store.problem(), HasSubstr("cannot use " + file.string()));
    // Still only the line from opening; the refused write, sync and erase add none of their own.
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsUnusable,
    ::testing::Values(UnusableCase{"FolderUnderAFile",
                                   [](const fs::path& dir) {
                                       // A path that runs through a regular file cannot be created
                                       // by any user, root included, which a folder without write
                                       // permission would not ensure.
                                       writeFile(dir / "blocker", "a file where a folder should be");
                                       return dir / "blocker" / "kerbside" / "progress.db";
                                   }},
                      UnusableCase{"StoreIsAFolder",
                                   [](const fs::path& dir) {
                                       // A folder already sits at the store's own path, so no
                                       // database file can be opened or created there.
                                       fs::create_directories(dir / "progress.db");
                                       return dir / "progress.db";
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The file refuses writes for a while (the process may not grow files, as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with EFBIG instead, and the store sees an ordinary error.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may
        // raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handler is put back, so no write can meet the low
        // limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(PrefsWriteFailure, RefusedWritesStayReadableAreReportedOnceAndSavedLater) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log;
    {
        PrefsStore store(file);
        ASSERT_TRUE(store.setInt("GameScore", 100));
        ASSERT_TRUE(store.sync());  // empties the WAL, so the next commit must grow it
        {
            // One byte is less than the 32-byte header of a WAL, so the first commit into the
            // emptied WAL cannot complete.
            FileSizeLimit full(1);
            EXPECT_FALSE(store.setInt("GameScore", 600));
            EXPECT_FALSE(store.setString("ControlMode", "Accel"));
            EXPECT_FALSE(store.setInt("GameScore", 600));  // the held value is retried, still refused
            EXPECT_FALSE(store.sync());
            EXPECT_FALSE(store.allSaved());
        }
        EXPECT_EQ(store.getInt("GameScore"), 600);
        EXPECT_EQ(store.getString("ControlMode"), "Accel");
        // Three refused writes and a refused sync share a single report; a line for each attempt
        // would flood the log while the disk is full.
        EXPECT_EQ(log.count("could not save"), 1);

        EXPECT_TRUE(store.setInt("Diamonds", 3));  // writes the held changes too
        EXPECT_TRUE(store.allSaved());
        EXPECT_EQ(log.count("works again"), 1);
    }
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.getInt("GameScore"), 600);
    EXPECT_EQ(reopened.getString("ControlMode"), "Accel");
    EXPECT_EQ(reopened.getInt("Diamonds"), 3);
}

TEST(PrefsWriteFailure, ARefusedEraseIsRetriedAndNothingComesBack) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        PrefsStore store(file);
        ASSERT_TRUE(store.setInt("GameScore", 100));
        ASSERT_TRUE(store.sync());
        {
            FileSizeLimit full(1);
            // The erase is refused by the file but takes effect in what the store reads, just as a
            // refused set does.
            EXPECT_FALSE(store.deleteAll());
            // This lands on top of the erase still waiting to be saved. When both are written the
            // erase has to go first, or it would remove the new value as well.
            EXPECT_FALSE(store.setInt("freefirst", 1));
        }
        EXPECT_FALSE(store.hasKey("GameScore"));
        // Nothing new is set after the limit is lifted, so sync alone has to carry out the held
        // erase and the held write.
        EXPECT_TRUE(store.sync());
    }
    PrefsStore reopened(file);
    EXPECT_FALSE(reopened.hasKey("GameScore"));
    EXPECT_EQ(reopened.getInt("freefirst"), 1);
}

}  // namespace
}  // namespace engine
