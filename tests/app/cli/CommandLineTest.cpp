// The kerbside executable as a user meets it: exit codes and the first words it prints, and a
// build installed under a prefix running from an unrelated folder.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using kerbside::test::TempDir;

struct Finished {
    // Stays -1 for a program that did not exit by itself, for example one ended by a signal.
    int exitCode = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program in `folder`, its output captured; KERBSIDE_ROOT is cleared so the program finds
// its data the way a user's shell would start it.
Finished runIn(const fs::path& folder, std::vector<std::string> args) {
    // Made before the fork so both processes know the same folder: the child writes its output
    // there and the parent reads it back. Files, unlike pipes, cannot fill up and block the child
    // while the parent waits.
    const TempDir output;
    const pid_t pid = fork();
    if (pid == 0) {
        // The child leaves through _exit, which skips destructors and exit handlers, so its copies
        // of the parent's objects and of the test framework's state are never torn down. 126 marks
        // a failed preparation and 127 a failed exec.
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!freopen((output / "out").c_str(), "w", stdout) || !freopen((output / "err").c_str(), "w", stderr)) _exit(126);
        unsetenv("KERBSIDE_ROOT");
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which stay alive and unmoved until execv has
        // taken them; execv also needs the closing null.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // There is no PATH search, so the first argument has to be a path to the program. execv
        // returns only if it failed.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The output is read only after the child has ended, so both files are complete.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(output / "out"), readFile(output / "err")};
}

// Every test gets fresh folders, while the calls within one test share them: a value or file left
// by one run is there for the next.
class CommandLine : public ::testing::Test {
protected:
    // The built executable with the source tree's data, started from a fresh folder.
    Finished kerbside(std::vector<std::string> args) {
        // The common options go in front of any subcommand: {"prefs", "get", "x"} runs as the
        // executable, --root, --data-dir, then prefs get x.
        args.insert(args.begin(), {KERBSIDE_EXECUTABLE, "--root", KERBSIDE_SOURCE_DIR, "--data-dir", dataDir.path().string()});
        return runIn(elsewhere.path(), args);
    }
    TempDir dataDir, elsewhere;
};

// "A, B, C": the scenes of the source tree's build list, as the executable names them.
std::string buildScenes() {
    std::ifstream in(fs::path(KERBSIDE_SOURCE_DIR) / "scenes/build.json");
    // A missing or malformed list throws here or at the lookup below, which fails the calling test
    // instead of yielding an empty list.
    const nlohmann::json list = nlohmann::json::parse(in);
    std::string names;
    for (const auto& name : list.at("scenes")) names += (names.empty() ? "" : ", ") + name.get<std::string>();
    return names;
}

struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string stream;  // "out" or "err"
    std::string says;    // a line (or its start) the stream holds
};

TEST_F(CommandLine, ExitCodesAndWhatEachFlagPrints) {
    // In this table 2 is the code for a command line that is refused, and 1 for a well-formed
    // request that cannot be met, such as an absent key or a replay file that does not open. The
    // rows run in order over one data folder.
    const std::vector<Case> cases = {
        {{"--version"}, 0, "out", KERBSIDE_VERSION},
        {{"--help"}, 0, "out", "Scenes of this build: " + buildScenes()},
        {{"--help"}, 0, "out", "  --frame-time FLOAT:FLOAT in [0.001 - 0.25]=0.0166667"},
        {{"--no-such-flag"}, 2, "err", "The following argument was not expected: --no-such-flag"},
        {{"--seconds", "-1"}, 2, "err", "--seconds: must not be negative"},
        {{"--frame-time", "1"}, 2, "err", "--frame-time: Value 1 not in range"},
        {{"--seed", "many"}, 2, "err", "Could not convert: --seed = many"},
        {{"--headless", "--scene", "Nowhere"}, 2, "err", "unknown scene 'Nowhere'; the scenes of this build: " + buildScenes()},
        {{"monkey", "--events"}, 2, "err", "--events: 1 required UINT missing"},
        {{"prefs", "fly"}, 2, "err", "prefs: unknown subcommand \"fly\""},
        {{"prefs", "get", "absent"}, 1, "err", "prefs get: \"absent\" is not set"},
        {{"prefs", "set", "coins", "int", "-5"}, 0, "err", ""},
        {{"--headless", "--scene", "PhysicsTest", "--seconds", "0.05"}, 0, "out", "stopped after"},
        {{"replay"}, 2, "err", "FILE is required"},
        {{"replay", "nowhere.replay", "--headless"}, 1, "err", "replay: cannot open nowhere.replay"},
    };
    for (const Case& c : cases) {
        const Finished run = kerbside(c.args);
        // The arguments joined together name the failing row, since the expectations below let the
        // loop go on to the next one.
        std::string label;
        for (const std::string& a : c.args) label += a + " ";
        EXPECT_EQ(run.exitCode, c.exitCode) << label << "\nout: " << run.out << "\nerr: " << run.err;
        const std::string& text = c.stream == "out" ? run.out : run.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << label << "\n" << c.stream << ": " << text;
    }
}

