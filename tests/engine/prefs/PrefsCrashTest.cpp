// A game process killed at any moment keeps every write whose call had returned.
// KERBSIDE_KILL_ROUNDS sets the number of kills (default 40; scripts/store-kill runs 1,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

constexpr int keyCount = 64;
constexpr int valuesPerRound = 1'000'000;  // a multiple of keyCount: value % keyCount is its key

struct Report {
    int32_t key;
    int32_t value;
};

std::string keyName(int32_t key) { return "k" + std::to_string(key); }
// Some keys hold strings, so both write paths are killed in the middle.
bool isStringKey(int32_t key) { return key % 4 == 3; }

// The child: writes an endless stream of rising values and reports each write that returned.
[[noreturn]] void writeForever(const std::filesystem::path& file, int round, int reportFd) {
    Log::setStderrEnabled(false);
    PrefsStore store(file);
    for (int32_t i = 0; i < valuesPerRound; ++i) {
        const Report r{i % keyCount, round * valuesPerRound + i};
        const bool saved = isStringKey(r.key) ? store.setString(keyName(r.key), std::to_string(r.value))
                                              : store.setInt(keyName(r.key), r.value);
        if (saved && write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) break;
    }
    _exit(3);  // never reached in a passing run: the parent kills the child first
}

int32_t storedValue(const PrefsStore& store, int32_t key) {
    if (!isStringKey(key)) return store.getInt(keyName(key), -1);
    const std::string_view text = store.getString(keyName(key));
    int32_t value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(PrefsCrash, SigkillLosesNoReturnedWrite) {
    kerbside::test::TempDir dir;
    const auto file = dir / "progress.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(1, 1200);
    std::map<int32_t, int32_t> lastReported;
    int totalReports = 0, lost = 0;
    const char* roundsSetting = std::getenv("KERBSIDE_KILL_ROUNDS");
    const int rounds = roundsSetting ? std::max(1, std::atoi(roundsSetting)) : 40;

    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeForever(file, round, fds[1]);
        }
        close(fds[1]);
        const int target = killAfter(random);
        int reports = 0;
        bool killed = false;
        Report r{};
        while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
            lastReported[r.key] = r.value;  // values rise, so the last report is the highest
            if (++reports == target) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(killed) << "round " << round << ": the child stopped after " << reports << " writes";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        totalReports += reports;

        Log::setStderrEnabled(false);
        const PrefsStore store(file);
        Log::setStderrEnabled(true);
        for (const auto& [key, value] : lastReported) {
            const int32_t stored = storedValue(store, key);
            // A later write may have landed without being reported, never an earlier one.
            if (stored < value || stored % keyCount != key) {
                ++lost;
                ADD_FAILURE() << "round " << round << ", key " << keyName(key) << ": acknowledged " << value
                              << ", stored " << stored;
            }
        }
    }
    EXPECT_GT(totalReports, rounds);
    EXPECT_EQ(lost, 0);
    std::printf("store-kill: %d kills during writes, %d acknowledged writes, %d lost\n", rounds, totalReports, lost);
}

}  // namespace
}  // namespace engine
