/*
 * Sets up a headless game runtime with an in-memory store and builds one level in code, so that
 * flow tests can press its buttons and look at its panels. SetUp makes the runtime, the test then
 * writes its saved values, and load() wires the level and runs its first frame. That order matters
 * because the scripts read the store while the level starts. Afterwards run() moves the world on
 * in fixed steps of 0.02 s. The raw pointers kept by the fixture refer to objects inside the
 * runtime and end with it.
 */
#include "tests/support/SmallCar.h"
#include "tests/game/flow/LevelFixture.h"

#include "engine/carphysics/CarCamera.h"
#include "engine/carphysics/CarController.h"
#include "engine/carphysics/CarWheel.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ColorCorrection.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace flow_test {

using namespace engine;

// A derived fixture calls this before it touches store(), since the store is reached through the
// runtime created here.
void LevelFixture::SetUp() {
    app::Options options;
    options.headless = true;
    options.memoryStore = true;
    runtime = std::make_unique<app::GameRuntime>(options);
    world = &runtime->world();
    // Static fields live as long as the process, so without the reset a flag or selected car from
    // one test would still be set in the next.
    ClassRegistry::instance().resetStaticFields();
    store().deleteAll();
}

// Ends the world with the runtime; world, gp, car and the other raw pointers must not be used
// after this.
void LevelFixture::TearDown() { runtime.reset(); }

GameObject& LevelFixture::make(const std::string& name, GameObject* parent, bool active, const std::string& tag) {
    // A root object is placed in the level's scene, while a child passes no scene and belongs
    // where its parent is. scene_ therefore has to be set before the first root is made.
    GameObject& o = world->createObject(name, parent, parent ? nullptr : scene_);
    o.setTag(tag);
    if (!active) o.setActive(false);
    return o;
}

Ref<Text> LevelFixture::makeText(const std::string& name, GameObject& parent) {
    return &make(name, &parent).addComponent<Text>();
}

// A null reference gives a marker text, so a comparison fails with a readable message instead of
// reading through null.
std::string LevelFixture::text(const Ref<Text>& t) { return t ? t->text : "<none>"; }

