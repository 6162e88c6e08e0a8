/*
 * Runs a numbered level from the start countdown to its end panels, with pause, rewards,
 * navigation, driving aids and car resets. Both endings are chains of delayed calls: a banner, a
 * second wait, then the panel. The completion panel counts the level's cash up and leaves the
 * banking to updateTotalValues. Rewarded videos only set the static flags doublecashstatus and
 * resetcar; GiveDoubleCash and Respawncar do the granting, reached through inst by the reward
 * routing. The level number, balances and one-time bonus marks are kept in PrefsStore, from which
 * the next level start reads them again.
 */
#include "game/flow/GamePlayScript.h"

#include <string>

#include "engine/carphysics/CarController.h"
#include "engine/application/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ColorCorrection.h"
#include "engine/media/Material.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/contacts/VehicleNitro.h"
#include "game/level/NumberText.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

void GamePlayScript::describe(engine::ClassInfo<GamePlayScript>& c) {
    using G = GamePlayScript;
    c.staticField("lastCheckpointPosition", &G::lastCheckpointPosition);
    c.staticField("resetcar", &G::resetcar);
    c.staticField("doublecashstatus", &G::doublecashstatus);
    c.staticField("inst", &G::inst);

    c.field("Controls", &G::Controls);
    c.field("Starttext", &G::Starttext);
    c.field("levelText", &G::levelText);
    c.field("PauseDialouge", &G::PauseDialouge);
    c.field("CompleteDialog", &G::CompleteDialog);
    c.field("FailDialog", &G::FailDialog);
    c.field("CompleteImg", &G::CompleteImg);
    c.field("FailedImg", &G::FailedImg);
    c.field("RewardCash", &G::RewardCash);
    c.field("Levelscash", &G::Levelscash);
    c.field("backLights", &G::backLights);
    c.field("backLightMat", &G::backLightMat);
    c.field("abs", &G::abs);
    c.field("esp", &G::esp);
    c.field("gripText", &G::gripText);
    c.field("state", &G::state);
    c.field("carStartpos", &G::carStartpos);
    c.field("GameFailStuntPanel", &G::GameFailStuntPanel);
    c.field("doubleCashbtn", &G::doubleCashbtn);
    c.field("ReviveButton", &G::ReviveButton);
    c.field("counterText", &G::counterText);
    c.field("TotalCashText", &G::TotalCashText);
    c.field("GameSound", &G::GameSound);
    c.field("completeSound", &G::completeSound);
    c.field("diamondText", &G::diamondText);
    describeLoader(c);
    c.field("Loading", &G::Loading);

    // The strings given to invoke and Tween::countUp further down are names from this list, so a
    // renamed method has to be changed in both places.
    c.method("pausebuttonclicked", &G::pausebuttonclicked);
    c.method("Resume", &G::Resume);
    c.method("SettingssssClicked", &G::SettingssssClicked);
    c.method("FailetoStunt", &G::FailetoStunt);
    c.method("ShowGameOver", &G::ShowGameOver);
    c.method("ShowGameComplete", &G::ShowGameComplete);
    c.method("DoubleCash", &G::DoubleCash);
    c.method("GiveDoubleCash", &G::GiveDoubleCash);
    c.method("NextClicked", &G::NextClicked);
    c.method("RestartGame", &G::RestartGame);
    c.method("HomeClicked", &G::HomeClicked);
    c.method("ShowAdGameOver", &G::ShowAdGameOver);
    c.method("GameOverFun", &G::GameOverFun);
    c.method("ShowAdGameComplete", &G::ShowAdGameComplete);
    c.method("GameCompleteFun", &G::GameCompleteFun);
    c.method("UpdateTotalCash", &G::UpdateTotalCash);
    c.method("chengeText1", &G::chengeText1);
    c.method("updateTotalValues", &G::updateTotalValues);
    c.method("UpdateTotalCashText", &G::UpdateTotalCashText);
    c.method("ShowAds", &G::ShowAds);
    c.method("Grip", &G::Grip);
    c.method("ABS", &G::ABS);
    c.method("ESP", &G::ESP);
    c.method("RepairCar", &G::RepairCar);
    c.method("LightsStatus", &G::LightsStatus);
    c.method("ResetCar", &G::ResetCar);
    c.method("ResetCarLastPoint", &G::ResetCarLastPoint);
    c.method("Respawncar", &G::Respawncar);
    c.method("NoseClicked", &G::NoseClicked);
}

