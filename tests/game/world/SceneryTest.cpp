// Scenery scripts: scrolling textures in game time, the shader clock, the key shortcut, the
// spinning prop, the drift smoke switch and the environment spawner.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/MediaClasses.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiClasses.h"
#include "game/world/CarSmoke.h"
#include "game/world/CurveScrool.h"
#include "game/world/Rotate.h"
#include "game/world/RunButton.h"
#include "game/world/SetScrollSpeed.h"
#include "game/world/WaterMove.h"
#include "game/world/WorldClasses.h"
#include "game/world/boosScroolUv.h"
#include "game/world/environmentScript.h"

namespace {

using engine::GameObject;

/// Counts the clicks its button's binding makes.
struct ClickCounter : engine::Component {
    int clicks = 0;
    // The method is published by name, which lets the shortcut test look it up with findMethod and
    // bind it to a button.
    static void describe(engine::ClassInfo<ClickCounter>& c) { c.method("Hit", &ClickCounter::Hit); }
    void Hit() { ++clicks; }
};

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerMediaClasses();
        engine::registerUiClasses();
        game::registerWorldClasses();
        engine::ClassRegistry::instance().add<ClickCounter>("ClickCounter");
        // Input state is static, so a key left down by one test would still be held in the next.
        engine::Input::reset();
    }
    void run(float seconds, float frame = 0.02f) {
        // The half rounds to the nearest whole number of frames: 1 second at 0.02 is 50 frames
        // even if the float quotient falls just short of 50.
        for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) world.frame(frame);
    }
    // Gives the object a renderer on the fixture's shared material. The tests then look at that
    // material to see whether a script wrote to it or to the renderer's own copy.
    engine::Renderer& rendererOn(GameObject& o) {
        auto& renderer = o.addComponent<engine::Renderer>();
        renderer.setSharedMaterial(shared);
        return renderer;
    }

    engine::World world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Shared");
};

TEST_F(SceneryTest, TexturesScrollWithGameTimeAndStandStillWhenPaused) {
    auto& curve = world.createObject("Curve").addComponent<game::CurveScrool>();
    curve.rend = std::make_shared<engine::Material>("Strip");
    GameObject& water = world.createObject("Water");
    engine::Renderer& waterRenderer = rendererOn(water);
    water.addComponent<game::WaterMove>();
    auto& boost = world.createObject("Boost").addComponent<game::boosScroolUv>();
    boost.rend = std::make_shared<engine::Material>("BoostStrip");

    // After ten seconds an offset of 5 means half a texture per second; the water runs the other
    // way and the boost strip along y.
    run(10.0f);
    ASSERT_NEAR(world.time(), 10.0, 1e-6);
    const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 1e-4f; };
    EXPECT_PRED2(near, curve.rend->getTextureOffset("_MainTex"), glm::vec2(5, 0));
    EXPECT_PRED2(near, waterRenderer.material()->getTextureOffset("_MainTex"), glm::vec2(-5, 0));
    EXPECT_FALSE(shared->hasProperty("_MainTex")) << "the water scrolls its own copy";
    EXPECT_PRED2(near, boost.rend->getTextureOffset("_MainTex"), glm::vec2(0, 5));

    // Frames still run at time scale 0, here 150 of them, but game time stands still and the
    // offset must stay with it.
    world.setTimeScale(0);
    run(3.0f);
    EXPECT_PRED2(near, curve.rend->getTextureOffset("_MainTex"), glm::vec2(5, 0)) << "paused";
}

TEST_F(SceneryTest, ShaderTimerRunsBackwardsWithAFlippedDirection) {
    GameObject& o = world.createObject("Sign");
    engine::Renderer& renderer = rendererOn(o);
    auto& timer = o.addComponent<game::SetScrollSpeed>();
    timer.speed = 2;
    timer.flipDirection = true;
    // 1.5 seconds at speed 2 make 3, and the flipped direction turns it into -3.
    run(1.5f, 1 / 60.0f);
    EXPECT_NEAR(renderer.material()->getFloat("_EnvTimer"), -3.0f, 1e-4f);
    EXPECT_FALSE(shared->hasProperty("_EnvTimer")) << "its own copy, not the shared one";
}

