// A run recorded through the input gate replays to the same state: a City drift and a numbered
// level driven by input check every 60 frames; a replay on a changed reward names the first
// frame and the stored key that differ; damaged, cut and future files are refused by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/AutomationDriver.h"
#include "app/ReplaySession.h"
#include "app/RunRecorder.h"
#include "engine/core/InputGate.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/replay/ReplayChannels.h"
#include "game/flow/GamePlayScript.h"
#include "game/state/Keys.h"
#include "tests/scenarios/levels/LevelsFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

namespace keys = game::keys;

// Binary mode keeps positions in the string equal to byte offsets in the file, which the
// damaged-file test compares with the reported byte.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

app::Options replayBase() {
    app::Options options;
    options.headless = true;
    return options;
}

/// Records a run of a scene: setUp fills the store before the start, drive plays the run.
template <class Drive>
void record(const std::filesystem::path& file, const std::string& scene, const test_support::SceneGame::BeforeStart& setUp, Drive&& drive) {
    // The axes and keys are static state shared by all tests in the process, so they are cleared
    // before the run and again after it.
    Input::reset();
    test_support::SceneGame game(scene, 3, setUp, false);
    std::string error;
    // The recorder is attached before start(), so the recording covers the run from its first
    // frame.
    auto recorder = app::startRecording(game.runtime(), file, error);
    // A failed ASSERT returns from this function only; the calling test carries on and then meets
    // a missing or partial file.
    ASSERT_TRUE(recorder) << error;
    ASSERT_TRUE(game.start());
    drive(game);
    recorder->finish();
    Input::reset();
}

struct Outcome {
    int code;
    std::string out, err;
};

// Runs the whole replay command in this process, with its two output streams captured as text.
Outcome replay(const std::filesystem::path& file, bool check = true) {
    std::ostringstream out, err;
    const int code = app::runReplay(replayBase(), file, check, out, err);
    return {code, out.str(), err.str()};
}

/// The first level driven from its start to its goal by the driving axes, and the cash banked.
void driveTheFirstLevel(test_support::SceneGame& game) {
    GameObject& controls = game.at("Canvas/Controls");
    GameObject& completePanel = game.at("Canvas/CompleteDialog");
    // Driving begins only once the controls are showing; the wait gives up after 3.5 s.
    ASSERT_TRUE(game.runUntil(3.5, [&] { return controls.activeSelf(); }));
    test_support::RouteDriver driver(game.carController());
    // Steering through the axes sends the driving through the input gate, so it becomes part of a
    // recording.
    driver.throughAxes = true;
    // The condition also does the driving: each time it is evaluated the driver follows the line,
    // and then the goal panel is looked at.
    ASSERT_TRUE(game.runUntil(60.0, [&] {
        driver.follow(levels_test::drivingLine(1));
        return completePanel.activeSelf();
    }));
    game.run(5.0);  // the count-up ends and banks the level's cash
}

class ReplayTest : public ::testing::Test {
protected:
    // Declared before file, whose initialiser uses it; members are initialised in the order of
    // declaration.
    kerbside::test::TempDir dir;
    std::filesystem::path file = dir.path() / "run.replay";
};

TEST_F(ReplayTest, ACityDriftRunReplaysWithEveryCheckMatching) {
    // A score set before the start gives the header a known value to look for.
    record(file, "City", [](app::GameRuntime& g) { g.store().setInt(keys::GameScore, 1234); }, [](test_support::SceneGame& game) {
        Input::setAxis(DriveAxis::Throttle, 1.0f);
        game.run(1.5);
        Input::setAxis(DriveAxis::Steer, 1.0f);
        Input::setAxis(DriveAxis::Handbrake, 1.0f);  // the rear lets go: a drift
        game.run(1.0);
        Input::setAxis(DriveAxis::Handbrake, 0.0f);
        Input::setAxis(DriveAxis::Steer, -0.4f);
        // Pressed and released with no frame in between, so a key held for less than a frame has
        // to survive the recording as well.
        Input::pressKey(KeyCode::R);  // the reset key too
        Input::releaseKey(KeyCode::R);
        game.run(1.5);
    });
    const std::string text = readAll(file);
    EXPECT_NE(text.find("prefs [\"GameScore\",\"int\",1234]"), std::string::npos) << "the starting store is in the header";
    EXPECT_NE(text.find(" axis handbrake 1\n"), std::string::npos);
    EXPECT_NE(text.find(" key down r\n"), std::string::npos);

    const Outcome o = replay(file);
    EXPECT_EQ(o.code, 0) << o.err;
    // The drive lasts 1.5 + 1.0 + 1.5 = 4 s, which is 240 frames at 60 a second, with a check
    // every 60 frames.
    EXPECT_EQ(o.out, "replayed 240 frames (4 s of game time); all 4 checks match the recording\n");
}

