// Scene files, the build list and the scene manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// A component with a number, a text and a reference to another object, so the scene files can set
// each kind of field.
struct Probe : Behaviour {
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    // Shared by every Probe, so a test can count awake calls without finding the objects. SetUp
    // sets it back to 0 because it outlives each test.
    static inline int awakes = 0;
    static void describe(ClassInfo<Probe>& c) {
        c.field("count", &Probe::count);
        c.field("label", &Probe::label);
        c.field("target", &Probe::target);
    }
    void awake() override { ++awakes; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry::instance().add<Probe>("Probe");
        Probe::awakes = 0;
    }
    // Declared before scenes, which is built from a reference to it, so the world exists first and
    // is destroyed last.
    World world;
    SceneManager scenes{world, KERBSIDE_SOURCE_DIR "/tests/engine/scene/fixtures"};
};

TEST_F(SceneTest, BuildsTheTreeWithTemplatesOverridesAndReferences) {
    ASSERT_TRUE(scenes.loadNow("Start"));
    EXPECT_EQ(scenes.activeSceneName(), "Start");
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);

    GameObject* red = world.findByPath("Cars/Red");
    GameObject* redWheel = world.findByPath("Cars/Red/Wheel");
    ASSERT_TRUE(red && redWheel);
    EXPECT_EQ(red->tag(), "Player");
    EXPECT_EQ(red->transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(red->getComponent<Probe>()->target.get(), redWheel) << "'./' starts at the template's root";
    // The car and its wheel refer to each other, so one of the two references names an object that
    // comes later in the tree. References can therefore be resolved only once the objects exist.
    EXPECT_EQ(redWheel->getComponent<Probe>()->target.get(), red);
    EXPECT_EQ(redWheel->getComponent<Probe>()->count, 9) << "the instance's override";
    EXPECT_FALSE(redWheel->getComponent<Probe>()->enabled()) << "an override may disable a component";
    EXPECT_TRUE(red->getComponent<Probe>()->enabled());
    EXPECT_EQ(world.findByPath("Manager")->getComponent<Probe>()->target.get(), redWheel);

    GameObject* blue = world.findByPath("Cars/Blue");
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_FALSE(world.findByPath("Cars/Blue/Wheel")->activeSelf());
    EXPECT_EQ(world.findByPath("Cars/Blue/Roof")->tag(), "roof") << "an instance may add children";
    EXPECT_EQ(world.findByPath("Cars/Blue")->getComponent<Probe>()->target->name(), "Wheel");
    const auto& blueParts = blue->components();
    ASSERT_EQ(blueParts.size(), 2u) << "an instance may add components to its root";
    // static_cast does not check the type, and the index must exist, so the size assertion above
    // has to come first.
    EXPECT_EQ(static_cast<Probe&>(*blueParts[1]).label, "extra");
    EXPECT_EQ(static_cast<Probe&>(*blueParts[1]).target.get(), red);
    // Blue carries Probes too, but it is inactive, so they add nothing to the count.
    EXPECT_EQ(Probe::awakes, 3) << "awake runs for active objects only: Manager, Red, Red/Wheel";
}

TEST_F(SceneTest, EveryFaultIsReportedWithFileAndPathAndNothingLoads) {
    ASSERT_TRUE(scenes.loadNow("Garage"));
    LogCapture log;
    EXPECT_FALSE(scenes.loadNow("Faulty"));
    EXPECT_EQ(scenes.activeSceneName(), "Garage") << "a faulty file leaves the active scene";
    const auto& e = scenes.lastErrors();
    const std::vector<std::string> expected = {
        "Faulty.json: /objects/0/components/0/type: unknown component class 'NoSuchClass'",
        "Faulty.json: /objects/0/components/1/fields/nope: Probe has no field 'nope'",
        "Faulty.json: /objects/0/components/1/fields/count: expected an integer",
        "Faulty.json: /objects/1/components/0/fields/target: no object at path 'Missing/Object'",
        "Faulty.json: /objects/2/template: template file",
        "Faulty.json: /objects/3/colour: unknown key 'colour'",
    };
    // With equal sizes, finding every expected text below also rules out extra faults, whatever
    // order they come in.
    ASSERT_EQ(e.size(), expected.size()) << ::testing::PrintToString(e);
    for (const std::string& want : expected) {
        // Matched as a substring because some expected texts leave out the end of the message, as
        // "template file" does.
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [&](const std::string& got) { return got.find(want) != std::string::npos; }))
            << want << "\nin " << ::testing::PrintToString(e);
    }
    // Six faults and one line for the failed load make 7.
    EXPECT_EQ(log.count("Faulty"), static_cast<int>(expected.size()) + 1) << "one line a fault, one for the load";
    // The one awake comes from Garage, loaded before the faulty file.
    EXPECT_EQ(Probe::awakes, 1) << "nothing of the faulty file ran";
}

