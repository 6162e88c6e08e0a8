/*
 * Runs the driving tasks of the free-driving city, from offer to payout. A Show method reads one
 * route's figures into a panel, the matching Start method closes the task before it and has
 * CheckPointMode place the car, and a completion method fixes the reward, whose count-up ends by
 * banking it. The indexes rand, randparkour and randstunt tie these steps together, since lists
 * and routes are read with the same number. The mode flags choose the route and the per-frame
 * work, so they must be set before CheckPointMode runs. Balances and once-only bonuses live in the
 * preferences store.
 */
#include "game/level/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/carphysics/CarController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/DriftScript.h"
#include "game/level/NumberText.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/state/Balances.h"
#include "game/state/Keys.h"
#include "game/vehicle/VehicleManagerScript.h"

namespace game {

// The names registered here are the same strings that invoke and Tween::countUp receive further
// down, for example "GameCompleteParkour", "chengeText" and "UpdateTotalCash". Renaming a method
// therefore means changing its string here and at those calls, which the compiler does not check.
void GameController::describe(engine::ClassInfo<GameController>& c) {
    using G = GameController;
    c.staticField("isDrifting", &G::isDrifting);
    c.staticField("isTimemode", &G::isTimemode);
    c.staticField("isTimeTaskComplete", &G::isTimeTaskComplete);
    c.staticField("checkPointCash", &G::checkPointCash);
    c.staticField("Total_checkPoints", &G::Total_checkPoints);
    c.staticField("currentPoint", &G::currentPoint);
    c.staticField("driftAdd", &G::driftAdd);
    c.staticField("TotalDriftToComplete", &G::TotalDriftToComplete);
    c.staticField("isparkour", &G::isparkour);
    c.staticField("isStunt", &G::isStunt);
    c.staticField("SelectedPoint", &G::SelectedPoint);
    c.staticField("TotalChilds", &G::TotalChilds);
    c.staticField("lastCheckpointPosition", &G::lastCheckpointPosition);
    c.staticField("skipPointPos", &G::skipPointPos);
    c.staticField("driftingVal", &G::driftingVal);
    c.staticField("instence", &G::instence);
    c.staticField("resetcarstatus", &G::resetcarstatus);

    c.field("GameCompletePanel", &G::GameCompletePanel);
    c.field("rand", &G::rand);
    c.field("randparkour", &G::randparkour);
    c.field("randstunt", &G::randstunt);
    c.field("RewardCashText", &G::RewardCashText);
    c.field("TotalCashText", &G::TotalCashText);
    c.field("TimeTrialPanel", &G::TimeTrialPanel);
    c.field("Timemode_UI", &G::Timemode_UI);
    c.field("_timetocompleteText", &G::_timetocompleteText);
    c.field("_timeTrialCashText", &G::_timeTrialCashText);
    c.field("TimeText", &G::TimeText);
    c.field("TimeArray", &G::TimeArray);
    c.field("currentTime", &G::currentTime);
    c.field("FailPanelTimeMode", &G::FailPanelTimeMode);
    c.field("checkpointPanel", &G::checkpointPanel);
    c.field("CheckpoinMode_UI", &G::CheckpoinMode_UI);
    c.field("AllCheckPoints", &G::AllCheckPoints);
    c.field("CheckPointsLevels", &G::CheckPointsLevels);
    c.field("_checkpointCashText", &G::_checkpointCashText);
    c.field("_TotalCheckpoints", &G::_TotalCheckpoints);
    c.field("CheckpointArray", &G::CheckpointArray);
    c.field("CashArray", &G::CashArray);
    c.field("driftPanel", &G::driftPanel);
    c.field("driftmode_UI", &G::driftmode_UI);
    c.field("TotalDriftDistance", &G::TotalDriftDistance);
    c.field("DriftCashArray", &G::DriftCashArray);
    c.field("driftDistanceText", &G::driftDistanceText);
    c.field("TotalDriftText", &G::TotalDriftText);
    c.field("driftAddText", &G::driftAddText);
    c.field("totalDriftTextpanel", &G::totalDriftTextpanel);
    c.field("DriftRewardText", &G::DriftRewardText);
    c.field("ParkourPanel", &G::ParkourPanel);
    c.field("_parkourRewardCashText", &G::_parkourRewardCashText);
    c.field("stuntPanel", &G::stuntPanel);
    c.field("GameFailStuntPanel", &G::GameFailStuntPanel);
    c.field("_StuntPointCashText", &G::_StuntPointCashText);
    c.field("counterText", &G::counterText);
    c.field("ReviveButton", &G::ReviveButton);
    c.field("FailPanel", &G::FailPanel);
    c.field("envCash", &G::envCash);
    c.field("City", &G::City);
    c.field("Stunts", &G::Stunts);
    c.field("StuntPosition", &G::StuntPosition);
    c.field("carPosition", &G::carPosition);
    c.field("totalCashText", &G::totalCashText);
    c.field("totalDiamondsText", &G::totalDiamondsText);
    c.field("isTaskComplete", &G::isTaskComplete);
    c.field("inst", &G::inst);
    c.field("totalChilds", &G::totalChilds);
    c.field("rot", &G::rot);
    c.field("skipNo", &G::skipNo);
    c.field("skipBtn", &G::skipBtn);
    c.field("currentCashVal", &G::currentCashVal);
    c.field("NetworkAds", &G::NetworkAds);
    c.field("GameSound", &G::GameSound);
    c.field("DriftSound", &G::DriftSound);
    c.field("DiamondSound", &G::DiamondSound);
    c.field("completeSound", &G::completeSound);
    c.field("bonusCash", &G::bonusCash);
    c.field("bonusDiamonds", &G::bonusDiamonds);
    c.field("bonusdiamondsText", &G::bonusdiamondsText);
    c.field("stuntcomplete", &G::stuntcomplete);
    c.field("timecomplete", &G::timecomplete);
    c.field("driftcomplete", &G::driftcomplete);
    c.field("parkourcomplete", &G::parkourcomplete);
    c.field("oneplus", &G::oneplus);
    c.field("ResetCarTimeCheck", &G::ResetCarTimeCheck);
    c.field("lastNumber", &G::lastNumber);

    c.method("ShowStuntMode", &G::ShowStuntMode);
    c.method("ShowParkourMode", &G::ShowParkourMode);
    c.method("ShowTimeTrialMode", &G::ShowTimeTrialMode);
    c.method("ShowCheckPointsMode", &G::ShowCheckPointsMode);
    c.method("ShowDriftMode", &G::ShowDriftMode);
    c.method("HideStuntMode", &G::HideStuntMode);
    c.method("HideParkourMode", &G::HideParkourMode);
    c.method("HideTimeTrialMode", &G::HideTimeTrialMode);
    c.method("HideCheckPointsMode", &G::HideCheckPointsMode);
    c.method("HideDriftMode", &G::HideDriftMode);
    c.method("StartStuntMode", &G::StartStuntMode);
    c.method("StartParkourMode", &G::StartParkourMode);
    c.method("StartTimeTrialMode", &G::StartTimeTrialMode);
    c.method("StartCheckPointMode", &G::StartCheckPointMode);
    c.method("StartDriftingMode", &G::StartDriftingMode);
    c.method("changeTarget", &G::changeTarget);
    c.method("ChangeParkourTarget", &G::ChangeParkourTarget);
    c.method("ChangeStuntTarget", &G::ChangeStuntTarget);
    c.method("CheckPointMode", &G::CheckPointMode);
    c.method("_ParkourModeGameComplete", &G::_ParkourModeGameComplete);
    c.method("_TimeTrialGameComplete", &G::_TimeTrialGameComplete);
    c.method("_DriftGameComplete", &G::_DriftGameComplete);
    c.method("_ChechpointGameComplete", &G::_ChechpointGameComplete);
    c.method("GameCompleteParkour", &G::GameCompleteParkour);
    c.method("GameCompleteTime", &G::GameCompleteTime);
    c.method("GameCompleteDrift", &G::GameCompleteDrift);
    c.method("GameComplete", &G::GameComplete);
    c.method("chengeText", &G::chengeText);
    c.method("chengeText1", &G::chengeText1);
    c.method("chengeTextdrift", &G::chengeTextdrift);
    c.method("UpdateTotalCashText", &G::UpdateTotalCashText);
    c.method("UpdateTotalCashText1", &G::UpdateTotalCashText1);
    c.method("UpdateTotalCashTextDrift", &G::UpdateTotalCashTextDrift);
    c.method("updatekro", &G::updatekro);
    c.method("UpdateTotalCash", &G::UpdateTotalCash);
    c.method("UpdateTotalCash1", &G::UpdateTotalCash1);
    c.method("UpdateTotalCashDrift", &G::UpdateTotalCashDrift);
    c.method("UpdateDiamond", &G::UpdateDiamond);
    c.method("UpdateTotalGameCash", &G::UpdateTotalGameCash);
    c.method("FailetoStunt", &G::FailetoStunt);
    c.method("StuntModeComplete", &G::StuntModeComplete);
    c.method("PlayAgainLevelsMode", &G::PlayAgainLevelsMode);
    c.method("FormatTime", &G::FormatTime);
    c.method("FaildtoCompleteTime", &G::FaildtoCompleteTime);
    c.method("PlayTimeModeAgain", &G::PlayTimeModeAgain);
    c.method("FaildtoCompleteDrift", &G::FaildtoCompleteDrift);
    c.method("drift2x", &G::drift2x);
    c.method("PlayAgainDriftMode", &G::PlayAgainDriftMode);
    c.method("DriftComplete", &G::DriftComplete);
    c.method("ResetCar", &G::ResetCar);
    c.method("ResetCarLastPoint", &G::ResetCarLastPoint);
    c.method("RespawnCar", &G::RespawnCar);
    c.method("ShowAds", &G::ShowAds);
    c.method("SkipCheckpoint", &G::SkipCheckpoint);
    c.method("Increase5Seconds", &G::Increase5Seconds);
    c.method("DoubleCash", &G::DoubleCash);
    c.method("LeaveCurrentLevel", &G::LeaveCurrentLevel);
}

namespace {

// Paid by payFirstCompletion, once per stored flag.
constexpr int firstCompletionCash = 1000;
constexpr int milestoneDiamonds = 10;
constexpr float panelDelaySeconds = 1.0f;
constexpr float bannerSeconds = 4.0f;
constexpr float adDelaySeconds = 1.0f;      // interstitial request after a panel or failure
constexpr int reviveCountFrom = 5;          // the revive offer counts 5..0, a digit a second
constexpr float flipLockSeconds = 1.0f;
// SkipCheckpoint hides the skip button when this many skips have been used, and starts its index
// from 0 again.
constexpr int skipsPerParkour = 3;
constexpr float timeBonusSeconds = 10.0f;
constexpr float driftMultiplierStep = 2.0f;
constexpr engine::Color targetReachedColor{0.0f, 1.0f, 0.0f, 1.0f};

// Like write, play and setVolume below, this ignores an empty reference, so a scene may leave a
// panel, label or sound unassigned without stopping the task logic.
void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void write(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->play();
}

/// The element at index, or nullptr after one log line naming the list.
template <class T>
const T* entry(const std::vector<T>& list, int index, std::string_view listName) {
    // The sign is tested before the cast, because a negative index turned into std::size_t would
    // become a huge one. The result points into the list itself, so it must not be kept across a
    // change of that list.
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
    engine::Log::warning("GameController: route " + std::to_string(index) + " is outside " + std::string(listName) +
                         " (" + std::to_string(list.size()) + " entries)");
    return nullptr;
}

/// Withdrawing an offer fades its panel out and hides it.
void withdraw(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    if (auto* animator = panel->getComponent<engine::Animator>()) animator->setBool("fadein", true);
    panel->setActive(false);
}

// Looks the car up afresh on each call, so a change of the selected car is followed. It yields
// nullptr both when no car is selected and when the car has no controller.
engine::CarController* selectedCarController() {
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    return car ? car->getComponent<engine::CarController>() : nullptr;
}

// The preset is a static member of CarController, so it is not tied to the selected car and stays
// in force until the next Start method or replay sets it.
void setHandling(engine::HandlingPreset preset) { engine::CarController::handlingPreset = preset; }

void setDriveLayout(engine::Drivetrain layout) {
    if (engine::CarController* car = selectedCarController()) car->setDrivetrain(layout);
}

bool musicOn() { return engine::PrefsStore::current().getInt(keys::MusicActive) == 1; }

void setVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (source) source->setVolume(volume);
}

}  // namespace