TEST_F(ReplayTest, ALevelReachedThroughTheMenusByAutomationAndDrivenByInputReplays) {
    // The start scene, then the level selection's scene change into "Levels" by an automation
    // call, then the first level driven to its goal by the driving axes.
    record(file, "LevelSelection", [](app::GameRuntime& g) {
        g.store().setInt(keys::C_Level, 1);
        g.store().setInt(keys::T_Levels, 1);
    }, [](test_support::SceneGame& game) {
        const LogCapture log;
        app::AutomationDriver driver(game.runtime(), log);
        game.run(0.5);
        // The new scene is already active when handle() returns; the line below and the drive
        // depend on that.
        driver.handle(R"({"jsonrpc":"2.0","id":1,"method":"scene.load","params":{"scene":"Levels"}})");
        ASSERT_EQ(game.world().activeScene().name, "Levels");
        driveTheFirstLevel(game);
    });
    const Outcome o = replay(file);
    EXPECT_EQ(o.code, 0) << o.err;
    // The frame and check counts depend on how long the drive takes, so only the wording is
    // compared.
    EXPECT_NE(o.out.find("checks match the recording"), std::string::npos) << o.out;
}

TEST_F(ReplayTest, AChangedRewardIsReportedAtTheFirstCheckAfterItIsBanked) {
    record(file, "Levels", [](app::GameRuntime& g) {
        g.store().setInt(keys::C_Level, 1);
        g.store().setInt(keys::T_Levels, 1);
    }, driveTheFirstLevel);

    // The same replay on a game whose first level pays 1 more.
    std::string error;
    const auto recorded = ReplayFile::load(file, app::gameVersion(), error);
    ASSERT_TRUE(recorded) << error;
    // Declared before the game, so it is destroyed after it: the folder outlives the game that was
    // given its path.
    const engine::TemporaryFolder folder(app::replayFolderPrefix);
    app::GameRuntime game(app::ReplaySession::replayOptions(replayBase(), recorded->header, folder.path()));
    app::ReplaySession session(game, *recorded, true);
    ASSERT_TRUE(session.start(error)) << error;
    ASSERT_TRUE(session.frame(error)) << error;  // the level's flow starts in the first frame
    // The script instance is reached only after one frame has run, so the reward cannot be changed
    // any earlier.
    ASSERT_TRUE(game::GamePlayScript::inst);
    // The post-increment leaves the recorded reward in cash while the game now pays one more. If
    // cash is 100, the message below has to read recorded 100, replayed 101.
    const int cash = game::GamePlayScript::inst->Levelscash[1]++;
    while (!session.finished() && !session.player().mismatch()) ASSERT_TRUE(session.frame(error)) << error;
    ASSERT_TRUE(session.player().mismatch());
    const std::string& m = *session.player().mismatch();
    EXPECT_NE(m.find("stored key '"), std::string::npos) << m;
    EXPECT_NE(m.find("': recorded int " + std::to_string(cash) + ", replayed int " + std::to_string(cash + 1)), std::string::npos) << m;
    // The first check after the banking, and none before it, differs.
    const std::uint64_t frame = std::stoull(m.substr(m.find(' ') + 1));
    // The number is parsed from the message text after its first space, and it has to fall on a
    // check, because stored values are compared only there.
    EXPECT_EQ(frame % Checkpoint::checkpointFrames, 0u);
    // With a check every 60 frames, a difference at frame 600 is found by the tenth check, so nine
    // must have passed.
    EXPECT_EQ(session.player().checksPassed(), static_cast<int>(frame / Checkpoint::checkpointFrames) - 1);
}

TEST_F(ReplayTest, AnAdServiceThatNoLongerFillsIsReportedAtItsFirstOutcome) {
    record(file, "Levels", {}, [](test_support::SceneGame& game) { game.run(1.0); });
    std::string error;
    const auto recorded = ReplayFile::load(file, app::gameVersion(), error);
    ASSERT_TRUE(recorded) << error;
    // Without a recorded outcome there would be nothing for the changed service to contradict.
    ASSERT_FALSE(recorded->outcomes.empty()) << "the ad services' reports are recorded";
    const engine::TemporaryFolder folder(app::replayFolderPrefix);
    app::GameRuntime game(app::ReplaySession::replayOptions(replayBase(), recorded->header, folder.path()));
    app::ReplaySession session(game, *recorded, true);
    ASSERT_TRUE(session.start(error)) << error;
    // The configuration is changed after start() but before the first frame, so the video load
    // reported in frame 1 already fails. Only videoFills differs; the other settings are written
    // back as they were.
    AdServiceConfig config = game.services().network().config();
    config.videoFills = false;
    game.services().network().configure(config);
    while (!session.finished() && !session.player().mismatch()) ASSERT_TRUE(session.frame(error)) << error;
    ASSERT_TRUE(session.player().mismatch());
    // An outcome is compared when it happens, so the mismatch is reported at frame 1 and not at
    // the check on frame 60.
    EXPECT_EQ(*session.player().mismatch(),
              "frame 1: the outcome 'ad network video load-failed' was not in the recording (it has 'ad network video loaded' at frame 1)");
}