TEST_F(SceneTest, MalformedJsonNamesItsLineAndAnUnknownSceneIsRefused) {
    EXPECT_FALSE(scenes.loadNow("Broken"));
    ASSERT_EQ(scenes.lastErrors().size(), 1u);
    // The column is left out of the expected text, so only the line number is fixed.
    EXPECT_THAT(scenes.lastErrors()[0], HasSubstr("Broken.json: line 2, column"));
    EXPECT_FALSE(scenes.loadNow("Nowhere"));
    EXPECT_FALSE(scenes.loadNow(17));
}

TEST_F(SceneTest, TheLastLoadRequestOfAFrameWins) {
    ASSERT_TRUE(scenes.loadNow("Start"));
    scenes.loadScene("Garage");
    // Index 0 is Start, the scene already active. Had this request won over the later one, the
    // scene would not change to Garage.
    scenes.loadScene(0);
    EXPECT_EQ(scenes.activeSceneName(), "Start") << "requests switch at the end of the frame";
    scenes.loadScene("Garage");
    // loadScene only records a request; the switch happens within this call.
    world.frame(1.0f / 60);
    EXPECT_EQ(scenes.activeSceneName(), "Garage");
    // Cars belongs to Start, so its absence shows that the old scene's objects went with it.
    EXPECT_EQ(world.findByPath("Cars"), nullptr);
    scenes.reloadScene();
    world.frame(1.0f / 60);
    EXPECT_EQ(scenes.activeSceneName(), "Garage");
}

TEST_F(SceneTest, AnAsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(scenes.loadNow("Garage"));
    auto load = scenes.loadSceneAsync("Start");
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // Many more frames than the load needs, to show that it stays held and does not slip through
    // after a while.
    for (int i = 0; i < 30; ++i) world.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(scenes.activeSceneName(), "Garage");
    // The count of 1 is Garage's own Probe; the objects of Start must not run before the scene is
    // activated.
    EXPECT_EQ(Probe::awakes, 1) << "the held scene's objects are not awake";

    load->allowSceneActivation = true;
    // One frame is enough, since only the activation was still outstanding.
    world.frame(1.0f / 60);
    EXPECT_TRUE(load->succeeded());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Start");
    EXPECT_NE(world.find("Manager"), nullptr);
}

TEST_F(SceneTest, AFailedAsyncLoadEndsAndKeepsTheScene) {
    ASSERT_TRUE(scenes.loadNow("Garage"));
    auto load = scenes.loadSceneAsync("Faulty");
    world.frame(1.0f / 60);
    // A failed load also counts as done, so code that waits on isDone gets an answer and has to
    // ask succeeded for the outcome.
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->succeeded());
    EXPECT_EQ(scenes.activeSceneName(), "Garage");
}

TEST_F(SceneTest, ALoadOfASceneOutsideTheBuildIsLoggedAndTheSceneRunsOn) {
    std::vector<std::string> errors;
    const int sink = Log::addSink([&errors](LogLevel level, std::string_view line) {
        // Only Error lines are kept, so the match at the end also proves the level. The text is
        // copied into a string because the view need not outlive the call.
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    ASSERT_TRUE(scenes.loadNow("Garage"));
    scenes.loadScene("Nowhere");
    world.frame(1.0f / 60);
    auto load = scenes.loadSceneAsync("Nowhere");
    // Holding back activation must not keep a failed load open, or a caller that waits before
    // allowing it would wait for ever.
    load->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);
    Log::removeSink(sink);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->succeeded());
    EXPECT_EQ(scenes.activeSceneName(), "Garage");
    EXPECT_NE(world.find("Garage"), nullptr);
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("'Nowhere' is not in the build list")));
}

TEST_F(SceneTest, AnAsyncLoadAskedForInAFrameReportsNoProgressUntilTheNextFrameEnds) {
    struct Asker : Behaviour {
        std::shared_ptr<AsyncLoad> load;
        static void describe(ClassInfo<Asker>&) {}
        void update() override {
            // Asks once, in the first update. The shared pointer then keeps the load object alive
            // for the test to read.
            if (!load) load = SceneManager::current().loadSceneAsync("Start");
            // A caller may wait for a progress of 0 before it holds the scene, so that value has
            // to be visible to an update. Here the first update asks, reads 0 and holds; the load
            // is built in the second frame and stops at 0.9.
            if (load->progress() == 0.0f) load->allowSceneActivation = false;
        }
    };
    ClassRegistry::instance().add<Asker>("Asker");
    ASSERT_TRUE(scenes.loadNow("Garage"));
    // The reference is used after both frames, which works because the held load never replaces
    // the scene.
    Asker& asker = world.createObject("Asker").addComponent<Asker>();
    world.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(asker.load->progress(), 0.0f) << "not built in the frame that asked";
    world.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(asker.load->progress(), 0.9f);
    EXPECT_EQ(scenes.activeSceneName(), "Garage") << "held";
}

}  // namespace