TEST_F(CommandLine, ARunRecordedHeadlessReplaysWithItsChecksAndLeavesTheStoreAlone) {
    ASSERT_EQ(kerbside({"prefs", "set", "GameScore", "int", "700"}).exitCode, 0);
    // The relative name lands in the folder that every kerbside() call of this test starts from,
    // so the replay below finds it there.
    const Finished recorded = kerbside({"--headless", "--scene", "City", "--seconds", "2", "--record", "run.replay"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_EQ(kerbside({"prefs", "set", "GameScore", "int", "5"}).exitCode, 0);  // replays start from the recorded 700
    const Finished replayed = kerbside({"replay", "run.replay", "--headless", "--check"});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    // 2 s at the default step of 1/60 s are 120 frames, and a check every 60 frames makes 2.
    EXPECT_EQ(replayed.out, "replayed 120 frames (2 s of game time); all 2 checks match the recording\n");
    EXPECT_EQ(kerbside({"prefs", "get", "GameScore"}).out, "int\t5\n") << "the player's store is not the replay's";
}

TEST_F(CommandLine, PrefsOptionsMayFollowTheSubcommand) {
    // kerbside() would put --data-dir ahead of the subcommand, so these runs are built by hand
    // with the option last.
    const TempDir other;
    const Finished set =
        runIn(elsewhere.path(), {KERBSIDE_EXECUTABLE, "prefs", "set", "coins", "int", "7", "--data-dir", other.path().string()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const Finished dump = runIn(elsewhere.path(), {KERBSIDE_EXECUTABLE, "prefs", "dump", "--data-dir", other.path().string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The dump can show the value only if both runs took the trailing option and opened the same
    // folder.
    EXPECT_EQ(dump.out, "coins\tint\t7\n");
}

TEST_F(CommandLine, MissingDataSaysNotFoundWithThePathAndFails) {
    // An empty root fails at the scene folder; once that folder exists, the next run gets one step
    // further and fails at the build list.
    const TempDir root;
    Finished run = runIn(elsewhere.path(), {KERBSIDE_EXECUTABLE, "--headless", "--seconds", "0", "--root", root.path().string(),
                                            "--data-dir", dataDir.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("error: " + (root / "scenes").string() + ": scene folder not found"), std::string::npos) << run.err;

    fs::create_directory(root / "scenes");
    run = runIn(elsewhere.path(), {KERBSIDE_EXECUTABLE, "--headless", "--seconds", "0", "--root", root.path().string(), "--data-dir",
                                   dataDir.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("error: " + (root / "scenes" / "build.json").string() + ": not found"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("not found"), std::string::npos);  // errors stay off the game's log
}

TEST_F(CommandLine, AnInstalledBuildFindsItsDataFromAnyFolder) {
    const TempDir prefix;
    // CMake goes through runIn too, so its captured output can be shown if the installation fails.
    const Finished install =
        runIn(elsewhere.path(), {KERBSIDE_CMAKE, "--install", KERBSIDE_BINARY_DIR, "--prefix", prefix.path().string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    // Checking the installed layout first separates a file that was not installed from an
    // executable that does not find it.
    ASSERT_TRUE(fs::exists(prefix / "share/kerbside/scenes/build.json"));
    ASSERT_TRUE(fs::exists(prefix / "share/kerbside/settings"));

    // No --root is passed and runIn clears KERBSIDE_ROOT, so the installed program has to locate
    // its data by itself.
    const Finished run = runIn(elsewhere.path(), {(prefix / "bin/kerbside").string(), "--headless", "--scene", "PhysicsTest", "--seconds",
                                                  "0.05", "--data-dir", dataDir.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("stopped after"), std::string::npos) << run.out;
}

}  // namespace
