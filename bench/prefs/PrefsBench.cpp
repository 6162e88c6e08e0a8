// Reads from the store's memory copy, and writes through it, beside the bare SQLite upsert the
// store's write costs at least (same file settings: WAL, synchronous=NORMAL, same table and rows).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "CountingAllocator.h"
#include "engine/core/Log.h"
#include "engine/gameservices/GameServicesStore.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SqliteMemory.h"
#include "tests/support/TempDir.h"

namespace {

using kerbside::test::TempDir;

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// A store holding a realistic set of keys, so lookups hash into a populated table.
void fill(engine::PrefsStore& store) {
    for (int i = 0; i < 200; ++i) store.setInt("BoughtVehicle" + std::to_string(i), i % 2);
    store.setInt("GameScore", 12345);
    store.setString("ControlMode", "Buttons");
}

void BM_CachedReadInt(benchmark::State& state) {
    TempDir dir;
    engine::Log::setStderrEnabled(false);
    engine::PrefsStore store(dir / "progress.db");
    fill(store);
    engine::PrefsStore::beginFrame();  // inside a frame, as the game reads: it has looked for other writers
    store.getInt("GameScore");
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("GameScore"));
    reportAllocations(state, before);
}
BENCHMARK(BM_CachedReadInt);

void BM_CachedReadString(benchmark::State& state) {
    TempDir dir;
    engine::PrefsStore store(dir / "progress.db");
    fill(store);
    engine::PrefsStore::beginFrame();
    store.getString("ControlMode");
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.getString("ControlMode"));
    reportAllocations(state, before);
}
BENCHMARK(BM_CachedReadString);

void BM_ChangedWrite(benchmark::State& state) {
    TempDir dir;
    engine::PrefsStore store(dir / "progress.db");
    fill(store);
    int32_t value = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.setInt("GameScore", ++value));
    reportAllocations(state, before);
}
BENCHMARK(BM_ChangedWrite);

// The first write after start-up: the game services' connection has made its tables in the
// store's file after the store prepared its statements. Arg 1 settles the schema first, as the
// game does; arg 0 leaves SQLite to prepare the statements again inside the write.
void BM_FirstWriteAfterTheGameServicesTables(benchmark::State& state) {
    engine::Log::setStderrEnabled(false);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempDir dir;
            engine::PrefsStore store(dir / "progress.db");
            fill(store);
            const engine::GameServicesStore services(store.path());
            if (state.range(0) == 1) store.settleSchema();
            state.ResumeTiming();
            const std::uint64_t before = bench::allocationCount();
            benchmark::DoNotOptimize(store.setInt("GameScore", 1));
            allocations += bench::allocationCount() - before;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstWriteAfterTheGameServicesTables)->Arg(0)->Arg(1)->Iterations(50);

void BM_UnchangedWrite(benchmark::State& state) {
    TempDir dir;
    engine::PrefsStore store(dir / "progress.db");
    fill(store);
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.setInt("GameScore", 12345));
    reportAllocations(state, before);
}
BENCHMARK(BM_UnchangedWrite);

// The bare floor: one prepared upsert on a connection set up like the store's.
void bareUpsert(benchmark::State& state, bool sameValue) {
    TempDir dir;
    engine::SqliteMemory::install();  // as the store has it, whichever benchmark runs first
    sqlite3* db = nullptr;
    sqlite3_open((dir / "progress.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type = 'int' OR "
                 "type = 'float' OR type = 'string'), value ANY) STRICT, WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                       "type = excluded.type, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    const auto write = [upsert](const std::string& key, const char* type, auto bindValue) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, type, -1, SQLITE_STATIC);
        bindValue();
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        return done;
    };
    // The rows fill() gives the store, so that both write into a table of the same shape.
    for (int i = 0; i < 200; ++i) write("BoughtVehicle" + std::to_string(i), "int", [&] { sqlite3_bind_int(upsert, 3, i % 2); });
    const std::string key = "GameScore";
    write(key, "int", [&] { sqlite3_bind_int(upsert, 3, 12345); });
    write("ControlMode", "string", [&] { sqlite3_bind_text(upsert, 3, "Buttons", -1, SQLITE_STATIC); });
    int32_t value = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        if (!write(key, "int", [&] { sqlite3_bind_int(upsert, 3, sameValue ? 12345 : ++value); }))
            state.SkipWithError("upsert failed");
    }
    reportAllocations(state, before);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void BM_BareSqliteUpsertChanged(benchmark::State& state) { bareUpsert(state, false); }
BENCHMARK(BM_BareSqliteUpsertChanged);

void BM_BareSqliteUpsertSameValue(benchmark::State& state) { bareUpsert(state, true); }
BENCHMARK(BM_BareSqliteUpsertSameValue);

}  // namespace

BENCHMARK_MAIN();
