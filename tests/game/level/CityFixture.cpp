/*
 * Builds an open city level in code for tests, with its routes, mode volumes, panels, three cars
 * and the controller that ties them together. Unlike a fixture on the full game runtime, it
 * registers the classes and creates the physics, tween and ad systems itself, then takes them down
 * in a fixed order. After SetUp a test calls load(), which wires the scene and runs one frame, and
 * then acts through touch(), leave(), driveRoute() and run(). Contacts are sent straight to the
 * selected car, so no driving is needed to reach a trigger.
 */
#include "tests/game/level/CityFixture.h"

#include "tests/support/SmallCar.h"

#include "engine/carphysics/CarPhysicsClasses.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/core/Random.h"
#include "engine/media/Animator.h"
#include "engine/media/MediaClasses.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/UiClasses.h"
#include "game/contacts/ContactsClasses.h"
#include "game/level/LevelClasses.h"
#include "engine/ads/BuildSettings.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/MenuClasses.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/vehicle/VehicleClasses.h"

namespace city_test {

using namespace engine;

// Order matters here: the classes are registered before their static fields are reset, and the
// store is emptied and made current before anything can read it. The ad settings are installed
// before the two ad services are created.
void CityFixture::SetUp() {
    registerUiClasses();
    registerMediaClasses();
    registerPhysicsClasses();
    registerCarPhysicsClasses();
    game::registerVehicleClasses();
    game::registerLevelClasses();
    game::registerContactsClasses();
    game::registerMenuClasses();
    ClassRegistry::instance().resetStaticFields();
    store.deleteAll();
    PrefsStore::makeCurrent(&store);
    // A fixed seed makes random choices repeat from run to run.
    Random::seed(7);
    physics = std::make_unique<PhysicsWorld>(world);
    tweens = std::make_unique<TweenSystem>(world);
    adSettings.applicationId = "test.kerbside";
    adSettings.adNetwork = {"network-app", "interstitial-unit", "video-unit", {"SIMULATOR"}};
    adSettings.adMediation.applicationKey = "0a1b2c3d";
    // Installed by address, so adSettings has to stay alive and unchanged in place until TearDown
    // withdraws it.
    engine::BuildSettings::install(&adSettings);
    network = std::make_unique<AdNetworkService>();
    mediation = std::make_unique<AdMediationService>();
    // The step is built on both services and is then registered with the world, which calls for
    // the reverse order when they are taken down.
    adsStep = std::make_unique<AdServicesStep>(*network, *mediation);
    world.addSystem(*adsStep);
}

void CityFixture::TearDown() {
    // Everything goes before the systems it reaches (the wrappers survive scene switches).
    world.destroyAll();
    // The world lets go of the step before the step is destroyed, and the step goes before the
    // services it was built on. Otherwise one of them would be left holding a reference to a dead
    // object.
    world.removeSystem(*adsStep);
    adsStep.reset();
    mediation.reset();
    network.reset();
    engine::BuildSettings::install(nullptr);
    tweens.reset();
    physics.reset();
    // Withdraws the fixture's store, so that the current store does not point to it after the
    // test.
    PrefsStore::makeCurrent(nullptr);
}

GameObject& CityFixture::make(const std::string& name, GameObject* parent, bool active, const std::string& tag) {
    // Roots are placed in scene_, children follow their parent and pass no scene; load() therefore
    // creates the scene before its first call here.
    GameObject& o = world.createObject(name, parent, parent ? nullptr : scene_);
    o.setTag(tag);
    if (!active) o.setActive(false);
    return o;
}

Ref<Text> CityFixture::makeText(const std::string& name, GameObject& parent) {
    return &make(name, &parent).addComponent<Text>();
}

// Values a test wants in the store belong there before this call, because the frame at its end
// already runs the scripts.
void CityFixture::load() {
    // Drops the pointers of an earlier load, so the index of a car in this list matches its name
    // again.
    cars.clear();
    scene_ = &world.createScene("City", 1);

    // Routes: plain routes hold their checkpoints; a parkour course object holds its gate; a
    // stunt group holds its route first, then a ramp.
    GameObject& routes = make("CheckPointsLevels", nullptr);
    // Routes 0 to 4 are plain, 5 to 7 parkour and 8 to 12 stunt. The child order under this parent
    // is the route number that route() looks up.
    for (int i = 0; i < 13; ++i) {
        const bool parkour = i >= 5 && i <= 7;
        const bool stunt = i >= 8;
        GameObject& child = make((stunt ? "StuntGroup" : "Route") + std::to_string(i), &routes, false);
        // Position and yaw both depend on the index, so a wrong route shows up in a pose check:
        // route 3 is at (120, 0, 100) with a yaw of 30 degrees.
        child.transform().setPosition(glm::vec3(40.0f * static_cast<float>(i), 0.0f, 100.0f));
        child.transform().setEulerAngles(glm::vec3(0.0f, 10.0f * static_cast<float>(i), 0.0f));
        GameObject* holder = &child;
        if (stunt) {
            // Made before the ramp so that it is child 0 of the group. It is set at z = 300, while
            // the group itself is at z = 100.
            holder = &make("StuntRoute" + std::to_string(i), &child, false);
            holder->transform().setPosition(glm::vec3(40.0f * static_cast<float>(i), 0.0f, 300.0f));
            make("Ramp", &child);
        }
        // Checkpoints follow one another 20 units apart, starting 20 beyond the holder: the first
        // of a plain route is at z = 120, the second at z = 140.
        for (int k = 0; k < routeCheckpoints[static_cast<std::size_t>(i)]; ++k) {
            const glm::vec3 at = holder->transform().position() + glm::vec3(0.0f, 0.0f, 20.0f * static_cast<float>(k + 1));
            if (parkour) {
                // The course is inactive and its gate active, so switching on the course is enough
                // to open the gate. On the other routes the checkpoint itself is switched.
                GameObject& course = make("Course" + std::to_string(k), holder, false);
                course.transform().setPosition(at);
                make("Gate", &course, true, "checkpoint").transform().setPosition(at);
            } else {
                make("Checkpoint" + std::to_string(k), holder, false, "checkpoint").transform().setPosition(at);
            }
        }
    }

    GameObject& volumes = make("All_Check_Point", nullptr);
    // The tag is part of the name, which is how volume() finds the object again.
    for (const char* tag : {"stuntmode", "parkour", "timemode", "CheckPoints", "driftCheckpoint"})
        make(std::string("Volume_") + tag, &volumes, true, tag);

    // This pose and the car position below differ in both place and yaw, 90 against 180 degrees,
    // so a test can tell which one a car was moved to.
    GameObject& stuntPosition = make("StuntPosition", nullptr);
    stuntPosition.transform().setPosition(glm::vec3(-50.0f, 1.0f, -20.0f));
    stuntPosition.transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    GameObject& carPosition = make("CarPosition", nullptr);
    carPosition.transform().setPosition(glm::vec3(5.0f, 0.5f, -5.0f));
    carPosition.transform().setEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    GameObject& stunts = make("Stunts", nullptr, false);
    GameObject& envCash = make("EnvCash", nullptr);

    // Heads-up display and panels.
    GameObject& canvas = make("Canvas", nullptr);
    GameObject& stuntPanel = make("StuntPanel", &canvas, false);
    stuntPanel.addComponent<Animator>();
    GameObject& parkourPanel = make("ParkourPanel", &canvas, false);
    GameObject& timePanel = make("TimeTrialPanel", &canvas, false);
    GameObject& checkpointPanel = make("CheckpointPanel", &canvas, false);
    GameObject& driftPanel = make("DriftPanel", &canvas, false);
    GameObject& completePanel = make("GameCompletePanel", &canvas, false);
    GameObject& taskUi = make("CheckpoinMode_UI", &canvas, false);
    // Kept in a member because the handlers of the three cars are given this same text further
    // down.
    checkpointCount = makeText("CheckPointCount", taskUi).get();
    GameObject& bonusCash = make("BonusCash", &canvas, false);
    GameObject& bonusDiamonds = make("BonusDiamonds", &canvas, false);
    GameObject& flash = make("Flash", &canvas, false);
    GameObject& sounds = make("Sounds", nullptr);

    GameObject& level = make("GameController", nullptr);
    gc = &level.addComponent<game::GameController>();
    gc->GameCompletePanel = &completePanel;
    gc->RewardCashText = makeText("RewardCash", completePanel);
    gc->TotalCashText = makeText("TotalCash", completePanel);
    gc->TimeTrialPanel = &timePanel;
    gc->Timemode_UI = &make("Timemode_UI", &canvas, false);
    gc->_timetocompleteText = makeText("TimeToComplete", timePanel);
    gc->TimeArray = {60.0f, 70.0f, 80.0f, 90.0f, 100.0f};
    gc->checkpointPanel = &checkpointPanel;
    gc->CheckpoinMode_UI = &taskUi;
    gc->_checkpointCashText = makeText("CheckpointCash", checkpointPanel);
    gc->_TotalCheckpoints = makeText("TotalCheckpoints", checkpointPanel);
    // The same array set the number of checkpoint objects above, so the count the controller asks
    // for agrees with what stands in the scene.
    gc->CheckpointArray = routeCheckpoints;
    gc->CashArray = routeCash;
    gc->driftPanel = &driftPanel;
    gc->driftmode_UI = &make("driftmode_UI", &canvas, false);
    // The target at index 1 is only 2.5, far below the other four, which makes it the one a short
    // drift can meet.
    gc->TotalDriftDistance = {500.0f, 2.5f, 600.0f, 650.0f, 700.0f};
    gc->DriftCashArray = {1000, 1100, 1200, 1300, 1400};
    gc->TotalDriftText = makeText("TotalDrift", *gc->driftmode_UI);
    gc->totalDriftTextpanel = makeText("TotalDriftPanel", driftPanel);
    gc->DriftRewardText = makeText("DriftReward", driftPanel);
    gc->ParkourPanel = &parkourPanel;
    gc->_parkourRewardCashText = makeText("ParkourReward", parkourPanel);
    gc->stuntPanel = &stuntPanel;
    gc->_StuntPointCashText = makeText("StuntReward", stuntPanel);
    GameObject& fail = make("GameFailStuntPanel", &canvas, false);
    gc->GameFailStuntPanel = &fail;
    gc->ReviveButton = &make("Revive", &fail).addComponent<Button>();
    gc->counterText = makeText("Counter", fail);
    gc->FailPanel = &make("FailPanel", &canvas, false);
    gc->FailPanelTimeMode = &make("FailPanelTimeMode", &canvas, false);
    gc->TimeText = makeText("Time", *gc->Timemode_UI);
    gc->driftDistanceText = makeText("DriftDistance", *gc->driftmode_UI);
    gc->driftAddText = makeText("DriftAdd", *gc->driftmode_UI);
    gc->envCash = &envCash;
    gc->Stunts = &stunts;
    gc->StuntPosition = &stuntPosition;
    gc->carPosition = &carPosition.transform();
    gc->totalCashText = makeText("TotalCashCity", canvas);
    gc->totalDiamondsText = makeText("TotalDiamondsCity", canvas);
    gc->skipBtn = &make("SkipButton", &canvas, false);
    gc->GameSound = &make("GameSound", &sounds).addComponent<AudioSource>();
    gc->DriftSound = &make("DriftSound", &sounds).addComponent<AudioSource>();
    gc->completeSound = &make("CompleteSound", &sounds).addComponent<AudioSource>();
    gc->bonusCash = &bonusCash;
    gc->bonusDiamonds = &bonusDiamonds;
    gc->bonusdiamondsText = makeText("BonusDiamondsAmount", bonusDiamonds);

    GameObject& pointEffect = make("PointEffect", nullptr, false);
    GameObject& blast = make("Blast", nullptr, false);
    AudioSource& pointSound = make("PointSound", &sounds).addComponent<AudioSource>();

    // The garage's cars, all inactive; each a small car of the package with the handler.
    GameObject& carRoot = make("Cars", nullptr);
    for (int i = 0; i < 3; ++i) {
        // The cars get their own handler but share the flash, the effects and the sound, so a
        // contact looks the same whichever car is selected.
        GameObject& c = test_support::makeSmallCar(world, "Car" + std::to_string(i), carRoot);
        auto& handler = c.addComponent<game::DriftScript>();
        handler.CheckPointCountText = checkpointCount;
        handler.flashImage = &flash;
        handler.PointEffect = &pointEffect;
        handler.blastEffect = &blast;
        handler.PointSound = &pointSound;
        cars.push_back(&c);
    }
    GameObject& manager = make("VehicleManager", nullptr);
    vehicles = &manager.addComponent<game::VehicleManagerScript>();
    // Same order as cars, so a selected car number means the same entry in both lists.
    for (GameObject* c : cars) vehicles->Cars.emplace_back(c);

    camera = &make("CarCamera", nullptr).addComponent<CarCamera>();

    make("MediationAdsManager", nullptr).addComponent<game::MediationAdsManager>();
    make("NetworkAdsManager", nullptr).addComponent<game::NetworkAdsManager>();

    // The switch and the first frame come after the wiring, as the controller and the manager need
    // their references when they start. The selected car can be read only after that.
    world.switchToScene(*scene_);
    world.frame(0.02f);
    car = game::VehicleManagerScript::SelectedCar.get();
    ASSERT_NE(car, nullptr);
    drift = car->getComponent<game::DriftScript>();
}

void CityFixture::run(float seconds) {
    // Rounds to the nearest frame, because a float quotient may land just below a whole number:
    // 0.5 s gives 25 frames.
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) world.frame(0.02f);
}