// Puts the shared state back to its idle values. The mode flags, counters and current instance are
// static, so they would otherwise keep what an earlier scene left in them. The completion counts
// also begin at 0 here, which means payMilestone counts completions since this start and not over
// the player's whole history.
void GameController::start() {
    stuntcomplete = 0;
    timecomplete = 0;
    driftcomplete = 0;
    parkourcomplete = 0;
    instence = this;
    resetcarstatus = false;
    setHandling(engine::HandlingPreset::Standard);
    inst = selectedCarController();
    driftingVal = 1.0f;
    skipNo = 0;
    if (engine::GameObject* found = world().find("All_Check_Point")) AllCheckPoints = found;
    if (engine::GameObject* found = world().find("CheckPointsLevels")) CheckPointsLevels = found;
    rand = GetRandom(0, 5);
    TotalChilds = 0;
    currentPoint = 0;
    // 5 and 8 are the first indexes of the parkour and stunt ranges, so the first offer of each
    // kind uses a fixed route. Later ones are drawn by GetRandom.
    randparkour = 5;
    randstunt = 8;
    lastNumber = 0;
    currentTime = 0.0f;
    totalChilds = 0;
    isTimeTaskComplete = false;
    isStunt = false;
    isparkour = false;
    isTimemode = false;
    isTaskComplete = false;
    isDrifting = false;
    // Until a checkpoint supplies a pose, RespawnCar falls back on the stunt start. With no
    // StuntPosition the reference is empty and the car is left where it is.
    lastCheckpointPosition = StuntPosition ? &StuntPosition->transform() : nullptr;
    rot = 90;
    NetworkAds = NetworkAdsManager::instance;
    // The labels' own colours are saved before updateDriftDisplay can turn them green.
    // StartDriftingMode puts them back for the next run.
    if (driftAddText) driftAddColor_ = driftAddText->color;
    if (TotalDriftText) totalDriftColor_ = TotalDriftText->color;
    const engine::PrefsStore& store = engine::PrefsStore::current();
    write(totalCashText, std::to_string(store.getInt(keys::GameScore)));
    write(totalDiamondsText, std::to_string(store.getInt(keys::Diamonds)));
}

