// What the Levels scene holds for the level flow: twenty courses in level order, each with its
// checkpoints, one goal and fail volumes; the reward and tail-light tables; the held HUD
// controls and the complete panel's next button bound to the numbered levels' flow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "LevelsFixture.h"
#include "engine/core/Transform.h"
#include "engine/media/CarModel.h"
#include "engine/media/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/contacts/VehicleNitro.h"
#include "game/flow/GamePlayScript.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace levels_test {
namespace {

using engine::GameObject;
using game::GamePlayScript;
using ::testing::ElementsAre;

// Checks the Levels scene as data and as wiring. Each test gets its own game from the fixture,
// looks objects up by path or through GamePlayScript::inst, and compares what the scene holds with
// what the level flow indexes. Most tests first let the game run for a while, so that the scripts
// have acted before anything is read; the build list test reads only the JSON file on disk.
class LevelsScene : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test looks up objects in a
    // scene that did not load; the load errors are printed instead.
    void SetUp() override { ASSERT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors()); }
    LevelsGame game{3, 3};
};

TEST_F(LevelsScene, TheBuildListPlacesLevelsAfterTheCity) {
    std::ifstream in(KERBSIDE_SOURCE_DIR "/scenes/build.json");
    const auto scenes = nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
    const auto city = std::find(scenes.begin(), scenes.end(), "City");
    ASSERT_NE(city, scenes.end());
    // City must have a successor before city[1] is read. The check above comes first because
    // stepping past the end iterator is undefined.
    ASSERT_NE(city + 1, scenes.end());
    EXPECT_EQ(city[1], "Levels");
}

TEST_F(LevelsScene, TwentyCoursesInLevelOrderEachWithCheckpointsAGoalAndFailVolumes) {
    game.run(0.1);
    const engine::Transform& levels = game.at("Levels").transform();
    ASSERT_EQ(levels.childCount(), 20);
    for (int i = 0; i < levels.childCount(); ++i) {
        const GameObject& level = levels.child(i)->gameObject();
        SCOPED_TRACE(level.name());
        EXPECT_EQ(level.name(), "Level" + std::to_string(i + 1));
        EXPECT_EQ(level.activeSelf(), i == 2) << "only the level stored under C_Level is shown";
        int checkpoints = 0, goals = 0, fails = 0;
        for (const engine::Transform* part : level.transform().children()) {
            // A match adds one, so each part is counted under the tags it carries.
            checkpoints += part->gameObject().compareTag("checkpoint");
            goals += part->gameObject().compareTag("complete");
            fails += part->gameObject().compareTag("finish");
        }
        EXPECT_GE(checkpoints, 2);
        EXPECT_LE(checkpoints, 6);
        EXPECT_EQ(goals, 1);
        EXPECT_GE(fails, 1);
    }
}

TEST_F(LevelsScene, RewardsRiseWithTheLevelAndEveryGarageCarHasATailLight) {
    game.run(0.1);
    const GamePlayScript& flow = *GamePlayScript::inst;
    // Twenty-one entries for twenty levels: the table is indexed by level number, and the loop
    // starts at 2 so that entry 0 is never compared. The size must hold before Levelscash[20] is
    // read.
    ASSERT_EQ(flow.Levelscash.size(), 21u);
    for (std::size_t level = 2; level <= 20; ++level) EXPECT_GT(flow.Levelscash[level], flow.Levelscash[level - 1]);
    const auto& cars = game.at("VehicleManager").getComponent<game::VehicleManagerScript>()->Cars;
    EXPECT_EQ(cars.size(), 14u);
    // The two lists are parallel, with entry n of backLights belonging to Cars[n]. A car added to
    // one list only stops the test here, before the loop indexes past the shorter one.
    ASSERT_EQ(flow.backLights.size(), cars.size());
    for (std::size_t n = 0; n < cars.size(); ++n) {
        const auto* model = cars[n]->getComponent<engine::CarModel>();
        ASSERT_NE(model, nullptr) << "car " << n << " is drawn from the catalogue";
        EXPECT_EQ(model->tailLightMaterial, flow.backLights[n]) << "the brake lights show on car " << n;
    }
}

TEST_F(LevelsScene, TheHeldControlsAndTheNextButtonReachTheLevelFlow) {
    game.run(3.1);  // the countdown shows the controls
    auto& nitro = *game.at("Canvas/Controls/Nitro").getComponent<engine::EventTrigger>();
    ASSERT_TRUE(nitro.press());
    EXPECT_TRUE(game::VehicleNitro::IsNitro);
    nitro.release();
    EXPECT_FALSE(game::VehicleNitro::IsNitro);

    auto& brake = *game.at("Canvas/Controls/Brake").getComponent<engine::EventTrigger>();
    // Taken before the press, so the same material is seen going to full red and then back to
    // 100/255, about 0.39.
    const auto& light = GamePlayScript::inst->backLightMat;
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(brake.press());
    EXPECT_EQ(light->color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    brake.release();
    EXPECT_EQ(light->color(), (engine::Color{100.0f / 255.0f, 0.0f, 0.0f, 1.0f}));

    const auto& next = game.at("Canvas/CompleteDialog/Next").getComponent<engine::Button>()->onClick;
    // The order of the two handlers is part of the rule, not just their presence.
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].describe(), "StarsData.SetStars") << "the finish is rated first";
    EXPECT_EQ(next[1].describe(), "GamePlayScript.NextClicked");
}

}  // namespace
}  // namespace levels_test