// Stands in for the physics step by delivering the enter message to the selected car; the car does
// not move to the volume.
void CityFixture::touch(GameObject& v) { car->sendTriggerEnter(v); }
void CityFixture::leave(GameObject& v) { car->sendTriggerExit(v); }

// Completes the selected route by touching its open checkpoint until the count is reached.
// SelectedPoint must be the object that directly holds the checkpoints or courses, which for a
// stunt is the route inside the group.
void CityFixture::driveRoute() {
    GameObject* routeObject = game::GameController::SelectedPoint.get();
    ASSERT_NE(routeObject, nullptr);
    const int required = game::GameController::Total_checkPoints;
    // A touch that does not raise currentPoint would repeat without end; the guard stops the loop
    // after 50 rounds.
    for (int guard = 0; guard < 50 && game::GameController::currentPoint < required; ++guard) {
        // The open checkpoint: the first active one in route order (a parkour gate sits in its
        // course object).
        GameObject* open = nullptr;
        // Searched afresh in each round, since a touch is expected to close one checkpoint and
        // open the next.
        for (Transform* child : routeObject->transform().children()) {
            GameObject& c = child->gameObject();
            if (!c.activeSelf()) continue;
            // An active child without the checkpoint tag is taken for a parkour course, whose
            // first child is the gate.
            open = c.compareTag("checkpoint") ? &c : &child->child(0)->gameObject();
            break;
        }
        ASSERT_NE(open, nullptr) << "no open checkpoint after " << game::GameController::currentPoint;
        touch(*open);
    }
}

// Valid for 0 to 12. For 8 to 12 this gives the stunt group; the route with the checkpoints is its
// child 0.
GameObject& CityFixture::route(int index) {
    return world.findByPath("CheckPointsLevels")->transform().child(index)->gameObject();
}

// The tag must be one of the five that load() makes volumes for.
GameObject& CityFixture::volume(const std::string& tag) { return object("All_Check_Point/Volume_" + tag); }

GameObject& CityFixture::object(const std::string& path) {
    GameObject* o = world.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

}  // namespace city_test