// Draws from min up to but not including max, avoiding the previous draw. The callers split the
// route indexes this way: 0 to 4 for checkpoint, time and drift tasks, 5 to 7 for parkour and 8 to
// 12 for stunts. lastNumber is shared by the three ranges, so after a 6 from parkour a stunt draw
// of 8 to 12 is accepted at the first try.
int GameController::GetRandom(int min, int max) {
    if (max - min < 2) {
        // A range of one value (or none) cannot avoid the last draw; drawing on would never end.
        if (max <= min) engine::Log::warning("GameController: empty route range " + std::to_string(min) + ".." +
                                             std::to_string(max));
        lastNumber = min;
        return min;
    }
    // At this point the range holds at least two values, so a value other than lastNumber exists
    // and the redraw can end.
    int drawn = engine::Random::range(min, max);
    while (drawn == lastNumber) drawn = engine::Random::range(min, max);
    lastNumber = drawn;
    return drawn;
}

void GameController::changeTarget() { rand = GetRandom(0, 5); }
void GameController::ChangeParkourTarget() { randparkour = GetRandom(5, 8); }
void GameController::ChangeStuntTarget() { randstunt = GetRandom(8, 13); }

// Offers ---------------------------------------------------------------------------------------

void GameController::ShowStuntMode() {
    // Both entries are looked up before anything changes, so a list that is too short leaves the
    // panel closed and the running task's figures untouched. StartStuntMode does not read these
    // lists again: the checkpoint total and cash set here are the ones the accepted task runs
    // with.
    const int* points = entry(CheckpointArray, randstunt, "CheckpointArray");
    const int* cash = entry(CashArray, randstunt, "CashArray");
    if (!points || !cash) return;
    show(stuntPanel, true);
    Total_checkPoints = *points;
    checkPointCash = *cash;
    write(_StuntPointCashText, std::to_string(checkPointCash));
}

// As with stunts, StartParkourMode relies on the total and cash stored by this offer.
void GameController::ShowParkourMode() {
    const int* points = entry(CheckpointArray, randparkour, "CheckpointArray");
    const int* cash = entry(CashArray, randparkour, "CashArray");
    if (!points || !cash) return;
    show(ParkourPanel, true);
    Total_checkPoints = *points;
    checkPointCash = *cash;
    write(_parkourRewardCashText, std::to_string(checkPointCash));
}

void GameController::ShowTimeTrialMode() {
    // Only the cash is stored for later. The checkpoint total and the clock are read from the
    // lists by StartTimeTrialMode, which is why that method can also serve as the replay.
    const int* cash = entry(CashArray, rand, "CashArray");
    const float* time = entry(TimeArray, rand, "TimeArray");
    if (!cash || !time) return;
    show(TimeTrialPanel, true);
    checkPointCash = *cash;
    // On the time-trial panel itself: the checkpoint panel's reward is not shown with it.
    write(_timeTrialCashText, std::to_string(checkPointCash));
    write(_timetocompleteText, FormatTime(*time));
}

void GameController::ShowCheckPointsMode() {
    const int* points = entry(CheckpointArray, rand, "CheckpointArray");
    const int* cash = entry(CashArray, rand, "CashArray");
    if (!points || !cash) return;
    show(checkpointPanel, true);
    Total_checkPoints = *points;
    checkPointCash = *cash;
    write(_checkpointCashText, std::to_string(checkPointCash));
    write(_TotalCheckpoints, "0 / " + std::to_string(Total_checkPoints));
}

void GameController::ShowDriftMode() {
    const int* points = entry(CheckpointArray, rand, "CheckpointArray");
    // The drift reward is only displayed here and checkPointCash is left alone. _DriftGameComplete
    // reads DriftCashArray again with rand, so rand must keep its value from the offer until then.
    const int* cash = entry(DriftCashArray, rand, "DriftCashArray");
    const float* target = entry(TotalDriftDistance, rand, "TotalDriftDistance");
    if (!points || !cash || !target) return;
    show(driftPanel, true);
    Total_checkPoints = *points;
    write(DriftRewardText, std::to_string(*cash));
    write(totalDriftTextpanel, generalNumberText(*target));
}

void GameController::HideStuntMode() { withdraw(stuntPanel); }
void GameController::HideParkourMode() { withdraw(ParkourPanel); }
void GameController::HideTimeTrialMode() { withdraw(TimeTrialPanel); }
void GameController::HideCheckPointsMode() { withdraw(checkpointPanel); }
void GameController::HideDriftMode() { withdraw(driftPanel); }

// Accepts --------------------------------------------------------------------------------------