TEST_F(ReplayTest, FilesThatAreCutDamagedOrFromAnotherVersionAreRefusedByName) {
    record(file, "City", {}, [](test_support::SceneGame& game) {
        Input::setAxis(DriveAxis::Throttle, 1.0f);
        game.run(2.0);
    });
    const std::string good = readAll(file);
    // The untouched recording has to replay cleanly first, so that each refusal below can be put
    // down to its own edit.
    ASSERT_EQ(replay(file).code, 0);
    // Changes the first occurrence in a fresh copy of the good text. If the wanted words are
    // absent, find gives npos and text.replace throws, so a changed file format cannot turn a case
    // into an unedited file.
    auto replace = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // 7 is the length of "events\n", so this is the offset of the first event line. A bad line
    // inserted there starts at exactly this byte, and the message has to quote the same number.
    const std::size_t events = good.find("events\n") + 7;
    const struct {
        const char* name;
        std::string text;
        // Only a part of the expected error, because line numbers and the current version vary.
        std::string message;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "truncated: the file stops at line "},
        {"a changed digit", replace("axis throttle 1", "axis throttle 7"), "damaged: the lines before line "},
        {"a damaged event line", good.substr(0, events) + "x1 axis\n" + good.substr(events), "(byte " + std::to_string(events) + "): expected a frame number, found 'x1'"},
        {"a future format", replace("kerbside-replay 1", "kerbside-replay 2"), "replay format version 2 is newer than this game reads (1)"},
        {"another game version", replace("game " + app::gameVersion(), "game 0.0.1"), "recorded by Kerbside 0.0.1; this is Kerbside "},
        {"no replay at all", "{\"scene\": \"City\"}\n", "not a Kerbside replay"},
        {"an empty file", "", "not a Kerbside replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bad = dir.path() / "bad.replay";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the replay opens it. Each case overwrites the file of the one before.
        std::ofstream(bad, std::ios::binary) << c.text;
        const Outcome o = replay(bad);
        EXPECT_EQ(o.code, 1);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
    }
}

TEST(InputGate, ARecordingKeepsOnlyTheOutermostCallAndAReplayTurnsLiveInputAway) {
    const World world;  // the frames the input belongs to
    std::vector<std::string> seen;
    // Collects each recorded entry as text; seen is captured by reference and is compared at the
    // end.
    InputGate::startRecording([&seen](const std::string& words) { seen.push_back(words); });
    {
        // The call lasts as long as this object. The braces end it before the steer axis is set,
        // which makes that input outermost again and therefore recorded.
        const auto outer = InputGate::admit([] { return std::string("rpc {}"); });
        Input::pressKey(KeyCode::Space);  // inside the call: follows from it
    }
    Input::setAxis(DriveAxis::Steer, -0.25f);
    InputGate::startReplaying();
    Input::setAxis(DriveAxis::Steer, 1.0f);
    EXPECT_EQ(Input::axis(DriveAxis::Steer), -0.25f) << "live input is ignored while replaying";
    std::string error;
    installReplayChannels();
    // Fed input reaches the same axis that has just ignored a live value, so replaying blocks the
    // source and not the axis.
    EXPECT_TRUE(InputGate::feed("axis steer 0.5", error)) << error;
    EXPECT_EQ(Input::axis(DriveAxis::Steer), 0.5f);
    // Words that cannot be understood return false and leave the reason in error.
    EXPECT_FALSE(InputGate::feed("axis sideways 1", error));
    EXPECT_EQ(error, "unknown axis 'sideways'");
    // The gate's mode is static as well, so it goes back to live before the reset and does not
    // carry over into later tests.
    InputGate::live();
    Input::reset();
    // Neither the key pressed inside the call nor anything set or fed after the switch to
    // replaying appears.
    EXPECT_EQ(seen, (std::vector<std::string>{"rpc {}", "axis steer -0.25"}));
}

}  // namespace
