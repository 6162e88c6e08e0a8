// The city as the game expects it: it loads without a fault, the garage's cars are all there
// with only the chosen one running, every route has the checkpoints its table entry counts,
// and every reference and control of the level driver is bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/support/CityFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/core/RefContext.h"
#include "engine/ui/Button.h"
#include "game/level/DriftScript.h"
#include "game/level/GameController.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace city_test {
namespace {

using engine::GameObject;
using game::GameController;

// Serves reading only: an object can be turned into its path, but looking one up by path always
// fails with an error text. The field getters take such a context to describe the references they
// read.
struct PathsOnly final : engine::RefContext {
    GameObject* resolve(std::string_view, std::string& error) const override {
        error = "read only";
        return nullptr;
    }
    std::string pathOf(const GameObject& object) const override { return engine::World::pathOf(object); }
};

// Direct children only, in transform order, which the tests rely on when they index the result.
// The pointers do not own anything and last only as long as the objects in the world.
std::vector<GameObject*> childrenOf(const GameObject& o) {
    std::vector<GameObject*> out;
    for (int i = 0; i < o.transform().childCount(); ++i) out.push_back(&o.transform().child(i)->gameObject());
    return out;
}

// Creates its own game instead of using the fixture, because the sink has to listen before the
// city starts to load.
TEST(CitySceneLoad, LoadsAndRunsWithoutAFaultOrAWarning) {
    std::vector<std::string> problems;
    // The sink writes into a local vector by reference, so it must be removed before this test
    // returns.
    const int sink = engine::Log::addSink([&problems](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
    {
        // The inner block destroys the game while the sink is still attached, so messages from the
        // shutdown count as well.
        CityGame game;
        EXPECT_TRUE(game.loaded()) << ::testing::PrintToString(game.loadErrors());
        game.run(2.0);
    }
    engine::Log::removeSink(sink);
    EXPECT_THAT(problems, ::testing::IsEmpty());
}

using CitySceneData = CityTest;

// With nothing stored the choice falls on car 0, so exactly that one may be active and it must
// also be the car the game hands out.
TEST_F(CitySceneData, HoldsTheGaragesCarsWithOnlyTheChosenOneRunning) {
    const auto* manager = game->at("VehicleManager").getComponent<game::VehicleManagerScript>();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->Cars.size(), 14u);
    // A set drops duplicates, so its size matches the list at the end only if no name occurs
    // twice.
    std::set<std::string> names;
    for (std::size_t i = 0; i < manager->Cars.size(); ++i) {
        GameObject* car = manager->Cars[i].get();
        ASSERT_NE(car, nullptr) << "car " << i;
        names.insert(car->name());
        EXPECT_EQ(car->activeSelf(), i == 0) << car->name() << ": no car is stored, so car 0 drives alone";
        EXPECT_NE(car->getComponent<game::DriftScript>(), nullptr) << car->name() << " has no contact handler";
    }
    EXPECT_EQ(names.size(), manager->Cars.size()) << "every car is a car of its own";
    EXPECT_EQ(&game->car(), manager->Cars[0].get());
}

// One index runs through the tables and the children of CheckPointsLevels alike: 0 to 4 are plain
// routes, 5 to 7 parkours and 8 to 12 stunt groups. Adding, removing or moving a route therefore
// means changing the scene and the tables together.
TEST_F(CitySceneData, EveryRouteHasAsManyCheckpointsAsItsTableEntrySays) {
    GameController& gc = game->controller();
    // Fatal, because the loop below indexes both tables up to 12.
    ASSERT_EQ(gc.CheckpointArray.size(), 13u);
    ASSERT_EQ(gc.CashArray.size(), 13u);
    EXPECT_EQ(gc.TimeArray.size(), 5u);
    EXPECT_EQ(gc.TotalDriftDistance.size(), 5u);
    EXPECT_EQ(gc.DriftCashArray.size(), 5u);
    const auto routes = childrenOf(game->at("CheckPointsLevels"));
    ASSERT_EQ(routes.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        GameObject* group = routes[static_cast<std::size_t>(i)];
        EXPECT_FALSE(group->activeSelf()) << group->name() << " is hidden until its task starts";
        // A stunt group also holds things that are not checkpoints, such as its finish line and
        // ribbon. Its checkpoints sit under its first child, so counting the group's own children
        // would give the wrong number.
        GameObject* route = i >= 8 ? childrenOf(*group).at(0) : group;
        const auto checkpoints = childrenOf(*route);
        EXPECT_EQ(static_cast<int>(checkpoints.size()), gc.CheckpointArray[static_cast<std::size_t>(i)]) << route->name();
        EXPECT_GT(gc.CashArray[static_cast<std::size_t>(i)], 0) << route->name();
        for (GameObject* cp : checkpoints) {
            EXPECT_FALSE(cp->activeSelf()) << engine::World::pathOf(*cp);
            // A parkour checkpoint is the trigger child of its gate; the gate is what goes.
            const GameObject& tagged = i >= 5 && i <= 7 ? *childrenOf(*cp).at(0) : *cp;
            EXPECT_EQ(tagged.tag(), "checkpoint") << engine::World::pathOf(tagged);
        }
    }
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_GT(gc.TimeArray[i], 0.0f);
        EXPECT_GT(gc.TotalDriftDistance[i], 0.0f);
        EXPECT_GT(gc.DriftCashArray[i], 0);
    }
}

TEST_F(CitySceneData, OffersEveryTaskFromAModeVolume) {
    // A multiset keeps duplicates, so a second volume with the same tag fails the match just as a
    // missing one does.
    std::multiset<std::string> tags;
    for (GameObject* v : childrenOf(game->at("All_Check_Point"))) tags.insert(v->tag());
    EXPECT_THAT(tags, ::testing::UnorderedElementsAre("stuntmode", "parkour", "timemode", "CheckPoints", "driftCheckpoint"));
    for (std::string_view group : {"EnvCash", "Diamonds"}) {
        const auto pickups = childrenOf(game->at(group));
        EXPECT_FALSE(pickups.empty()) << group;
        for (GameObject* p : pickups) EXPECT_EQ(p->tag(), group == "EnvCash" ? "cash" : "diamond");
    }
    EXPECT_EQ(game->at("Water").tag(), "water");
    EXPECT_FALSE(childrenOf(game->at("CameraVolumes")).empty());
}

// Goes through the field list of the reflected class, so a field registered later is checked
// without a change here. A field that reads as null counts as unset; the names are collected so
// that one failure lists them all.
TEST_F(CitySceneData, BindsEveryReferenceOfTheLevelDriver) {
    const engine::ClassDesc* desc = engine::ClassRegistry::instance().find("GameController");
    ASSERT_NE(desc, nullptr);
    const PathsOnly paths;
    std::vector<std::string> unset;
    for (const engine::FieldDesc& f : desc->fields)
        if (f.get(game->controller(), paths).is_null()) unset.push_back(f.name);
    EXPECT_THAT(unset, ::testing::IsEmpty());
}

// Compares the calls of each button in order. A redraw takes two of them, first the change of
// target and then the show call that offers the panel again.
TEST_F(CitySceneData, EveryOfferPanelCanBeAcceptedRedrawnAndClosed) {
    struct Panel {
        const char* path;
        const char* accept;
        std::vector<std::string> redraw;
        const char* close;
    };
    const std::vector<Panel> panels = {
        {"Canvas/stuntPanel", "StartStuntMode", {"ChangeStuntTarget", "ShowStuntMode"}, "HideStuntMode"},
        {"Canvas/ParkourPanel", "StartParkourMode", {"ChangeParkourTarget", "ShowParkourMode"}, "HideParkourMode"},
        {"Canvas/TimeTrialPanel", "StartTimeTrialMode", {"changeTarget", "ShowTimeTrialMode"}, "HideTimeTrialMode"},
        {"Canvas/checkpointPanel", "StartCheckPointMode", {"changeTarget", "ShowCheckPointsMode"}, "HideCheckPointsMode"},
        {"Canvas/driftPanel", "StartDriftingMode", {"changeTarget", "ShowDriftMode"}, "HideDriftMode"},
    };
    // Returns the method names bound to a button in click order and checks on the way that each
    // one goes to the level driver. The path must name an object that has a Button.
    auto methods = [&](const std::string& path) {
        std::vector<std::string> out;
        for (const engine::Binding& b : game->at(path).getComponent<engine::Button>()->onClick) {
            EXPECT_EQ(b.target.get(), &game->at("GameController")) << path;
            out.push_back(b.method->name);
        }
        return out;
    };
    for (const Panel& p : panels) {
        EXPECT_FALSE(game->at(p.path).activeSelf()) << p.path;
        EXPECT_THAT(methods(std::string(p.path) + "/Accept"), ::testing::ElementsAre(p.accept));
        EXPECT_EQ(methods(std::string(p.path) + "/Redraw"), p.redraw);
        EXPECT_THAT(methods(std::string(p.path) + "/Close"), ::testing::ElementsAre(p.close));
    }
}

TEST_F(CitySceneData, EveryHelpAndEveryEndOfTaskControlIsBound) {
    // Each control and the level driver's operations it calls, in order.
    const std::vector<std::pair<std::string, std::vector<std::string>>> controls = {
        {"Canvas/HUD/Flip", {"ResetCar"}},
        {"Canvas/HUD/Modes", {"LeaveCurrentLevel"}},
        {"Canvas/Timemode_UI/AddTime", {"Increase5Seconds"}},
        {"Canvas/driftmode_UI/Drift2x", {"drift2x"}},
        {"Canvas/SkipButton", {"SkipCheckpoint"}},
        {"Canvas/GameCompletePanel/Continue", {"StuntModeComplete"}},
        {"Canvas/GameCompletePanel/DoubleCash", {"DoubleCash"}},
        {"Canvas/GameFailStuntPanel/Revive", {"ResetCarLastPoint"}},
        {"Canvas/GameFailStuntPanel/Leave", {"PlayAgainLevelsMode", "StuntModeComplete"}},
        {"Canvas/FailPanelTimeMode/Retry", {"PlayTimeModeAgain"}},
        {"Canvas/FailPanelTimeMode/Leave", {"LeaveCurrentLevel"}},
        {"Canvas/FailPanel/Retry", {"PlayAgainDriftMode"}},
        {"Canvas/FailPanel/Leave", {"StuntModeComplete"}},
    };
    // The order of calls is part of the comparison: leaving a failed stunt, for example, has to
    // call PlayAgainLevelsMode before StuntModeComplete.
    for (const auto& [path, expected] : controls) {
        std::vector<std::string> calls;
        for (const engine::Binding& b : game->at(path).getComponent<engine::Button>()->onClick) {
            if (!b.component) continue;  // showing and hiding panels
            EXPECT_EQ(b.target.get(), &game->at("GameController")) << path;
            calls.push_back(b.method->name);
        }
        EXPECT_EQ(calls, expected) << path;
    }
    // The two references differ in kind: this one holds the Button component, while skipBtn holds
    // the whole object so that it can be hidden.
    EXPECT_EQ(game->controller().ReviveButton.get(), game->at("Canvas/GameFailStuntPanel/Revive").getComponent<engine::Button>());
    EXPECT_EQ(game->controller().skipBtn.get(), &game->at("Canvas/SkipButton"));
}

TEST_F(CitySceneData, PlacesEveryTagTheCarsContactHandlerActsOn) {
    // Collects each tag once, so the test shows that a tag is present somewhere in the city, not
    // how often.
    std::set<std::string> tags;
    game->world().forEachObject([&tags](GameObject& o) {
        tags.insert(o.tag());
        return true;
    });
    for (const char* tag : {"water", "finish", "diamond", "cash", "stuntmode", "parkour", "timemode", "CheckPoints",
                            "driftCheckpoint", "completeCheckpoints", "checkpoint", "action", "complete", "bomb"})
        EXPECT_TRUE(tags.contains(tag)) << tag;
}

// Passes the route first, then drives through the finish line and the ribbon, which must still be
// there once the task has been completed.
TEST_F(CitySceneData, AStuntsRunOutHasAFinishLineAndARibbonThatBreaks) {
    ASSERT_TRUE(game->startTask("StuntMode", "Canvas/stuntPanel"));
    ASSERT_TRUE(game->passRouteByTeleport());
    // Starts after the route is done, so only what the finish line logs is counted. Exactly 1 also
    // means that the contact is handled once while the car stands in it.
    engine::LogCapture log;
    game->placeCarAt(game->at("CheckPointsLevels/StuntGroup8/FinishLine"));
    EXPECT_EQ(log.count("Complete...."), 1);

    GameObject& ribbon = game->at("CheckPointsLevels/StuntGroup8/FinishRibbon");
    // Checks the whole parent chain: the route is hidden on completion, but the group around it
    // must stay active for the ribbon to be seen.
    ASSERT_TRUE(ribbon.activeInHierarchy());
    game->placeCarAt(ribbon);
    EXPECT_FALSE(ribbon.activeSelf()) << "driven through, the ribbon is gone";
    EXPECT_FALSE(GameController::SelectedPoint->activeSelf()) << "nothing else happens";
}

// Checks the two static instances before and after the city is loaded again. The first pair has to
// survive, and the copies that come with the new scene have to go.
TEST_F(CitySceneData, HoldsOneOfEachAdWrapperForTheWholeRun) {
    ASSERT_NE(game::MediationAdsManager::instance.get(), nullptr);
    ASSERT_NE(game::NetworkAdsManager::instance.get(), nullptr);
    EXPECT_EQ(&game::MediationAdsManager::instance->gameObject(), &game::NetworkAdsManager::instance->gameObject());
    EXPECT_EQ(game->world().findObjectsOfType<game::MediationAdsManager>().size(), 1u);
    EXPECT_EQ(game->controller().NetworkAds.get(), game::NetworkAdsManager::instance.get());

    // Coming back to the city: its copies of the wrappers remove themselves.
    const auto* mediation = game::MediationAdsManager::instance.get();
    ASSERT_TRUE(game->runtime().scenes().loadNow("City"));
    // Gives the copies some frames to remove themselves before they are counted.
    game->run(0.1);
    // Compares with the address taken before the load, as a count of one alone would not tell the
    // survivor from a copy.
    EXPECT_EQ(game::MediationAdsManager::instance.get(), mediation);
    EXPECT_EQ(game->world().findObjectsOfType<game::MediationAdsManager>().size(), 1u);
    EXPECT_EQ(game->world().findObjectsOfType<game::NetworkAdsManager>().size(), 1u);
    // The controller is fetched again after the load. Its reference must lead to the surviving
    // wrapper and not to the copy that removed itself.
    EXPECT_EQ(game->controller().NetworkAds.get(), game::NetworkAdsManager::instance.get());
    EXPECT_NE(game::VehicleManagerScript::SelectedCar.get(), nullptr);
}

// The first checks follow the notice without a frame in between, so it has to arrive during the
// call itself. The run in the middle then shows that the state lasts until the notice is taken
// back.
TEST_F(CitySceneData, TheApplicationsPauseNoticeReachesTheMediationService) {
    app::PlatformServices& services = game->runtime().services();
    game->world().setApplicationPaused(true);
    EXPECT_TRUE(services.mediation().state().paused);
    EXPECT_FALSE(services.network().state().paused) << "only the mediation wrapper passes the pause on";
    game->run(0.1);
    EXPECT_TRUE(services.mediation().state().paused) << "a scene's frames do not undo it";
    game->world().setApplicationPaused(false);
    EXPECT_FALSE(services.mediation().state().paused);
}

}  // namespace
}  // namespace city_test