void GameController::closePreviousTask() {
    // Its route, with every checkpoint it opened, so no checkpoint of it counts for the new task
    // and a later run of the same route opens from its first checkpoint again.
    if (engine::GameObject* route = SelectedPoint.get()) {
        // Switching off just the route would leave its opened checkpoints marked active, and they
        // would all reappear when the route is switched on again.
        for (int i = 0; i < route->transform().childCount(); ++i) route->transform().child(i)->gameObject().setActive(false);
        route->setActive(false);
    }
    // This has to run while SelectedPoint still names the stunt route, because closeStunt reaches
    // the enclosing group through that route's parent. It also clears isStunt, which is why that
    // flag is missing from the resets below.
    if (isStunt) closeStunt();
    if (isparkour) {
        show(envCash, true);
        show(skipBtn, false);
    }
    if (isDrifting) playCityMusic();
    // Its displays and end panels, its clocks (the time-trial clock, the drift display and the
    // revive countdown) and its fail state. A task-complete panel stays: its reward is banked
    // when its count-up ends.
    show(CheckpoinMode_UI, false);
    show(Timemode_UI, false);
    show(driftmode_UI, false);
    show(GameFailStuntPanel, false);
    show(FailPanelTimeMode, false);
    show(FailPanel, false);
    // A CountDown that is waiting compares its own number with this one when it wakes. After the
    // increment they differ, so it ends without disabling the revive button or requesting an
    // advertisement.
    ++countDownRun_;
    DriftScript::isfinish = false;
    isparkour = false;
    isTimemode = false;
    isDrifting = false;
}

void GameController::closeStunt() {
    // A stunt route is the first child of a group, and CheckPointMode switches on both. Hiding the
    // route alone would leave the rest of the group standing in the city.
    if (engine::GameObject* route = SelectedPoint.get())
        if (engine::Transform* group = route->transform().parent()) group->gameObject().setActive(false);
    if (ReviveButton) ReviveButton->interactable = true;
    show(CheckpoinMode_UI, false);
    isStunt = false;
    // Undoes the all-wheel layout that StartStuntMode gave the car. Stunts are the tasks that
    // change the layout, so this belongs to closing them.
    setDriveLayout(engine::Drivetrain::RearWheel);
}

void GameController::playCityMusic() {
    // With music turned off the volumes are left as they are. Otherwise the two tracks are swapped
    // by volume alone: the drift track is silenced here but not stopped, which _DriftGameComplete
    // does separately.
    if (!musicOn()) return;
    setVolume(GameSound, 1.0f);
    setVolume(DriftSound, 0.0f);
}

engine::GameObject* GameController::routeAt(int index, bool stuntGroup) const {
    // Finds the route at an index of CheckPointsLevels. For stunts the child at that index is a
    // group and the route is its first child, so index 9 means child 9, then its child 0. A route
    // without children is refused, which lets CheckPointMode use child 0 and the stunt group's
    // parent without testing them.
    engine::GameObject* routes = CheckPointsLevels.get();
    engine::Transform* child = routes ? routes->transform().child(index) : nullptr;
    if (child && stuntGroup) child = child->child(0);
    if (child && child->childCount() > 0) return &child->gameObject();
    engine::Log::warning("GameController: no route with checkpoints at index " + std::to_string(index) +
                         " of CheckPointsLevels");
    return nullptr;
}

void GameController::StartStuntMode() {
    // The route is checked before closePreviousTask, so a missing route leaves the current task
    // running instead of ending it with nothing to replace it. The other Start methods keep the
    // same order.
    if (!routeAt(randstunt, true)) return;
    closePreviousTask();
    // Set after closePreviousTask, which clears it, and before CheckPointMode, which reads it to
    // pick the stunt route and the StuntPosition start.
    isStunt = true;
    DriftScript::isfinish = false;
    if (ReviveButton) ReviveButton->interactable = true;
    show(Stunts, true);
    currentPoint = 0;
    setHandling(engine::HandlingPreset::Standard);
    // Must follow closePreviousTask: when the task before was also a stunt, closeStunt has just
    // put the car back to rear-wheel drive.
    setDriveLayout(engine::Drivetrain::AllWheel);
    show(stuntPanel, false);
    // The offer volumes are hidden while a task runs, here and in the other Start methods.
    // StuntModeComplete and LeaveCurrentLevel show them again.
    show(AllCheckPoints, false);
    CheckPointMode();
    show(CheckpoinMode_UI, true);
    showCheckpointCount();
}

void GameController::StartParkourMode() {
    if (!routeAt(randparkour, false)) return;
    closePreviousTask();
    // closePreviousTask shows envCash and hides the skip button when the task before was parkour,
    // so these two calls have to come after it for a parkour run that follows another.
    show(envCash, false);
    show(skipBtn, true);
    isparkour = true;
    currentPoint = 0;
    setHandling(engine::HandlingPreset::Standard);
    show(ParkourPanel, false);
    show(AllCheckPoints, false);
    CheckPointMode();
    show(CheckpoinMode_UI, true);
    showCheckpointCount();
}

void GameController::StartTimeTrialMode() {
    const float* time = entry(TimeArray, rand, "TimeArray");
    const int* points = entry(CheckpointArray, rand, "CheckpointArray");
    // All three lookups must succeed before the old task is closed, so a trial cannot start
    // without a time, a checkpoint total and a route.
    if (!time || !points || !routeAt(rand, false)) return;
    closePreviousTask();
    currentPoint = 0;
    isTimemode = true;
    // Lets updateClock run again. A finished or timed-out trial leaves this flag true, and with it
    // set the clock would stand still and the trial could never time out.
    isTimeTaskComplete = false;
    currentTime = *time;
    Total_checkPoints = *points;
    write(_TotalCheckpoints, std::to_string(Total_checkPoints));
    setHandling(engine::HandlingPreset::Standard);
    show(TimeTrialPanel, false);
    show(AllCheckPoints, false);
    CheckPointMode();
    show(CheckpoinMode_UI, true);
    show(Timemode_UI, true);
    showCheckpointCount();
}

void GameController::StartCheckPointMode() {
    // This task has no flag of its own. closePreviousTask has cleared the four mode flags, so
    // CheckPointMode takes its last branch and uses rand.
    if (!routeAt(rand, false)) return;
    closePreviousTask();
    currentPoint = 0;
    setHandling(engine::HandlingPreset::Standard);
    show(checkpointPanel, false);
    show(AllCheckPoints, false);
    CheckPointMode();
    show(CheckpoinMode_UI, true);
    showCheckpointCount();
}

