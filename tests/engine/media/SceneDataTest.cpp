// Media components built from scene files by their field names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ColorCorrection.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/media/MediaClasses.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

/// A game-side class holding a reference to an audio source.
struct SoundUser : Component {
    Ref<AudioSource> sound;
    static void describe(ClassInfo<SoundUser>& c) { c.field("sound", &SoundUser::sound); }
};

class SceneDataTest : public ::testing::Test {
protected:
    // Runs before each test, so in one process the second test registers the same names again, and
    // the registry has to accept that.
    void SetUp() override {
        registerMediaClasses();
        ClassRegistry::instance().add<SoundUser>("SoundUser");
    }
    // The library is shared by the whole process. Without the clear, a material such as SceneBody
    // loaded by one test would still be found in the next.
    void TearDown() override { MaterialLibrary::instance().clear(); }
    // Returns null when the scene has faults; the messages are then in the fixture's errors, which
    // starts empty for each test.
    Scene* load(const char* file) {
        return loader.build(world, std::string(KERBSIDE_SOURCE_DIR "/tests/engine/media/fixtures/") + file, file, 0,
                            errors);
    }

    World world;
    SceneLoader loader{KERBSIDE_SOURCE_DIR "/tests/engine/media/fixtures"};
    std::vector<std::string> errors;
};

TEST_F(SceneDataTest, MediaComponentsLoadByTheirFieldNames) {
    Scene* scene = load("Media.json");
    // Stops here because the scene is dereferenced next. The message tests for an empty list
    // first, as front() on an empty vector is undefined.
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors.front());
    // The playing state checked below depends on this: the clip starts when the scene starts, not
    // when it is built.
    world.switchToScene(*scene);

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView(), 50);
    EXPECT_EQ(camera->farClipPlane, 500);
    EXPECT_EQ(camera->gameObject().getComponent<ColorCorrection>()->saturation, 1.2f);

    AudioSource* music = world.find("Music")->getComponent<AudioSource>();
    EXPECT_EQ(music->clip, "city_theme");
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying()) << "plays on awake when the scene starts";
    AudioSource* jingle = world.find("Jingle")->getComponent<AudioSource>();
    EXPECT_FALSE(jingle->isPlaying()) << "the scene's playOnAwake = false holds";
    EXPECT_TRUE(jingle->mute);

    Renderer* car = world.find("Car")->getComponent<Renderer>();
    ASSERT_EQ(car->sharedMaterials().size(), 2u);
    // Compares pointers, so two renderers naming the same material must share one instance; equal
    // copies would fail.
    EXPECT_EQ(car->sharedMaterial(), world.find("Car2")->getComponent<Renderer>()->sharedMaterial());
    EXPECT_EQ(car->sharedMaterial(), MaterialLibrary::instance().find("SceneBody").get());

    ParticleSystem* smoke = world.find("Smoke")->getComponent<ParticleSystem>();
    EXPECT_EQ(smoke->duration(), 2);
    EXPECT_FALSE(smoke->loop);
    EXPECT_NE(world.find("Smoke")->getComponent<Animator>(), nullptr);
}

TEST_F(SceneDataTest, WrongValuesAndWrongComponentReferencesAreLoadErrorsWithTheirPath) {
    // One bad file has to yield all the messages below, so the loader must carry on past the first
    // fault instead of returning at once.
    EXPECT_EQ(load("FaultyMedia.json"), nullptr);
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("volume")));
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("clip")));
    // Both words must be in the same message: the field alone does not tell which entry of the
    // material was wrong.
    EXPECT_THAT(errors, ::testing::Contains(AllOf(HasSubstr("materials"), HasSubstr("shine"))));
    EXPECT_THAT(errors, ::testing::Contains(AllOf(HasSubstr("sound"), HasSubstr("no component of the required type"))));
    // An empty list would pass this loop, but the Contains checks above have already failed in
    // that case.
    for (const std::string& e : errors) EXPECT_THAT(e, HasSubstr("FaultyMedia.json")) << e;
}

}  // namespace