TEST_F(SceneryTest, KeyShortcutClicksItsButtonOncePerPress) {
    GameObject& o = world.createObject("Shortcut");
    auto& counter = o.addComponent<ClickCounter>();
    auto& button = o.addComponent<engine::Button>();
    engine::Binding hit;
    hit.target = &o;
    hit.component = engine::ClassRegistry::instance().of<ClickCounter>();
    // The method is looked up in the class set on the line before, so the order of these two
    // matters.
    hit.method = hit.component->findMethod("Hit");
    button.onClick.push_back(hit);
    o.addComponent<game::RunButton>().keyPress = engine::KeyCode::R;

    // The key stays down for 50 frames, so a script that looked at the held state and not at the
    // press would click 50 times.
    engine::Input::pressKey(engine::KeyCode::R);
    run(1.0f);
    EXPECT_EQ(counter.clicks, 1) << "held for a second: one click";
    engine::Input::releaseKey(engine::KeyCode::R);
    // Frames have to run with the key up, so that the next press is seen as a new one.
    run(0.1f);
    engine::Input::pressKey(engine::KeyCode::R);
    run(0.1f);
    EXPECT_EQ(counter.clicks, 2);
    // The button is switched off before the third press; the count must then stay at 2.
    button.interactable = false;
    engine::Input::releaseKey(engine::KeyCode::R);
    run(0.1f);
    engine::Input::pressKey(engine::KeyCode::R);
    run(0.1f);
    EXPECT_EQ(counter.clicks, 2) << "exactly as a tap: a button that cannot be tapped does nothing";
}

TEST_F(SceneryTest, RotateTurnsAboutItsOwnAxisFromARandomPhase) {
    // A fixed seed gives the same random phase on each run of the test.
    engine::Random::seed(7);
    GameObject& prop = world.createObject("Windmill");
    // The tilt makes the prop's own y axis differ from the world's; without it a turn about the
    // wrong axis would pass.
    prop.transform().setEulerAngles({0, 0, 30});
    prop.addComponent<game::Rotate>().speed = {0, 90, 0};
    // The random phase is applied by this first frame, so the starting rotation can only be read
    // after it.
    world.frame(0.02f);
    const glm::quat start = prop.transform().localRotation();
    run(1.0f);
    // Multiplying on the right turns about the prop's own axis; on the left it would turn about
    // its parent's.
    const glm::quat expected = start * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(prop.transform().localRotation(), expected)), 1.0f, 1e-6f);
}

TEST_F(SceneryTest, DriftSmokeFollowsTheSwitch) {
    GameObject& car = world.createObject("Car");
    auto& left = world.createObject("SmokeL", &car).addComponent<engine::ParticleSystem>();
    auto& right = world.createObject("SmokeR", &car).addComponent<engine::ParticleSystem>();
    car.addComponent<game::CarSmoke>().smoke = {&left, &right};
    game::CarSmoke::isdrift = true;
    world.frame(0.02f);
    EXPECT_TRUE(left.isPlaying() && right.isPlaying());
    // The switch is static, so ending with it off also keeps it from reaching later tests.
    game::CarSmoke::isdrift = false;
    world.frame(0.02f);
    EXPECT_FALSE(left.isPlaying() || right.isPlaying());
}

TEST_F(SceneryTest, SpawnerPlacesOneActiveCopyAtTheTemplatesPose) {
    GameObject& holder = world.createObject("Templates");
    // The template sits at (1, 2, 3) under a holder at (100, 0, 0). The copy has no parent, so it
    // must take the world position (101, 2, 3); copying the local one would put it 100 units off.
    holder.transform().setPosition({100, 0, 0});
    GameObject& templ = world.createObject("Fountain", &holder);
    templ.transform().setLocalPosition({1, 2, 3});
    templ.setActive(false);
    GameObject& spawner = world.createObject("Spawner");
    // The spawner is inactive while its component is added, so that the template is set before the
    // script starts. Switching it on then spawns the copy at once, without a frame.
    spawner.setActive(false);
    spawner.addComponent<game::environmentScript>().env = &templ;
    spawner.setActive(true);
    GameObject* copy = nullptr;
    int copies = 0;
    world.forEachObject([&](GameObject& o) {
        // The copy bears the template's name, so the template itself is left out by its address.
        if (o.name() == "Fountain" && &o != &templ) copy = &o, ++copies;
        return true;
    });
    // This must stop the test when nothing was spawned, since copy would still be null below.
    ASSERT_EQ(copies, 1);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(101, 2, 3));
}

}  // namespace