void GameController::StartDriftingMode() {
    const float* target = entry(TotalDriftDistance, rand, "TotalDriftDistance");
    if (!target || !routeAt(rand, false)) return;
    closePreviousTask();
    if (musicOn()) {
        // These volumes must come after closePreviousTask: if a drift run was active, it calls
        // playCityMusic, which sets the opposite levels. The track is started anew because a
        // completed drift run stops it.
        setVolume(GameSound, 0.0f);
        setVolume(DriftSound, 1.0f);
        play(DriftSound);
    }
    currentPoint = 0;
    // Without this the score of the last run would count towards the new target, and
    // updateDriftDisplay could report it as reached in the first frame.
    driftAdd = 0.0f;
    isTaskComplete = false;
    // A run after one that met its target starts in the display's own colours again.
    if (driftAddText) driftAddText->color = driftAddColor_;
    if (TotalDriftText) TotalDriftText->color = totalDriftColor_;
    DriftScript::nextPoint = 1;
    setHandling(engine::HandlingPreset::Drift);
    show(driftPanel, false);
    show(driftmode_UI, true);
    show(CheckpoinMode_UI, true);
    show(AllCheckPoints, false);
    CheckPointMode();
    if (engine::GameObject* route = SelectedPoint.get())
        if (engine::Transform* first = route->transform().child(0)) first->gameObject().setActive(true);
    showCheckpointCount();
    write(_TotalCheckpoints, "0 / " + std::to_string(Total_checkPoints));
    isDrifting = true;
    TotalDriftToComplete = *target;
    write(TotalDriftText, generalNumberText(TotalDriftToComplete));
}

void GameController::showCheckpointCount() {
    // Call this after currentPoint and Total_checkPoints have been set, since the handler writes
    // its text from those two. Without a handler in the scene the label keeps its old text.
    if (DriftScript* handler = world().findObjectOfType<DriftScript>()) handler->CheckPointsDispaly();
}

// Route choice and car placement -----------------------------------------------------------------

