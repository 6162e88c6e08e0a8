// The numbered levels' activator shows only the level stored under "C_Level".
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/level/LevelClasses.h"
#include "game/level/LevelsHandlerScript.h"
#include "game/state/Keys.h"

namespace {

using engine::GameObject;
using game::LevelsHandlerScript;

class LevelsHandlerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::registerLevelClasses();
        // The static fields outlive a test's world. Without the reset, point and
        // lastCheckPointPosition would carry over from the test before.
        engine::ClassRegistry::instance().resetStaticFields();
        engine::PrefsStore::makeCurrent(&store);
    }
    // The store is a member of the fixture and is destroyed after this call, so the global pointer
    // to it must be cleared first.
    void TearDown() override { engine::PrefsStore::makeCurrent(nullptr); }

    /// Five levels, each with three points; the first frame runs the start-up.
    void load() {
        // Appends to levels and replaces handler. The stored level has to be set before the call,
        // because the start-up in the first frame reads it.
        engine::Scene& scene = world.createScene("Levels", 2);
        GameObject& root = world.createObject("Levels", nullptr, &scene);
        for (int i = 0; i < 5; ++i) {
            GameObject& level = world.createObject("Level" + std::to_string(i + 1), &root);
            // Points begin hidden, so one found active later was shown by the handler.
            for (int p = 0; p < 3; ++p) world.createObject("Point" + std::to_string(p), &level).setActive(false);
            levels.push_back(&level);
        }
        handler = &root.addComponent<LevelsHandlerScript>();
        world.switchToScene(scene);
        world.frame(0.02f);
    }
    // Counts each level's own flag, so the state of the parent has no effect on the result.
    int activeLevels() const {
        int n = 0;
        for (GameObject* l : levels) n += l->activeSelf() ? 1 : 0;
        return n;
    }

    engine::World world;
    engine::PrefsStore store;
    // Borrowed pointers in level order; the world owns the objects. Stored level n is levels[n -
    // 1].
    std::vector<GameObject*> levels;
    LevelsHandlerScript* handler = nullptr;
};

TEST_F(LevelsHandlerScriptTest, ShowsOnlyTheStoredLevel) {
    // A leftover value that the start-up has to set back to 0.
    LevelsHandlerScript::point = 4;
    store.setInt(game::keys::C_Level, 3);
    load();
    EXPECT_EQ(handler->currentLevel, 3);
    EXPECT_TRUE(levels[2]->activeSelf());
    EXPECT_EQ(activeLevels(), 1);
    EXPECT_EQ(LevelsHandlerScript::point, 0);
}

TEST_F(LevelsHandlerScriptTest, StoredNumberNamingNoLevelShowsLevelOne) {
    // With five levels the valid numbers are 1 to 5, so these are just below, just above and
    // negative.
    for (const int stored : {0, 6, -2}) {
        SCOPED_TRACE(stored);
        // load appends, so without this levels[0] would still be a level of the previous scene.
        levels.clear();
        store.setInt(game::keys::C_Level, stored);
        engine::LogCapture log;
        load();
        EXPECT_TRUE(levels[0]->activeSelf());
        EXPECT_EQ(activeLevels(), 1);
        EXPECT_EQ(log.count("level 1 is shown"), 1);
    }
}

TEST_F(LevelsHandlerScriptTest, EnableNextPointShowsThePointAndKeepsThePreviousAsRespawn) {
    store.setInt(game::keys::C_Level, 2);
    load();
    engine::LogCapture log;
    // Points are counted from zero, unlike levels: point 2 is the third child of Level2, and the
    // respawn place becomes child 1 before it.
    LevelsHandlerScript::point = 2;
    handler->EnableNextPoint();
    EXPECT_TRUE(levels[1]->transform().child(2)->gameObject().activeSelf());
    EXPECT_EQ(LevelsHandlerScript::lastCheckPointPosition.get(), levels[1]->transform().child(1));
    EXPECT_TRUE(log.contains("NEXT2"));
    // One past the last of the three points, which must be reported instead of reaching for a
    // child that does not exist.
    LevelsHandlerScript::point = 3;
    handler->EnableNextPoint();
    EXPECT_EQ(log.count("has no point 3"), 1);
}

}  // namespace
