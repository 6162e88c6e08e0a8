/*
 * Checks how the path of the progress database is chosen and that a store opened there reports its
 * place. The table cases call resolvePrefsPath with an optional directory and a lookup over a map,
 * so the real process environment plays no part. The order they pin down is the directory
 * argument, KERBSIDE_DATA_DIR, XDG_DATA_HOME, then HOME, and no path at all when none of these is
 * given. The last test opens a real store in a temporary directory.
 */
#include "engine/prefs/PrefsLocation.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LocationCase {
    const char* name;
    std::optional<fs::path> dataDir;
    std::map<std::string, std::string> env;
    std::optional<fs::path> expected;
    // Without a PrintTo, gtest would print the struct's raw bytes for a failing case.
    friend void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(PrefsLocation, FirstGivenPlaceWins) {
    const LocationCase& c = GetParam();
    // A name missing from the map gives null, as getenv does for an unset variable, while an entry
    // set to "" gives an empty string. EmptyVariablesCountAsUnset depends on that difference.
    const auto env = [&](const char* name) -> const char* {
        const auto it = c.env.find(name);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(resolvePrefsPath(c.dataDir, env), c.expected);
}

const std::map<std::string, std::string> everyVariable = {
    {"KERBSIDE_DATA_DIR", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsLocation,
    ::testing::Values(
        LocationCase{"DataDirOption", fs::path("/opt/dir"), everyVariable, fs::path("/opt/dir/progress.db")},
        LocationCase{"DataDirVariable", std::nullopt, everyVariable, fs::path("/env/data/progress.db")},
        LocationCase{"XdgDataHome", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
                     fs::path("/xdg/kerbside/progress.db")},
        LocationCase{"Home", std::nullopt, {{"HOME", "/home/p"}}, fs::path("/home/p/.local/share/kerbside/progress.db")},
        LocationCase{"EmptyVariablesCountAsUnset", std::nullopt,
                     {{"KERBSIDE_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                     fs::path("/home/p/.local/share/kerbside/progress.db")},
        LocationCase{"RelativeXdgIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
                     fs::path("/home/p/.local/share/kerbside/progress.db")},
        LocationCase{"NothingAtAll", std::nullopt, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsLocationOpen, OpensTheStoreInTheDataDirAndSaysWhere) {
    kerbside::test::TempDir dir;
    LogCapture log;
    // Nothing has created "nested" at this point, so opening the store has to.
    const auto store = openProgressStore(dir / "nested");
    EXPECT_EQ(store->path(), (dir / "nested" / "progress.db").string());
    EXPECT_TRUE(fs::is_regular_file(dir / "nested" / "progress.db"));
    EXPECT_TRUE(log.contains("progress store: " + store->path()));
}

}  // namespace
}  // namespace engine
