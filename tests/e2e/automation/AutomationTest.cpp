// The automation driver, spoken to through pipes as a test tool would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameProcess.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// A separate root with its own small scenes keeps the names and numbers expected below independent
// of the game's scenes. The path is one literal, joined by the compiler from the macro and the
// text after it.
const std::vector<std::string> fixtureArgs = {"--root", KERBSIDE_SOURCE_DIR "/tests/e2e/automation/fixtures", "--seed", "3"};

TEST(AutomationTest, ScenesTimeAndObjects) {
    GameProcess game(fixtureArgs);
    EXPECT_EQ(game.call("scene.info")["scene"], "Street") << "start-up loads build index 0";

    // Half a second makes 30 frames, so a frame is 1/60 s. Three more give frame 33 exactly, which
    // holds only because game time moves on time.step and not with the real time spent between
    // calls.
    const json step = game.call("time.step", {{"seconds", 0.5}});
    EXPECT_EQ(step["frames"], 30);
    EXPECT_NEAR(step["time"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(game.call("time.step", {{"frames", 3}})["frames"], 3);
    EXPECT_EQ(game.call("scene.info")["frame"], 33);

    // The empty path stands for the root of the scene, and its children are compared in order, so
    // reordering the fixture's top objects breaks this check.
    const json root = game.call("object.find", {{"path", ""}});
    EXPECT_EQ(root["children"], json::array({"Canvas", "Horn", "Car"}));
    const json car = game.call("object.find", {{"path", "Car"}});
    EXPECT_EQ(car["tag"], "Player");
    EXPECT_EQ(car["position"], json::array({1.0, 2.0, 3.0}));
    // The angle is compared with a small tolerance, unlike the position, whose whole numbers are
    // matched exactly.
    EXPECT_NEAR(car["rotation"][1].get<double>(), 90.0, 1e-3);
    // An inactive object is still found. A path that leads nowhere is also a normal result, with
    // exists set to false, so call can be used for both; object.place, by contrast, answers a
    // wrong path with an error.
    const json panel = game.call("object.find", {{"path", "Canvas/StuntPanel"}});
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(game.call("object.find", {{"path", "Canvas/Nothing"}})["exists"], false);

    // A search includes inactive objects unless activeOnly is given, which is why StuntPanel drops
    // out of the second result.
    EXPECT_EQ(game.call("object.search", {{"tag", "panel"}})["paths"], json::array({"Canvas/StuntPanel", "Canvas/Hud"}));
    EXPECT_EQ(game.call("object.search", {{"tag", "panel"}, {"activeOnly", true}})["paths"], json::array({"Canvas/Hud"}));
    EXPECT_EQ(game.call("object.search", {{"under", "Canvas"}})["paths"].size(), 6u);
    EXPECT_EQ(game.call("object.search", {{"component", "Button"}})["paths"], json::array({"Canvas/Open", "Canvas/Locked"}));

    // An object can be placed by explicit numbers or, with "at", where another object stands. The
    // first placement moves the car to 5, 0, 5, so finding it at the origin afterwards proves that
    // the second one worked.
    game.call("object.place", {{"path", "Car"}, {"position", {5, 0, 5}}, {"rotation", {0, 0, 0}}});
    EXPECT_EQ(game.call("object.find", {{"path", "Car"}})["position"], json::array({5.0, 0.0, 5.0}));
    game.call("object.place", {{"path", "Car"}, {"at", "Canvas/Hud"}});
    EXPECT_EQ(game.call("object.find", {{"path", "Car"}})["position"], json::array({0.0, 0.0, 0.0}));

    // A scene is loaded by name or by build index, and the answer gives both. Garage has to be
    // visited before the log is read, since its load message is looked for there.
    EXPECT_EQ(game.call("scene.load", {{"scene", "Garage"}})["buildIndex"], 1);
    EXPECT_EQ(game.call("scene.load", {{"index", 0}})["scene"], "Street");
    const json log = game.call("log.read", {{"since", 0}});
    EXPECT_THAT(log["lines"].dump(), HasSubstr("scene loaded: Garage"));
    EXPECT_THAT(log["lines"][0].get<std::string>(), HasSubstr("progress store: ")) << "from the first line of the run";
    // "next" is the position after the last line returned. Passing it back as "since" asks only
    // for newer lines, and none were written between the two calls.
    EXPECT_EQ(game.call("log.read", {{"since", log["next"]}})["lines"], json::array());

    // The quit request is itself answered before the process ends, so call can read its result and
    // wait then collects the exit code.
    game.call("app.quit");
    EXPECT_EQ(game.wait(), 0);
}

TEST(AutomationTest, WidgetsComponentsAndFieldsAsAPlayerAndATool) {
    GameProcess game(fixtureArgs);
    // The whole object is compared, so a member added to the answer for a Text widget would fail
    // here too.
    EXPECT_EQ(game.call("widget.get", {{"path", "Canvas/Hud"}}), (json{{"type", "Text"}, {"text", "0"}, {"color", {1.0, 1.0, 0.0, 1.0}}}));
    EXPECT_EQ(game.call("widget.get", {{"path", "Canvas/Bar"}})["fillAmount"], 0.25);
    EXPECT_EQ(game.call("widget.get", {{"path", "Canvas/Open"}})["type"], "Button");

    // A click that has no effect is a result with clicked set to false, not an error. The locked
    // button goes first, while the panel is still inactive; after Open has shown it, the check
    // could no longer tell whether Locked did anything.
    EXPECT_EQ(game.call("widget.click", {{"path", "Canvas/Locked"}})["clicked"], false);
    EXPECT_EQ(game.call("object.find", {{"path", "Canvas/StuntPanel"}})["active"], false) << "a locked button does nothing";
    EXPECT_EQ(game.call("widget.click", {{"path", "Canvas/Open"}})["clicked"], true);
    EXPECT_EQ(game.call("object.find", {{"path", "Canvas/StuntPanel"}})["active"], true);

    // Setting the toggle goes through its handler as a player's tap would: the Horn's audio
    // source, a different object, is playing afterwards.
    EXPECT_EQ(game.call("widget.set", {{"path", "Canvas/Music"}, {"value", true}})["set"], true);
    EXPECT_EQ(game.call("component.call", {{"path", "Horn"}, {"component", "AudioSource"}, {"method", "isPlaying"}})["value"], true)
        << "the toggle's handler ran";
    // From here on request is used wherever an error is expected, because call reports a test
    // failure for any response without a result. The code -32602 is JSON-RPC's "invalid params": a
    // toggle takes true or false, not 3.
    EXPECT_EQ(game.request("widget.set", {{"path", "Canvas/Music"}, {"value", 3}})["error"]["code"], -32602);
    EXPECT_EQ(game.request("widget.get", {{"path", "Car"}})["error"]["message"], "'Car' has no widget");

    game.call("field.set", {{"path", "Canvas/Hud"}, {"component", "Text"}, {"field", "text"}, {"value", "1300"}});
    EXPECT_EQ(game.call("field.get", {{"path", "Canvas/Hud"}, {"component", "Text"}, {"field", "text"}})["value"], "1300");
    // With "class" in place of a path and component, the field belongs to the class itself and no
    // object is needed.
    EXPECT_EQ(game.call("field.get", {{"class", "AudioListener"}, {"field", "volume"}})["value"], 1.0);
    EXPECT_EQ(game.request("field.get", {{"path", "Canvas/Hud"}, {"component", "Text"}, {"field", "nope"}})["error"]["message"],
              "Text has no field 'nope'");
    EXPECT_EQ(game.request("component.call", {{"path", "Horn"}, {"component", "AudioSource"}, {"method", "Foo"}})["error"]["message"],
              "AudioSource has no method 'Foo'");

    // The answer holds the values after clamping: a throttle of 1 is at the limit and stays, a
    // steer of -2 becomes -1.
    EXPECT_EQ(game.call("input.set", {{"throttle", 1}, {"steer", -2}}), (json{{"throttle", 1.0}, {"steer", -1.0}})) << "axes clamp";
    game.call("input.key", {{"key", "escape"}});
    EXPECT_EQ(game.request("input.key", {{"key", "warp"}})["error"]["code"], -32602);
}

TEST(AutomationTest, TheStoreAndTheServiceStandIns) {
    // Declared before both processes, so the folder outlives them and is removed last.
    const kerbside::test::TempDir dir;
    std::vector<std::string> args = fixtureArgs;
    args.insert(args.end(), {"--data-dir", dir.path().string()});
    {
        // The inner scope ends the first process before the second one opens the same store.
        GameProcess game(args);
        EXPECT_EQ(game.call("prefs.set", {{"key", "GameScore"}, {"type", "int"}, {"value", 1500}})["value"], 1500);
        game.call("prefs.set", {{"key", "Sensitivity"}, {"type", "float"}, {"value", 0.5}});
        EXPECT_EQ(game.call("prefs.get", {{"key", "GameScore"}, {"type", "int"}})["value"], 1500);
        // GameScore holds an int, so reading it as a string gives the empty string and not "1500".
        EXPECT_EQ(game.call("prefs.get", {{"key", "GameScore"}, {"type", "string"}})["value"], "") << "one type a key";
        EXPECT_EQ(game.call("prefs.dump")["Sensitivity"], (json{{"type", "float"}, {"value", 0.5}}));
        // A string of digits is refused, not converted to a number.
        EXPECT_EQ(game.request("prefs.set", {{"key", "x"}, {"type", "int"}, {"value", "7"}})["error"]["code"], -32602);

        game.call("ads.configure", {{"service", "mediation"}, {"interstitial", false}, {"video", true}, {"watch", "close"}});
        const json ads = game.call("ads.state");
        EXPECT_EQ(ads["mediation"]["interstitial"]["ready"], false);
        EXPECT_TRUE(ads["network"].contains("video"));
        EXPECT_EQ(game.call("app.pause", {{"paused", true}})["paused"], true);
        EXPECT_EQ(game.request("app.pause", {{"paused", 1}})["error"]["code"], -32602);
        game.call("services.configure", {{"signIn", "fail"}});
        EXPECT_EQ(game.request("services.configure", {{"signIn", "maybe"}})["error"]["code"], -32602);
        game.call("app.quit");
        // Waiting lets the process finish by itself; the destructor alone would kill it, and the
        // check after the restart would then depend on when the store was written.
        EXPECT_EQ(game.wait(), 0);
    }
    GameProcess again(args);
    // No type is given here, and the stored int still comes back as a number.
    EXPECT_EQ(again.call("prefs.get", {{"key", "GameScore"}})["value"], 1500) << "the store outlives the process";
    again.call("prefs.deleteAll");
    EXPECT_EQ(again.call("prefs.dump"), json::object());
}

TEST(AutomationTest, ErrorsNameWhatWasWrongAndTheSessionGoesOn) {
    GameProcess game(fixtureArgs);
    // The message is only a part of the expected text, so the driver may say more around it.
    struct Case {
        std::string line;
        int code;
        std::string message;
    };
    // The first four codes are JSON-RPC's own: unparsable text, a malformed request (here the
    // "jsonrpc" member is absent), an unknown method and bad parameters. The code -32000 is used
    // for requests that are well formed but that the game cannot carry out, such as a path with no
    // object.
    const Case cases[] = {
        {"this is not json", -32700, "parse error"},
        {R"({"id": 1, "method": "scene.info"})", -32600, "invalid request"},
        {R"({"jsonrpc": "2.0", "id": 2, "method": "no.such"})", -32601, "no method 'no.such'"},
        {R"({"jsonrpc": "2.0", "id": 3, "method": "object.find", "params": {"path": 4}})", -32602, "'path' must be a string"},
        {R"({"jsonrpc": "2.0", "id": 4, "method": "object.place", "params": {"path": "Canvas/Stunt", "position": [0, 0, 0]}})",
         -32000, "no object at path 'Canvas/Stunt'"},
        {R"({"jsonrpc": "2.0", "id": 5, "method": "component.call", "params": {"path": "Car", "component": "Nope", "method": "Foo"}})",
         -32000, "no component class 'Nope'"},
        {R"({"jsonrpc": "2.0", "id": 6, "method": "scene.load", "params": {"scene": "Moon"}})", -32000, "not in the build list"},
        {R"({"jsonrpc": "2.0", "id": 7, "method": "time.step", "params": {"frames": -1}})", -32602, "'frames' must be an integer from 0"},
    };
    for (const Case& c : cases) {
        // Raw lines are needed because request would wrap everything in a valid envelope. One
        // process takes all the cases, so a line that ended it would show up in the next read.
        const json response = game.sendLine(c.line);
        // This must stop the test, as indexing a const json object with a missing key is
        // undefined.
        ASSERT_TRUE(response.contains("error")) << c.line;
        EXPECT_EQ(response["error"]["code"], c.code) << c.line;
        EXPECT_THAT(response["error"]["message"].get<std::string>(), HasSubstr(c.message)) << c.line;
    }
    EXPECT_EQ(game.call("scene.info")["scene"], "Street") << "the session goes on after bad lines";
}

}  // namespace

namespace {

TEST(AutomationTest, TheGameStartsAtTheStartSceneWhoseLoaderATestCanFollow) {
    GameProcess game;  // the game's own scenes, no --scene
    const json info = game.call("scene.info");
    EXPECT_EQ(info["scene"], "Start");
    EXPECT_EQ(info["buildIndex"], 0);
    const json loader = {{"path", "GameStart"}, {"component", "GameStartScript"}};
    // Copies the loader's path and component on each call and adds the field name, so loader
    // itself stays unchanged for the field.set below.
    auto field = [&](const char* name) {
        json params = loader;
        params["field"] = name;
        return game.call("field.get", params)["value"];
    };
    // After one frame the start has begun but no load operation exists yet, which pins the delay
    // between the two.
    game.call("time.step", {{"frames", 1}});
    EXPECT_EQ(field("startingGame"), true);
    EXPECT_TRUE(field("sceneLoadingOperation").is_null());
    // Another 1.9 s, 114 frames, brings the operation into being, but its progress is still 0 and
    // activation is held back. A longer step could run past this state.
    game.call("time.step", {{"seconds", 1.9}});
    const json load = field("sceneLoadingOperation");
    ASSERT_TRUE(load.is_object()) << load;
    EXPECT_EQ(load["progress"], 0.0);
    EXPECT_EQ(load["allowSceneActivation"], false);
    EXPECT_EQ(game.call("widget.get", {{"path", "Canvas/Loading/Bar"}})["fillAmount"], 0.0);
    json cleared = loader;
    cleared["field"] = "sceneLoadingOperation";
    // A load operation cannot be built from a number sent by a tool, so any value that does not
    // clear the field is refused.
    cleared["value"] = 0.5;
    EXPECT_THAT(game.request("field.set", cleared).dump(), HasSubstr("can only be cleared"));
    game.call("app.quit");
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace

// A numbered level played through the driver as a player would: the driving axes move the car,
// and the HUD's held controls go down and up.
TEST(AutomationTest, ALevelIsDrivenWithTheCarsInputsAndTheHeldControls) {
    GameProcess game({"--scene", "Levels", "--seed", "1"});
    // No frame has been stepped yet, so the level number is in the store before the level starts
    // to run.
    game.call("prefs.set", {{"key", "C_Level"}, {"type", "int"}, {"value", 1}});
    // Long enough to get past the countdown. The test stops if the controls are still hidden,
    // since the rest depends on them.
    game.call("time.step", {{"seconds", 3.2}});
    ASSERT_EQ(game.call("object.find", {{"path", "Canvas/Controls"}})["active"], true) << "the countdown has ended";

    // Axes keep their value until they are set again, so one call holds the throttle for the whole
    // two seconds.
    game.call("input.set", {{"throttle", 1}, {"steer", 0}});
    game.call("time.step", {{"seconds", 2}});
    game.call("input.set", {{"throttle", 0}, {"brake", 1}});
    game.call("time.step", {{"seconds", 1}});
    EXPECT_GT(game.call("object.find", {{"path", "Cars/Car0"}})["position"][2].get<double>(), 5.0);

    const json nitro = {{"path", "Canvas/Controls/Nitro"}};
    const json boost = {{"class", "VehicleNitro"}, {"field", "IsNitro"}};
    EXPECT_EQ(game.call("widget.press", nitro)["pressed"], true);
    EXPECT_EQ(game.call("widget.get", nitro)["held"], true);
    // No time.step comes between the press and this read, so the button's handler has to run
    // within the widget.press call itself; the release below is checked the same way.
    EXPECT_EQ(game.call("field.get", boost)["value"], true);
    EXPECT_EQ(game.call("widget.release", nitro)["released"], true);
    EXPECT_EQ(game.call("field.get", boost)["value"], false);
    // Releasing twice is harmless and reported as false, whereas pressing something that cannot be
    // held is an error.
    EXPECT_EQ(game.call("widget.release", nitro)["released"], false) << "nothing held";
    EXPECT_THAT(game.request("widget.press", {{"path", "Canvas/HUD/LevelText"}})["error"]["message"].get<std::string>(),
                HasSubstr("no control to hold"));
}