void GameController::CheckPointMode() {
    // Chooses the route from the mode flags, parkour first, then stunt, then the shared range.
    // Callers set their flag beforehand and have tested the same route with routeAt. If no route
    // is found, SelectedPoint, the car and the checkpoint cursor all stay unchanged.
    engine::GameObject* route = nullptr;
    if (isparkour) {
        route = routeAt(randparkour, false);
        engine::Log::info("PPPPPPPP");
    } else if (isStunt) {
        engine::Log::info("SSSSSSSSS");
        route = routeAt(randstunt, true);
        // The group needs to be active too, because a child of an inactive parent does not appear.
        // The parent exists, as routeAt reached the route through it.
        if (route) route->transform().parent()->gameObject().setActive(true);
    } else {
        engine::Log::info("ELSEEEEEEE");
        route = routeAt(rand, false);
    }
    if (!route) return;
    SelectedPoint = route;
    // A new route opens from its second checkpoint, whatever way the previous route ended
    // (a time-out or a stunt left half-way leaves the cursor further on).
    DriftScript::nextPoint = 1;
    route->setActive(true);
    engine::Log::info("SELECTED Point Name : " + route->name());

    if (engine::GameObject* car = VehicleManagerScript::SelectedCar.get()) {
        // The car is moved while inactive, with its controller reset and its velocity at zero, so
        // that speed from free driving does not carry it off the start. placeCar does the same for
        // respawns but leaves the controller alone.
        car->setActive(false);
        if (auto* controller = car->getComponent<engine::CarController>()) controller->resetCar();
        if (auto* body = car->getComponent<engine::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
        // The route's own transform doubles as the start pose. Stunts start at StuntPosition when
        // it is set.
        const engine::Transform* pose = &route->transform();
        if (isStunt && StuntPosition) pose = &StuntPosition->transform();
        car->transform().setPosition(pose->position());
        car->transform().setRotation(pose->rotation());
        car->setActive(true);
    }

    // FaildtoCompleteTime uses totalChilds as the upper bound when it switches the checkpoints off
    // again.
    totalChilds = TotalChilds = route->transform().childCount();
    engine::Log::info(std::to_string(TotalChilds));
    // The first checkpoint is opened here, which is why nextPoint was set to 1 above: the next one
    // to open is the second child.
    route->transform().child(0)->gameObject().setActive(true);
}

// Completions ----------------------------------------------------------------------------------

void GameController::playCompleteSound() { play(completeSound); }

void GameController::payFirstCompletion(std::string_view flag, std::string_view logLine) {
    engine::PrefsStore& store = engine::PrefsStore::current();
    // Any value other than 0 means the bonus was already paid. As the flag is stored in the
    // preferences, the bonus comes once per task kind and not once per session.
    if (store.getInt(flag) != 0) return;
    if (!logLine.empty()) engine::Log::info(logLine);
    show(CheckpoinMode_UI, false);
    startSequence(BonusCashRoutine());
    // The old balance has to be read before bankReward changes it, because the count-up runs from
    // the old total to the new one. The money is stored at once and the animation only displays
    // it.
    const int before = store.getInt(keys::GameScore);
    const int after = bankReward(store, firstCompletionCash);
    engine::Tween::countUp(gameObject(), {static_cast<float>(before), static_cast<float>(after), "UpdateTotalCashText", ""});
    store.setInt(flag, 1);
}

void GameController::payMilestone(std::string_view flag, int count, int number, std::string_view logLine) {
    engine::PrefsStore& store = engine::PrefsStore::current();
    // The count must equal the number exactly. With 3 for parkour, completions one and two pay
    // nothing, the third pays 10 diamonds and sets the flag, and a fourth fails both tests. The
    // counts restart with the scene, so the number has to be reached within one stay.
    if (store.getInt(flag) != 0 || count != number) return;
    show(CheckpoinMode_UI, false);
    if (!logLine.empty()) engine::Log::info(logLine);
    startSequence(BonusDiamondsRoutine());
    write(bonusdiamondsText, std::to_string(milestoneDiamonds));
    const int diamonds = addToBalance(store, keys::Diamonds, milestoneDiamonds);
    write(totalDiamondsText, std::to_string(diamonds));
    store.setInt(flag, 1);
}

void GameController::fixTaskReward(int reward) {
    // Keeps a copy because checkPointCash is overwritten by the next offer, while this reward is
    // banked only after the panel delay and the count-up. DoubleCash starts from the same amount.
    taskReward_ = reward;
    doubledReward_ = reward;
}

void GameController::_ParkourModeGameComplete() {
    // The reward is fixed first, before the new route is drawn and before the panel's delay gives
    // another offer time to change checkPointCash.
    fixTaskReward(checkPointCash);
    show(SelectedPoint, false);
    payFirstCompletion(keys::FirstParkour);
    ++parkourcomplete;
    payMilestone(keys::thirdParkour, parkourcomplete, 3);
    playCompleteSound();
    randparkour = GetRandom(5, 8);
    invoke("GameCompleteParkour", panelDelaySeconds);
}

void GameController::_TimeTrialGameComplete() {
    fixTaskReward(checkPointCash);
    show(SelectedPoint, false);
    playCompleteSound();
    // Stops the clock: both tests in updateClock need this flag to be false, so a trial finished
    // with a moment left cannot time out while its panel is on the way.
    isTimeTaskComplete = true;
    show(CheckpoinMode_UI, false);
    show(Timemode_UI, false);
    rand = GetRandom(0, 5);
    payFirstCompletion(keys::FirstTime);
    ++timecomplete;
    // The number passed decides, not the name of the key: time trials and stunts reach this bonus
    // at the fifth completion, parkour and drift at the third.
    payMilestone(keys::thirdTime, timecomplete, 5);
    invoke("GameCompleteTime", panelDelaySeconds);
}

void GameController::_DriftGameComplete() {
    // The reward of the route just driven: rand names it until the panel redraws it.
    const int* reward = entry(DriftCashArray, rand, "DriftCashArray");
    fixTaskReward(reward ? *reward : 0);
    show(SelectedPoint, false);
    if (musicOn()) {
        setVolume(GameSound, 1.0f);
        setVolume(DriftSound, 0.0f);
        if (DriftSound) DriftSound->stop();
    }
    playCompleteSound();
    payFirstCompletion(keys::Firstdrift, "First Complete Drift");
    ++driftcomplete;
    payMilestone(keys::thirddrift, driftcomplete, 3, "3 times  Complete Drift");
    invoke("GameCompleteDrift", panelDelaySeconds);
}

void GameController::_ChechpointGameComplete() {
    fixTaskReward(checkPointCash);
    show(SelectedPoint, false);
    playCompleteSound();
    rand = GetRandom(0, 5);
    show(checkpointPanel, false);
    // Checkpoint and stunt tasks both end here, and only stunts have a first-time bonus and a
    // milestone. The draw above is for the shared range, whereas the next stunt is drawn in
    // StuntModeComplete.
    if (isStunt) {
        payFirstCompletion(keys::Firststunt);
        ++stuntcomplete;
        payMilestone(keys::thirdstunt, stuntcomplete, 5);
    }
    invoke("GameComplete", panelDelaySeconds);
    // Here the advertisement is due after 1 s, along with the panel. The other three completions
    // request it from their panel method, so it comes 1 s after the panel, 2 s after the finish.
    invoke("ShowAds", adDelaySeconds);
}

void GameController::GameCompleteParkour() {
    invoke("ShowAds", adDelaySeconds);
    show(CheckpoinMode_UI, false);
    show(GameCompletePanel, true);
    write(TotalCashText, std::to_string(engine::PrefsStore::current().getInt(keys::GameScore)));
    // The count-up passes its running value to chengeText and calls UpdateTotalCash at its end,
    // which banks the reward. That is why TotalCashText, written just before, still shows the
    // balance without it.
    engine::Tween::countUp(gameObject(), {0.0f, static_cast<float>(taskReward_), "chengeText", "UpdateTotalCash"});
    show(envCash, true);
}

void GameController::GameCompleteTime() {
    show(GameCompletePanel, true);
    write(TotalCashText, std::to_string(engine::PrefsStore::current().getInt(keys::GameScore)));
    engine::Tween::countUp(gameObject(), {0.0f, static_cast<float>(taskReward_), "chengeText1", "UpdateTotalCash1"});
    invoke("ShowAds", adDelaySeconds);
}

void GameController::GameCompleteDrift() {
    invoke("ShowAds", adDelaySeconds);
    // The draw waits until now because _DriftGameComplete needed the old index to find the reward.
    rand = GetRandom(0, 5);
    driftingVal = 0.0f;
    isTaskComplete = false;
    show(CheckpoinMode_UI, false);
    show(driftmode_UI, false);
    show(GameCompletePanel, true);
    write(TotalCashText, std::to_string(engine::PrefsStore::current().getInt(keys::GameScore)));
    engine::Tween::countUp(gameObject(),
                           {0.0f, static_cast<float>(taskReward_), "chengeTextdrift", "UpdateTotalCashDrift"});
}

void GameController::GameComplete() {
    show(CheckpoinMode_UI, false);
    write(TotalCashText, std::to_string(engine::PrefsStore::current().getInt(keys::GameScore)));
    show(GameCompletePanel, true);
    engine::Tween::countUp(gameObject(), {0.0f, static_cast<float>(taskReward_), "chengeText", "UpdateTotalCash"});
}

// Count-up callbacks ---------------------------------------------------------------------------

void GameController::chengeText(float value) { write(RewardCashText, wholeNumberText(value)); }
// The text callbacks differ in name only. GameCompleteTime passes this one, GameCompleteDrift the
// one below, and the parkour and checkpoint panels use chengeText.
void GameController::chengeText1(float value) { write(RewardCashText, wholeNumberText(value)); }
void GameController::chengeTextdrift(float value) { write(RewardCashText, wholeNumberText(value)); }
void GameController::UpdateTotalCashText(float value) { write(TotalCashText, wholeNumberText(value)); }
void GameController::UpdateTotalCashText1(float value) { write(TotalCashText, wholeNumberText(value)); }
void GameController::UpdateTotalCashTextDrift(float value) { write(TotalCashText, wholeNumberText(value)); }
// totalCashText and TotalCashText are two separate labels. This writes the one filled in start,
// while the UpdateTotalCashText callbacks write the one on the completion panel.
void GameController::updatekro(float value) { write(totalCashText, wholeNumberText(value)); }

// Each call adds taskReward_ to the balance again, so it must run once per completion, as the end
// of the reward count-up. The second count-up then shows the total rising, with no method to call
// when it ends.
void GameController::bankTaskReward(const char* updateMethod) {
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int before = store.getInt(keys::GameScore);
    const int after = bankReward(store, taskReward_);
    engine::Tween::countUp(gameObject(), {static_cast<float>(before), static_cast<float>(after), updateMethod, ""});
}

void GameController::UpdateTotalCash() { bankTaskReward("UpdateTotalCashText"); }
void GameController::UpdateTotalCash1() { bankTaskReward("UpdateTotalCashText1"); }

void GameController::UpdateTotalCashDrift() {
    const float total = static_cast<float>(bankReward(engine::PrefsStore::current(), taskReward_));
    // From the total to itself: the panel shows the new total at once.
    engine::Tween::countUp(gameObject(), {total, total, "UpdateTotalCashTextDrift", ""});
}

void GameController::UpdateDiamond() {
    playCompleteSound();
    // Reads the balance back from the store, so the change must be stored before this is called,
    // as spendDiamond does.
    write(totalDiamondsText, std::to_string(engine::PrefsStore::current().getInt(keys::Diamonds)));
}

// Adds any amount outside the task reward, such as the one DoubleCash passes, and counts up the
// label that start filled. The new balance is stored before the animation begins.
void GameController::UpdateTotalGameCash(int newcash) {
    playCompleteSound();
    engine::PrefsStore& store = engine::PrefsStore::current();
    const int before = store.getInt(keys::GameScore);
    const int after = addToBalance(store, keys::GameScore, newcash);
    engine::Tween::countUp(gameObject(), {static_cast<float>(before), static_cast<float>(after), "updatekro", ""});
}

// Per-frame step -------------------------------------------------------------------------------

void GameController::update() {
    // Each Start method clears both flags through closePreviousTask and sets at most one, so a
    // frame does the drift display or the clock, not both.
    if (isDrifting) updateDriftDisplay();
    if (isTimemode) updateClock();
}

void GameController::updateDriftDisplay() {
    write(driftDistanceText, wholeNumberText(DriftScript::driftdistance));
    // The text is written before the target is tested, so the figure that reached it is the last
    // one shown. With a target of 5000 and a score of 5012 the label gets 5012, turns green and
    // then stands still.
    if (!isTaskComplete) write(driftAddText, wholeNumberText(driftAdd) + "/");
    if (driftAdd >= TotalDriftToComplete) {
        isTaskComplete = true;
        if (driftAddText) driftAddText->color = targetReachedColor;
        if (TotalDriftText) TotalDriftText->color = targetReachedColor;
    }
}

void GameController::updateClock() {
    // The second test sees the time just reduced. With 0.010 s left and a frame of 0.016 s the
    // clock drops to -0.006, is displayed as "00:00:00" and the trial fails in that same frame.
    if (!isTimeTaskComplete && currentTime > 0.0f) {
        currentTime -= engine::Time::deltaTime();
        write(TimeText, FormatTime(currentTime));
    }
    if (!isTimeTaskComplete && currentTime <= 0.0f) {
        engine::Log::info("Game Fail");
        // The trial is over until the next accept: the time-out panel and its advertisement
        // come once, and time bought while the panel is open does not restart the clock.
        isTimeTaskComplete = true;
        FaildtoCompleteTime();
    }
}

// Stunt and parkour ----------------------------------------------------------------------------

void GameController::FailetoStunt() {
    playCompleteSound();
    show(GameFailStuntPanel, true);
    // An earlier countdown that ran out has disabled the button, so it is enabled again before the
    // new countdown starts.
    if (ReviveButton) ReviveButton->interactable = true;
    startSequence(CountDown());
}

void GameController::placeCar(const engine::Transform& pose) {
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    if (!car) return;
    // Moves the car while it is inactive and without leftover velocity, so it stands at the new
    // pose instead of continuing its old motion from there.
    car->setActive(false);
    if (auto* body = car->getComponent<engine::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
    car->transform().setPosition(pose.position());
    car->transform().setRotation(pose.rotation());
    car->setActive(true);
}

void GameController::StuntModeComplete() {
    playCityMusic();
    // For other tasks only the music, the offer volumes and driftingVal are restored. For a stunt,
    // closeStunt comes last because it clears isStunt, the flag this block depends on.
    if (isStunt) {
        if (carPosition) placeCar(*carPosition);
        randstunt = GetRandom(8, 13);
        closeStunt();
    }
    show(AllCheckPoints, true);
    driftingVal = 1.0f;
}

void GameController::PlayAgainLevelsMode() {
    // Restores the checkpoint count, the handling and the stunt drive layout. It neither chooses a
    // route nor moves the car.
    if (ReviveButton) ReviveButton->interactable = true;
    currentPoint = 0;
    setHandling(engine::HandlingPreset::Standard);
    setDriveLayout(engine::Drivetrain::AllWheel);
}

// Time trial -----------------------------------------------------------------------------------

namespace {

/// At least two digits, zero-padded after the sign ("05", "-01", "125").
std::string twoDigits(long long value) {
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

// Builds minutes, seconds and tenths. For 75.46 the whole part is 75, giving 1 minute and 15
// seconds, the tenths are 4.6 and round to 5, and the result is "01:15:05".
std::string GameController::FormatTime(float time) {
    // Not-a-number reads as 0 and huge values stop at the 32-bit range rather than overflowing.
    const int whole = static_cast<int>(std::clamp(std::trunc(std::isnan(time) ? 0.0f : time), -2.1e9f, 2.1e9f));
    const int minutes = whole / 60;
    const int seconds = whole - 60 * minutes;
    // The last group is rounded, not cut off, so it can reach 10: 9.97 leaves 9.7 here and gives
    // "00:09:10". An infinite time makes fmod return not-a-number, which the next line turns into
    // 0.
    const float tenths = std::fmod(time * 10.0f, 10.0f);
    const long long roundedTenths = std::isnan(tenths) ? 0 : std::llround(tenths);
    return twoDigits(minutes) + ":" + twoDigits(seconds) + ":" + twoDigits(roundedTenths);
}

void GameController::FaildtoCompleteTime() {
    engine::GameObject* route = SelectedPoint.get();
    show(SelectedPoint, false);
    if (route) {
        // The smaller of the count at the start and the present count is used, so the loop stays
        // within the children that exist. Closing each checkpoint lets a retry begin with just the
        // first one open.
        const int checkpoints = std::min(totalChilds, route->transform().childCount());
        for (int i = 0; i < checkpoints; ++i) route->transform().child(i)->gameObject().setActive(false);
    }
    show(Timemode_UI, false);
    show(CheckpoinMode_UI, false);
    show(FailPanelTimeMode, true);
    invoke("ShowAds", adDelaySeconds);
}

// A time-out does not draw a new rand, so this repeats the same route with its full time.
// StartTimeTrialMode also closes the fail panel through closePreviousTask.
void GameController::PlayTimeModeAgain() { StartTimeTrialMode(); }

// Drift run ------------------------------------------------------------------------------------

void GameController::FaildtoCompleteDrift() {
    show(SelectedPoint, false);
    playCompleteSound();
    show(driftmode_UI, false);
    show(CheckpoinMode_UI, false);
    show(FailPanel, true);
    invoke("ShowAds", adDelaySeconds);
}

void GameController::drift2x() {
    if (!spendDiamond()) return;
    // The step is added, not multiplied: from the 1 set in start, driftingVal goes to 3 and then
    // to 5. Nothing changes if the diamond could not be paid.
    driftingVal += driftMultiplierStep;
}

// The failed run left rand as it was, so the same route and target come up again with the score
// back at 0.
void GameController::PlayAgainDriftMode() { StartDriftingMode(); }

void GameController::DriftComplete() { engine::Log::info("Drifting........."); }

// Helps ----------------------------------------------------------------------------------------

bool GameController::spendDiamond() {
    engine::PrefsStore& store = engine::PrefsStore::current();
    // The test keeps the balance from going below zero. Callers must do their own checks first and
    // act only on true, because the diamond is gone once this returns.
    if (store.getInt(keys::Diamonds) < 1) return false;
    addToBalance(store, keys::Diamonds, -1);
    UpdateDiamond();
    return true;
}

void GameController::ResetCar() {
    // Ignores further presses until ResetCarTime releases the lock 1 s later. The lock is taken
    // before the car is looked up, so the release is already scheduled when there is no car.
    if (ResetCarTimeCheck) return;
    ResetCarTimeCheck = true;
    startSequence(ResetCarTime());
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    if (!car) return;
    car->setActive(false);
    if (auto* body = car->getComponent<engine::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
    oneplus = 1;
    engine::Transform& pose = car->transform();
    // Lifts the car by one unit, so that it drops back onto its wheels instead of being turned
    // inside the ground.
    pose.setPosition(pose.position() + glm::vec3(0.0f, static_cast<float>(oneplus), 0.0f));
    // The rotation's quaternion components read as Euler degrees: each lies in -1..1, so the
    // car comes out within about a degree of upright, heading about rot degrees.
    const glm::quat q = pose.rotation();
    pose.setEulerAngles(glm::vec3(q.x, q.y + static_cast<float>(rot), q.z));
    // Each reset heads a quarter turn further, about 90 degrees the first time and 180 the next,
    // which helps a car that is facing a wall.
    rot += 90;
    car->setActive(true);
    oneplus = 0;
}

engine::Sequence GameController::ResetCarTime() {
    co_await engine::seconds(flipLockSeconds);
    ResetCarTimeCheck = false;
}

void GameController::ResetCarLastPoint() {
    MediationAdsManager* ads = MediationAdsManager::instance.get();
    // Without a wrapper or a ready video nothing happens and resetcarstatus keeps its value. The
    // car is not moved here: the method only shows the video and raises the flag.
    if (!ads || !ads->isRewardedVideoAvailable()) return;
    ads->ShowRewardedVideo();
    resetcarstatus = true;
}

void GameController::RespawnCar() {
    // Clears the mark that a fail has been handled, so the next fail counts again.
    DriftScript::isfinish = false;
    if (ReviveButton) ReviveButton->interactable = true;
    show(GameFailStuntPanel, false);
    engine::GameObject* car = VehicleManagerScript::SelectedCar.get();
    if (!car) return;
    // STOP_CAR froze the body by making it kinematic. That is undone before placeCar, so the car
    // can drive once it stands at the respawn point.
    if (auto* body = car->getComponent<engine::RigidBody>()) body->setKinematic(false);
    if (const engine::Transform* pose = lastCheckpointPosition.get()) placeCar(*pose);
    else engine::Log::warning("GameController: no respawn point; the car stays where it is");
}

engine::Sequence GameController::CountDown() {
    // A fail after a respawn starts a fresh offer; the countdown of the earlier fail stands
    // down instead of cutting the new offer short.
    const std::uint32_t run = ++countDownRun_;
    for (int digit = reviveCountFrom; digit >= 0; --digit) {
        write(counterText, std::to_string(digit));
        co_await engine::seconds(1.0f);
        // Checked after each wait, since a new fail or a new task may have raised the number
        // meanwhile. Left undisturbed, the digits 5 to 0 take six waits, so the button is disabled
        // after 6 s.
        if (run != countDownRun_) co_return;
    }
    if (ReviveButton) ReviveButton->interactable = false;
    ShowAds();
}

void GameController::ShowAds() {
    if (MediationAdsManager* ads = MediationAdsManager::instance.get()) ads->ShowInterstitial();
    else engine::Log::info("GameController: no ad mediation wrapper; no interstitial");
}

void GameController::SkipCheckpoint() {
    engine::GameObject* route = SelectedPoint.get();
    engine::Transform* target = route ? route->transform().child(skipNo) : nullptr;
    // The target is checked before the diamond is spent, so a route with too few checkpoints costs
    // the player nothing.
    if (!target) {
        engine::Log::warning("GameController: the running route has no checkpoint " + std::to_string(skipNo) +
                             " to skip to");
        return;
    }
    if (!spendDiamond()) return;
    skipPointPos = target;
    placeCar(*target);
    // skipNo counts from 0, so the first skip goes to child 0, the second to child 1 and the third
    // to child 2. The third brings it to 3, which hides the button and restarts the index.
    if (++skipNo == skipsPerParkour) {
        show(skipBtn, false);
        skipNo = 0;
    }
}

void GameController::Increase5Seconds() {
    if (!spendDiamond()) return;
    // The bonus is the constant's 10 seconds, whatever the method name says.
    currentTime += timeBonusSeconds;
}

// Pays the doubled amount through UpdateTotalGameCash and keeps it for the next call. For a reward
// of 500 the first call adds 1000 and the second 2000, separately from the reward that
// bankTaskReward stores.
void GameController::DoubleCash() {
    // Repeated doubling stops at the 32-bit limit instead of wrapping round.
    doubledReward_ = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{doubledReward_} * 2, INT32_MIN, INT32_MAX));
    UpdateTotalGameCash(doubledReward_);
}

// Only brings the offer volumes back. The flags and the route of the running task stay until the
// next Start method closes them.
void GameController::LeaveCurrentLevel() { show(AllCheckPoints, true); }

// Shows the cash banner for 4 s. payFirstCompletion starts it and goes on at once, so the payment
// does not wait for the banner.
engine::Sequence GameController::BonusCashRoutine() {
    show(bonusCash, true);
    co_await engine::seconds(bannerSeconds);
    show(bonusCash, false);
}

engine::Sequence GameController::BonusDiamondsRoutine() {
    show(bonusDiamonds, true);
    co_await engine::seconds(bannerSeconds);
    show(bonusDiamonds, false);
}

}  // namespace game
