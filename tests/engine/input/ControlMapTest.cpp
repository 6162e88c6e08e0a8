// The remappable controls: bindings move between actions, survive a save and a load, and a
// damaged file costs only its bad entries.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/ControlMap.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using A = ControlAction;

TEST(ControlMapTest, ABindingMovesToItsNewActionAndSurvivesASaveAndALoad) {
    kerbside::test::TempDir dir;
    const auto file = dir / "config/controls.json";
    ControlMap map = ControlMap::defaults();
    EXPECT_EQ(map.actionOfKey(KeyCode::W), A::Throttle);
    EXPECT_EQ(map.actionOfKey(KeyCode::Space), A::Brake);
    EXPECT_EQ(map.actionOfButton("start"), A::Pause);

    // Space is a default key of Brake, so this one call must also take it away there; actionOfKey
    // returns a single action, which leaves no room for a key with two owners.
    EXPECT_TRUE(map.assignKey(A::Throttle, KeyCode::Space));
    EXPECT_TRUE(map.assignButton(A::Reset, "a"));
    EXPECT_EQ(map.actionOfKey(KeyCode::Space), A::Throttle) << "taken from the brake";
    // Assigning adds to an action's keys instead of replacing them, so Up and W are still listed
    // beside Space.
    EXPECT_EQ(map.describe(A::Throttle), "Space / Up / W");
    EXPECT_EQ(map.describe(A::Nitro), "Left shift / Right shift");
    EXPECT_FALSE(map.assignKey(A::Throttle, KeyCode::Escape)) << "the back key stays";
    EXPECT_FALSE(map.assignButton(A::Throttle, "trigger"));

    ASSERT_TRUE(map.save(file));
    const ControlMap loaded = ControlMap::load(file);
    // Every action is compared, not just the edited ones, so Brake must also come back without
    // Space. The cast needs the enumerators to run from 0 to controlActionCount - 1.
    for (int a = 0; a < controlActionCount; ++a) {
        EXPECT_EQ(loaded.keys(A(a)), map.keys(A(a))) << actionName(A(a));
        EXPECT_EQ(loaded.buttons(A(a)), map.buttons(A(a))) << actionName(A(a));
    }
    EXPECT_EQ(ControlMap::load(dir / "absent.json").keys(A::Throttle), ControlMap::defaults().keys(A::Throttle));
}

TEST(ControlMapTest, EachFaultOfADamagedFileIsLoggedAndLeavesItsActionAtTheDefault) {
    kerbside::test::TempDir dir;
    const auto file = dir / "controls.json";
    // Throttle and nitro are good entries. The others fail in four ways: an unknown key, an
    // unknown action, a number where a list belongs and an unknown button. The temporary stream
    // closes at the end of the statement, so the text is on disk before load reads it.
    std::ofstream(file) << R"({"keys": {"throttle": ["q"], "brake": ["nokey"], "fly": ["f"], "left": 3},
                             "buttons": {"nitro": ["x"], "reset": ["trigger"]}})";
    const LogCapture log;
    const ControlMap map = ControlMap::load(file);
    // A good entry replaces the default keys: Q alone remains, without W or Up.
    EXPECT_EQ(map.keys(A::Throttle), std::vector<KeyCode>{KeyCode::Q});
    EXPECT_EQ(map.keys(A::Brake), ControlMap::defaults().keys(A::Brake));
    EXPECT_EQ(map.keys(A::SteerLeft), ControlMap::defaults().keys(A::SteerLeft));
    EXPECT_EQ(map.buttons(A::Nitro), std::vector<std::string>{"x"});
    EXPECT_EQ(map.buttons(A::Reset), ControlMap::defaults().buttons(A::Reset));
    for (const char* place : {"/keys/brake", "/keys/fly", "/keys/left", "/buttons/reset"})
        EXPECT_EQ(log.count(file.string() + ": " + place), 1) << place;

    std::ofstream(file) << "not json";
    EXPECT_EQ(ControlMap::load(file).keys(A::Throttle), ControlMap::defaults().keys(A::Throttle));
}

TEST(ControlMapTest, TheListenedActionTakesTheNextKeyAndIsSaved) {
    kerbside::test::TempDir dir;
    ControlMap::setCurrent(ControlMap::defaults(), dir / "controls.json");
    EXPECT_FALSE(ControlMap::bindListened(KeyCode::G)) << "not listening";
    ControlMap::listenFor(A::Nitro);
    // Read after listenFor, so that call cannot account for the rise checked below.
    const int changes = ControlMap::changes();
    EXPECT_FALSE(ControlMap::bindListened(KeyCode::Escape));
    EXPECT_EQ(ControlMap::listening(), A::Nitro) << "a refused key keeps listening";
    EXPECT_TRUE(ControlMap::bindListened(KeyCode::G));
    EXPECT_FALSE(ControlMap::listening());
    EXPECT_GT(ControlMap::changes(), changes);
    // The test never calls save, so finding G in the file shows that bindListened wrote it to the
    // path given to setCurrent.
    EXPECT_EQ(ControlMap::load(dir / "controls.json").actionOfKey(KeyCode::G), A::Nitro);
    // The current map and its path are static and outlive the test, so both are replaced before
    // the temporary folder goes out of scope.
    ControlMap::setCurrent(ControlMap::defaults(), {});
}

}  // namespace
}  // namespace engine