// Wires the objects before the scene switch, so the scripts find their references filled when the
// first frame runs.
void LevelFixture::load() {
    scene_ = &world->createScene("Levels", 1);

    GameObject& mainCamera = make("MainCamera", nullptr, true, Camera::mainCameraTag);
    mainCamera.addComponent<Camera>();
    mainCamera.addComponent<ColorCorrection>();
    mainCamera.addComponent<CarCamera>();

    startPoint = &make("CarStart", nullptr);
    startPoint->transform().setPosition(glm::vec3(3.0f, 1.0f, -7.0f));
    startPoint->transform().setEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));

    // The course: two checkpoints, a camera volume, a nitro pickup, a fail volume and the goal.
    GameObject& course = make("Course", nullptr);
    // The checkpoints stand at z = 40 and z = 80 with yaw 0 and 90 degrees, so the two poses can
    // be told apart.
    for (int i = 0; i < 2; ++i) {
        GameObject& checkpoint = make("Checkpoint" + std::to_string(i), &course, true, "checkpoint");
        checkpoint.transform().setPosition(glm::vec3(0.0f, 0.6f, 40.0f * static_cast<float>(i + 1)));
        checkpoint.transform().setEulerAngles(glm::vec3(0.0f, 90.0f * static_cast<float>(i), 0.0f));
    }
    make("Action", &course, true, "action");
    make("Nos", &course, true, "nos");
    make("Finish", &course, true, "finish");
    make("Complete", &course, true, "complete");

    GameObject& canvas = make("Canvas", nullptr);
    GameObject& controls = make("Controls", &canvas, false);
    GameObject& fail = make("GameFailStuntPanel", &canvas, false);
    GameObject& complete = make("CompleteDialog", &canvas, false);
    GameObject& sounds = make("Sounds", nullptr);

    gp = &make("GamePlay", nullptr).addComponent<game::GamePlayScript>();
    gp->Controls = &controls;
    gp->Starttext = makeText("Starttext", canvas);
    gp->levelText = makeText("LevelText", canvas);
    gp->PauseDialouge = &make("PauseDialouge", &canvas, false);
    gp->CompleteDialog = &complete;
    gp->FailDialog = &make("FailDialog", &canvas, false);
    gp->CompleteImg = &make("CompleteImg", &canvas, false);
    gp->FailedImg = &make("FailedImg", &canvas, false);
    gp->RewardCash = makeText("RewardCash", complete);
    // Indexed by the level number itself: slot 0 is a filler, and 21 entries make index 20 valid.
    // Level 7 pays 100 * 7 = 700 unless a test overwrites its slot.
    gp->Levelscash.assign(21, 0);
    for (int level = 1; level <= 20; ++level) gp->Levelscash[static_cast<std::size_t>(level)] = 100 * level;
    // One material for each of the two cars, in the same order; with car 1 selected the level is
    // expected to take backLights[1].
    gp->backLights = {MaterialLibrary::instance().get("TailLight0"), MaterialLibrary::instance().get("TailLight1")};
    gp->abs = &make("Abs", &controls).addComponent<Image>();
    gp->esp = &make("Esp", &controls).addComponent<Image>();
    gp->gripText = makeText("GripText", controls);
    gp->carStartpos = &startPoint->transform();
    gp->GameFailStuntPanel = &fail;
    gp->doubleCashbtn = &make("DoubleCash", &complete);
    gp->ReviveButton = &make("Revive", &fail).addComponent<Button>();
    gp->counterText = makeText("Counter", fail);
    gp->TotalCashText = makeText("TotalCash", complete);
    gp->GameSound = &make("GameSound", &sounds).addComponent<AudioSource>();
    gp->GameSound->loop = true;
    gp->completeSound = &make("CompleteSound", &sounds).addComponent<AudioSource>();
    gp->completeSound->playOnAwake = false;
    gp->diamondText = makeText("Diamonds", canvas);
    gp->loadingBar = &make("LoadingBar", &canvas).addComponent<Image>();
    gp->Loading = &make("Loading", &canvas, false);

    GameObject& flash = make("Flash", &canvas, false);
    GameObject& effect = make("PointEffect", nullptr, false);

    // The garage's cars, all inactive: a small car of the package held in the air.
    GameObject& carRoot = make("Cars", nullptr);
    std::vector<GameObject*> cars;
    for (int i = 0; i < 2; ++i) {
        GameObject& c = test_support::makeSmallCar(*world, "Car" + std::to_string(i), carRoot);
        auto& contacts = c.addComponent<game::pointScript>();
        contacts.flashImage = &flash;
        contacts.PointEffect = &effect;
        c.addComponent<game::VehicleNitro>();
        cars.push_back(&c);
    }
    auto& vehicles = make("VehicleManager", nullptr).addComponent<game::VehicleManagerScript>();
    // Keeps the creation order, because the selected car number is an index into this list.
    for (GameObject* c : cars) vehicles.Cars.emplace_back(c);

    make("MediationAdsManager", nullptr).addComponent<game::MediationAdsManager>();
    make("NetworkAdsManager", nullptr).addComponent<game::NetworkAdsManager>();

    world->switchToScene(*scene_);
    world->frame(0.02f);
    // The selection is known only after the frame above, in which the vehicle manager has picked
    // its car. If there is none, the assertion leaves load() before the component lookups.
    car = game::VehicleManagerScript::SelectedCar.get();
    ASSERT_NE(car, nullptr);
    handler = car->getComponent<game::pointScript>();
    nitro = car->getComponent<game::VehicleNitro>();
}

void LevelFixture::run(float seconds) {
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a quotient that falls just
    // under a whole number loses no frame: 1.9 s gives 95 frames. Frames are stepped while the
    // game is paused too.
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) world->frame(0.02f);
}

GameObject& LevelFixture::object(const std::string& path) {
    GameObject* o = world->findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

}  // namespace flow_test