namespace {

constexpr int lastLevel = 20;
constexpr int lastLevelBonusDiamonds = 100;
constexpr int cashBonusThreshold = 10000;  // "GameScore" that pays the one-time cash bonus
constexpr int diamondBonusThreshold = 100; // "Diamonds" that pays the one-time diamond bonus
constexpr int bonusDiamonds = 10;
constexpr float bannerSeconds = 1.0f;      // banner, then the advertisement step, then the panel
// The digits 5 down to 0 are shown for a second each, so the offer lasts six seconds.
constexpr int reviveCountFrom = 5;
constexpr engine::Color indicatorOn{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color indicatorOff{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color brakeLight{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color tailLight{100.0f / 255.0f, 0.0f, 0.0f, 1.0f};

// An unset reference is skipped, so a scene that lacks one of the panels still gets through the
// flow.
void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void write(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

// Only a stored 1 counts as on; any other number is off.
bool settingOn(std::string_view key) { return engine::PrefsStore::current().getInt(key) == 1; }

// Callers must test the result: null means there is nothing to load a scene with, and the warning
// has been logged.
engine::SceneManager* scenes() {
    engine::SceneManager* manager = engine::SceneManager::currentOrNull();
    if (!manager) engine::Log::warning("GamePlayScript: no scene manager; the scene stays");
    return manager;
}

/// Deactivates the car, stops it, puts it at pose and activates it again, so its activation
/// steps run anew.
void placeCar(engine::GameObject& car, const glm::vec3& position, const glm::quat& rotation) {
    car.setActive(false);
    if (auto* body = car.getComponent<engine::RigidBody>()) {
        // freezeSelectedCar may have left the body kinematic, and a kinematic body does not answer
        // to forces, so the car could not drive off after a respawn.
        body->setKinematic(false);
        body->setVelocity(glm::vec3(0.0f));
    }
    car.transform().setPosition(position);
    car.transform().setRotation(rotation);
    // Activation comes last, so steps such as VehicleNitro::onEnable run with the car already at
    // its new pose.
    car.setActive(true);
}

}  // namespace

// Level start ----------------------------------------------------------------------------------

void GamePlayScript::start() {
    if (!engine::Application::qualityProfile().colorCorrection)  // only the best level keeps it
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* effect = camera->gameObject().getComponent<engine::ColorCorrection>()) world().destroy(*effect);
    // The two settings act at different points: music changes only the volume of GameSound, audio
    // that of the listener.
    const bool music = settingOn(keys::MusicActive);
    if (GameSound) GameSound->setVolume(music ? 1.0f : 0.0f);
    engine::Log::info(music ? "Music On" : "Music OFF");
    const bool audio = settingOn(keys::AudioActive);
    engine::AudioListener::setVolume(audio ? 1.0f : 0.0f);
    engine::Log::info(audio ? "AudioActive On" : "AudioActive OFF");

    // Both flags are static and outlive the scene, so an offer left pending in an earlier level is
    // dropped here.
    doublecashstatus = false;
    resetcar = false;
    inst = this;
    // A pause leaves the time scale at 0, so each level start puts it back to 1 before the
    // countdown begins.
    engine::Time::setTimeScale(1.0f);
    state = 0;
    // Until another respawn point is set, a respawn returns the car to its start.
    lastCheckpointPosition = carStartpos;
    startSequence(StartText());
    write(levelText, "Level " + std::to_string(engine::PrefsStore::current().getInt(keys::C_Level)));
    engine::Log::info("ADS");
    const int car = VehicleManagerScript::selectedCarNo;
    // A car number outside the list keeps whatever backLightMat the scene set; LightsStatus works
    // on that one material.
    if (car >= 0 && car < static_cast<int>(backLights.size())) backLightMat = backLights[static_cast<std::size_t>(car)];
    else engine::Log::warning("GamePlayScript: no tail-light material for car " + std::to_string(car));
}

// Controls are shown only after the third digit has had its second, about three seconds into the
// level.
engine::Sequence GamePlayScript::StartText() {
    for (const char* digit : {"3", "2", "1"}) {
        write(Starttext, digit);
        co_await engine::seconds(1.0f);
    }
    if (levelText) levelText->gameObject().setActive(false);
    if (Starttext) Starttext->gameObject().setActive(false);
    show(Controls, true);
}

// Polls the balances every frame, so a bonus is paid whichever code raised them. The cash check
// comes first and its diamonds count for the second check: with 10000 cash, 92 diamonds and
// neither bonus paid, the first makes 102 and the second then makes 112 in the same frame.
void GamePlayScript::update() {
    engine::PrefsStore& store = engine::PrefsStore::current();
    if (store.getInt(keys::GameScore) >= cashBonusThreshold && store.getInt(keys::cashup) == 0) {
        write(diamondText, std::to_string(addToBalance(store, keys::Diamonds, bonusDiamonds)));
        // The mark is kept in the store, so the bonus is not paid again in the next frame or the
        // next level.
        store.setInt(keys::cashup, 1);
        engine::Log::info("Cash Up");
    }
    if (store.getInt(keys::Diamonds) >= diamondBonusThreshold && store.getInt(keys::diamondup) == 0) {
        write(diamondText, std::to_string(addToBalance(store, keys::Diamonds, bonusDiamonds)));
        store.setInt(keys::diamondup, 1);
        engine::Log::info("Diamond Up");
    }
    stepLoadingBar();
}

// Pause and settings ---------------------------------------------------------------------------

void GamePlayScript::pausebuttonclicked() {
    // Time stays stopped until Resume, a navigation button or the next level start sets the scale
    // back to 1.
    engine::Time::setTimeScale(0.0f);
    engine::Log::info("Pause");
    show(PauseDialouge, true);
    ShowAds();
}

// Only restarts time; the pause panel is not closed here.
void GamePlayScript::Resume() { engine::Time::setTimeScale(1.0f); }

// Stops time as the pause does, but opens no panel and asks for no advertisement.
void GamePlayScript::SettingssssClicked() { engine::Time::setTimeScale(0.0f); }

// Callers carry on whether or not an advertisement could be requested, so pausing and changing
// scene do not depend on it.
void GamePlayScript::ShowAds() {
    if (MediationAdsManager* ads = MediationAdsManager::instance.get()) ads->ShowInterstitial();
    else engine::Log::info("GamePlayScript: no ad mediation wrapper; no interstitial");
    engine::Log::info("INTER");
}

// Fail and game over ---------------------------------------------------------------------------

void GamePlayScript::FailetoStunt() {
    show(GameFailStuntPanel, true);
    // The countdown of an earlier fail may have switched the button off, so each fail switches it
    // on again.
    if (ReviveButton) ReviveButton->interactable = true;
    startSequence(CountDown());
}

engine::Sequence GamePlayScript::CountDown() {
    // A fail after a respawn opens a fresh six-second offer; the earlier fail's countdown stands
    // down rather than switching the new offer off early. A respawn alone stops nothing.
    const std::uint32_t run = ++countDownRun_;
    for (int digit = reviveCountFrom; digit >= 0; --digit) {
        write(counterText, std::to_string(digit));
        co_await engine::seconds(1.0f);
        // Checked after every wait. If run 1 is waiting when a second fail raises countDownRun_ to
        // 2, run 1 ends here and leaves both the text and the button to run 2.
        if (run != countDownRun_) co_return;
    }
    if (ReviveButton) ReviveButton->interactable = false;
}

// Shared by both endings: completeSound plays for a failed level as well as a finished one, after
// GameSound is stopped.
void GamePlayScript::playCompleteSound() {
    if (GameSound) GameSound->stop();
    if (completeSound) completeSound->play();
}

// The fail panel opens about two seconds after the banner: one second until ShowAdGameOver and one
// more until GameOverFun.
void GamePlayScript::ShowGameOver() {
    playCompleteSound();
    show(FailedImg, true);
    show(Controls, false);
    invoke("ShowAdGameOver", bannerSeconds);
}

void GamePlayScript::ShowAdGameOver() { invoke("GameOverFun", bannerSeconds); }

void GamePlayScript::GameOverFun() {
    show(FailedImg, false);
    show(FailDialog, true);
}

// Level complete -------------------------------------------------------------------------------

void GamePlayScript::ShowGameComplete() {
    show(CompleteImg, true);
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int unlocked = store.getInt(keys::T_Levels, keys::T_LevelsDefault);
    const int level = store.getInt(keys::C_Level);
    write(TotalCashText, std::to_string(store.getInt(keys::GameScore)));
    playCompleteSound();
    write(diamondText, std::to_string(store.getInt(keys::Diamonds)));
    // Paid for the first completion of level 20 only, with tenthlevel as the mark. The diamond
    // text is written a second time because the balance has changed since the line above.
    if (level == lastLevel && store.getInt(keys::tenthlevel) == 0) {
        write(diamondText, std::to_string(addToBalance(store, keys::Diamonds, lastLevelBonusDiamonds)));
        store.setInt(keys::tenthlevel, 1);
    }
    // Only finishing the highest unlocked level opens another: with 7 unlocked, level 7 makes it
    // 8, while replaying level 3 changes nothing. At 20 the count stops.
    if (unlocked != lastLevel && unlocked == level) {
        engine::Log::info("NEXT LEVEL");
        store.setInt(keys::T_Levels, unlocked + 1);
    }
    invoke("ShowAdGameComplete", bannerSeconds);
}

void GamePlayScript::ShowAdGameComplete() { invoke("GameCompleteFun", bannerSeconds); }

void GamePlayScript::GameCompleteFun() {
    show(CompleteImg, false);
    show(CompleteDialog, true);
    // Comes last, so the reward counts up on a panel that is already open.
    UpdateTotalCash();
}

// The level number is used as the index without an offset, so level 1 reads the second entry and
// level 20 needs a list of at least 21. A level beyond the list is logged and pays 0.
int GamePlayScript::levelCash() const {
    const int level = engine::PrefsStore::current().getInt(keys::C_Level);
    if (level >= 0 && level < static_cast<int>(Levelscash.size())) return Levelscash[static_cast<std::size_t>(level)];
    engine::Log::warning("GamePlayScript: level " + std::to_string(level) + " has no entry in Levelscash (" +
                         std::to_string(Levelscash.size()) + " entries); it pays nothing");
    return 0;
}

// Nothing is paid here: chengeText1 shows the running amount from 0 up to the level's cash, and
// updateTotalValues is named as the step that banks it.
void GamePlayScript::UpdateTotalCash() {
    engine::Tween::countUp(gameObject(), {0.0f, static_cast<float>(levelCash()), "chengeText1", "updateTotalValues"});
}

void GamePlayScript::chengeText1(float value) { write(RewardCash, wholeNumberText(value)); }

// Moves only the text. Both callers have banked the reward before they call, so the stored balance
// does not depend on the count reaching its end.
void GamePlayScript::showTotalCash(float from, float to) {
    engine::Tween::countUp(gameObject(), {from, to, "UpdateTotalCashText", ""});
}

void GamePlayScript::updateTotalValues() {
    engine::PrefsStore& store = engine::PrefsStore::current();
    // Read before bankReward changes the balance, because the count-up needs the old total as its
    // starting point.
    const int before = store.getInt(keys::GameScore);
    const int after = bankReward(store, levelCash());
    showTotalCash(static_cast<float>(before), static_cast<float>(after));
}

void GamePlayScript::UpdateTotalCashText(float value) { write(TotalCashText, wholeNumberText(value)); }

void GamePlayScript::DoubleCash() {
    NetworkAdsManager* network = NetworkAdsManager::instance.get();
    MediationAdsManager* mediation = MediationAdsManager::instance.get();
    // The network manager is asked first and mediation is the fallback. With no video ready on
    // either, the method returns before the flag is set, so no reward is left pending.
    if (network && network->checkRewardedVideo()) network->ShowRewardBasedVideo();
    else if (mediation && mediation->isRewardedVideoAvailable()) mediation->ShowRewardedVideo();
    else return;
    // Marks the offer as pending; the cash itself is banked by GiveDoubleCash, which the reward
    // routing pairs with this flag.
    doublecashstatus = true;
}

void GamePlayScript::GiveDoubleCash() {
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int before = store.getInt(keys::GameScore);
    // A level entry of 500 asks bankReward for 1000 here. The button is hidden afterwards, so the
    // panel stops offering the reward.
    const int after = bankReward(store, 2 * levelCash());
    showTotalCash(static_cast<float>(before), static_cast<float>(after));
    show(doubleCashbtn, false);
}

// Navigation -----------------------------------------------------------------------------------

void GamePlayScript::NextClicked() {
    ShowAds();
    engine::Time::setTimeScale(1.0f);
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int next = store.getInt(keys::C_Level) + 1;
    // Must be stored before the reload, because start reads C_Level when the scene comes up again.
    store.setInt(keys::C_Level, next);
    engine::SceneManager* manager = scenes();
    if (!manager) return;
    manager->reloadScene();
    // Finishing level 20 makes next 21, which is past the last level, so the main menu is
    // requested.
    if (next > lastLevel) manager->loadScene("MainMenu");
}

void GamePlayScript::RestartGame() {
    ShowAds();
    engine::Time::setTimeScale(1.0f);
    // Loads the active scene again by its build index and leaves C_Level alone, so the same level
    // starts over.
    if (engine::SceneManager* manager = scenes()) manager->loadScene(manager->activeSceneBuildIndex());
}

void GamePlayScript::HomeClicked() {
    ShowAds();
    // This button can be pressed while the game is paused, so time is restarted before leaving.
    engine::Time::setTimeScale(1.0f);
    StartGame();
}

void GamePlayScript::stepsBeforeStart() { show(Loading, true); }

// Driving aids, lights and resets --------------------------------------------------------------

void GamePlayScript::Grip() {
    // state tells what the next press does: 0 picks Drift and 1 picks Standard. The label and
    // state change together with the preset, so keep the three in step.
    if (state == 0) {
        engine::CarController::handlingPreset = engine::HandlingPreset::Drift;
        write(gripText, "Dift");
    } else {
        engine::CarController::handlingPreset = engine::HandlingPreset::Standard;
        write(gripText, "Grip");
    }
    state = state == 0 ? 1 : 0;
}

void GamePlayScript::ABS() {
    engine::Log::info("ABS");
    engine::CarController* car = engine::CarController::playerCarFor("ABS");
    if (!car) return;
    car->abs = !car->abs;
    // Plain abs is the indicator image on the panel, car->abs the driving aid in the car. The
    // colour is taken from the car after the flip, green for on and red for off.
    if (abs) abs->color = car->abs ? indicatorOn : indicatorOff;
}

void GamePlayScript::ESP() {
    engine::CarController* car = engine::CarController::playerCarFor("ESP");
    // Without a player car the press changes neither the aid nor its indicator.
    if (!car) return;
    car->esp = !car->esp;
    if (esp) esp->color = car->esp ? indicatorOn : indicatorOff;
}

void GamePlayScript::RepairCar() {
    // This only places a request with the car's controller; with no selected car, or no controller
    // on it, the press does nothing.
    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get())
        if (auto* controller = car->getComponent<engine::CarController>()) controller->requestRepair();
}

void GamePlayScript::LightsStatus(bool status) {
    // Full red while status is true, otherwise a dim red of 100/255, about 0.39.
    if (backLightMat) backLightMat->setColor(status ? brakeLight : tailLight);
}

void GamePlayScript::ResetCar() {
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    if (!car) return;
    // Switching the car off and on again runs its activation steps, so a VehicleNitro on it drops
    // its boost.
    car->setActive(false);
    // Unlike placeCar, this leaves the body's kinematic state as it was.
    if (auto* body = car->getComponent<engine::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
    engine::Transform& pose = car->transform();
    // The position stays. The quaternion's components read as Euler degrees: each lies within -1..1, so the car
    // comes out within a degree of upright, facing the world's forward axis.
    const glm::quat q = pose.rotation();
    pose.setEulerAngles(glm::vec3(q.x, q.y, q.z));
    car->setActive(true);
}

void GamePlayScript::ResetCarLastPoint() {
    MediationAdsManager* ads = MediationAdsManager::instance.get();
    // With no video ready the press does nothing, and no respawn is left pending.
    if (!ads || !ads->isRewardedVideoAvailable()) return;
    ads->ShowRewardedVideo();
    // Marks the respawn as pending; registerFlowClasses pairs this flag with Respawncar, which
    // moves the car.
    resetcar = true;
}

void GamePlayScript::Respawncar() {
    // The button and panel are dealt with before the car and the point are checked, so the fail
    // panel closes even when there is nothing to move.
    if (ReviveButton) ReviveButton->interactable = true;
    show(GameFailStuntPanel, false);
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    if (!car) return;
    const engine::Transform* point = lastCheckpointPosition.get();
    if (!point) {
        engine::Log::warning("GamePlayScript: no respawn point; the car stays where it is");
        return;
    }
    placeCar(*car, point->position(), point->rotation());
}

// Sets the class-wide flag with no timer of its own: the boost stays on until this is called with
// false, a pickup's stopNos runs out or a car activation clears it.
void GamePlayScript::NoseClicked(bool chek) { VehicleNitro::IsNitro = chek; }

}  // namespace game
