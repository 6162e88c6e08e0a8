#pragma once
// The level driver of the free-driving city. Mode volumes offer five tasks (stunt, parkour,
// time trial, checkpoint run, drift run); accepting one picks a route under
// "CheckPointsLevels" and puts the car at its start; the car's contact handler advances the
// route and calls the completion routines here, which pay the bonuses at once and count the
// reward up on the task-complete panel one second later. Fail volumes open a fail panel with a
// six-second revive offer paid by a rewarded video; the time trial's clock and the drift
// display run in the per-frame step; paid helps (skip, time bonus, drift multiplier) cost a
// diamond each. The running task's state lives in class-wide values that the contact handler,
// the drift sampling and the rewarded-video routing read and write directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {
class AudioSource;
class Button;
class CarController;
class Text;
}  // namespace engine

namespace game {

class NetworkAdsManager;

class GameController : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<GameController>& c);

    // Class-wide task state ------------------------------------------------------------------
    static inline bool isDrifting = false;          ///< a drift run has been started
    static inline bool isTimemode = false;          ///< a time trial has been started
    static inline bool isTimeTaskComplete = false;  ///< the time trial has ended; stops its clock
    static inline int checkPointCash = 0;           ///< cash reward of the offered or running task
    static inline int Total_checkPoints = 0;        ///< checkpoints to pass
    static inline int currentPoint = 0;             ///< checkpoints passed
    static inline float driftAdd = 0.0f;            ///< drift score accumulated
    static inline float TotalDriftToComplete = 0.0f;  ///< drift score to reach
    static inline bool isparkour = false;           ///< a parkour task is running
    static inline bool isStunt = false;             ///< a stunt task is running
    static inline engine::Ref<engine::GameObject> SelectedPoint;  ///< route of the running task
    static inline int TotalChilds = 0;              ///< checkpoints under SelectedPoint
    static inline engine::Ref<engine::Transform> lastCheckpointPosition;  ///< respawn pose
    static inline engine::Ref<engine::Transform> skipPointPos;  ///< where the last paid skip went
    static inline float driftingVal = 1.0f;         ///< drift multiplier of the drift sampling
    static inline engine::Ref<GameController> instence;  ///< the live level driver
    static inline bool resetcarstatus = false;      ///< a respawn video is pending

    // Scene references and per-visit state, in declaration order -----------------------------
    engine::Ref<engine::GameObject> GameCompletePanel;
    int rand = 0;         ///< route 0-4: time trial, checkpoint run, drift run
    int randparkour = 5;  ///< route 5-7: parkour
    int randstunt = 8;    ///< route 8-12: stunt group
    engine::Ref<engine::Text> RewardCashText;
    engine::Ref<engine::Text> TotalCashText;
    engine::Ref<engine::GameObject> TimeTrialPanel;
    engine::Ref<engine::GameObject> Timemode_UI;
    engine::Ref<engine::Text> _timetocompleteText;
    engine::Ref<engine::Text> _timeTrialCashText;  ///< reward on the time-trial offer panel
    engine::Ref<engine::Text> TimeText;
    std::vector<float> TimeArray;  ///< seconds allowed per time-trial route
    float currentTime = 0.0f;      ///< seconds left in the time trial
    engine::Ref<engine::GameObject> FailPanelTimeMode;
    engine::Ref<engine::GameObject> checkpointPanel;
    engine::Ref<engine::GameObject> CheckpoinMode_UI;
    engine::Ref<engine::GameObject> AllCheckPoints;
    engine::Ref<engine::GameObject> CheckPointsLevels;
    engine::Ref<engine::Text> _checkpointCashText;
    engine::Ref<engine::Text> _TotalCheckpoints;
    std::vector<int> CheckpointArray;  ///< checkpoints to pass per route (13)
    std::vector<int> CashArray;        ///< cash reward per route (13)
    engine::Ref<engine::GameObject> driftPanel;
    engine::Ref<engine::GameObject> driftmode_UI;
    std::vector<float> TotalDriftDistance;  ///< drift score to reach per drift route (5)
    std::vector<int> DriftCashArray;        ///< cash reward per drift route (5)
    engine::Ref<engine::Text> driftDistanceText;
    engine::Ref<engine::Text> TotalDriftText;
    engine::Ref<engine::Text> driftAddText;
    engine::Ref<engine::Text> totalDriftTextpanel;
    engine::Ref<engine::Text> DriftRewardText;
    engine::Ref<engine::GameObject> ParkourPanel;
    engine::Ref<engine::Text> _parkourRewardCashText;
    engine::Ref<engine::GameObject> stuntPanel;
    engine::Ref<engine::GameObject> GameFailStuntPanel;
    engine::Ref<engine::Text> _StuntPointCashText;
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Button> ReviveButton;
    engine::Ref<engine::GameObject> FailPanel;
    engine::Ref<engine::GameObject> envCash;
    engine::Ref<engine::GameObject> City;
    engine::Ref<engine::GameObject> Stunts;
    engine::Ref<engine::GameObject> StuntPosition;
    engine::Ref<engine::Transform> carPosition;
    engine::Ref<engine::Text> totalCashText;
    engine::Ref<engine::Text> totalDiamondsText;
    bool isTaskComplete = false;  ///< the drift target has been reached in this run
    engine::Ref<engine::CarController> inst;
    int totalChilds = 0;
    int rot = 90;
    int skipNo = 0;
    engine::Ref<engine::GameObject> skipBtn;
    int currentCashVal = 0;
    engine::Ref<NetworkAdsManager> NetworkAds;  ///< the ad network wrapper, found at start
    engine::Ref<engine::AudioSource> GameSound;
    engine::Ref<engine::AudioSource> DriftSound;
    engine::Ref<engine::AudioSource> DiamondSound;
    engine::Ref<engine::AudioSource> completeSound;
    engine::Ref<engine::GameObject> bonusCash;
    engine::Ref<engine::GameObject> bonusDiamonds;
    engine::Ref<engine::Text> bonusdiamondsText;
    int stuntcomplete = 0;    ///< stunt completions in this visit
    int timecomplete = 0;     ///< time-trial completions in this visit
    int driftcomplete = 0;    ///< drift completions in this visit
    int parkourcomplete = 0;  ///< parkour completions in this visit
    int oneplus = 0;
    bool ResetCarTimeCheck = false;
    int lastNumber = 0;  ///< the value the route draw returned last

    /// Scene start: resets the visit's counters and task flags, publishes instence and shows
    /// the balances.
    void start() override;
    /// Per frame: the drift display while a drift run has been started, the time-trial clock
    /// while a time trial has been started.
    void update() override;

    // Offer and withdraw (called by the contact handler) --------------------------------------
    void ShowStuntMode();
    void ShowParkourMode();
    void ShowTimeTrialMode();
    void ShowCheckPointsMode();
    void ShowDriftMode();
    void HideStuntMode();
    void HideParkourMode();
    void HideTimeTrialMode();
    void HideCheckPointsMode();
    void HideDriftMode();

    // Accept and redraw (bound to the offer panels' controls) ---------------------------------
    void StartStuntMode();
    void StartParkourMode();
    void StartTimeTrialMode();
    void StartCheckPointMode();
    void StartDriftingMode();
    void changeTarget();
    void ChangeParkourTarget();
    void ChangeStuntTarget();

    /// Chooses the route of the task being started, shows it and its first checkpoint and puts
    /// the car at its start (the stunt start pose for a stunt).
    void CheckPointMode();
    /// A whole number in [min, max) different from the latest draw of any kind.
    int GetRandom(int min, int max);

    // Completions (called by the contact handler) ---------------------------------------------
    void _ParkourModeGameComplete();
    void _TimeTrialGameComplete();
    void _DriftGameComplete();
    void _ChechpointGameComplete();

    // Task-complete panels (delayed calls, 1 s after the completion) --------------------------
    void GameCompleteParkour();
    void GameCompleteTime();
    void GameCompleteDrift();
    void GameComplete();

    // Count-up callbacks: each writes the value's integer part into its text -----------------
    void chengeText(float value);
    void chengeText1(float value);
    void chengeTextdrift(float value);
    void UpdateTotalCashText(float value);
    void UpdateTotalCashText1(float value);
    void UpdateTotalCashTextDrift(float value);
    void updatekro(float value);
    // Count-up ends: bank the reward into "GameScore" and "Best" ------------------------------
    void UpdateTotalCash();
    void UpdateTotalCash1();
    void UpdateTotalCashDrift();

    /// Plays the completion sound and shows "Diamonds" in the city display.
    void UpdateDiamond();
    /// Pays newcash into "GameScore" (not "Best") and counts the city cash total up.
    void UpdateTotalGameCash(int newcash);

    // Stunt and parkour -----------------------------------------------------------------------
    /// A fail volume or a bomb: opens the fail panel and starts its six-second revive offer.
    void FailetoStunt();
    /// Leaves the running stunt (car back at carPosition) and returns to free driving: city
    /// music, mode volumes and the normal drift multiplier come back whatever task ran.
    void StuntModeComplete();
    /// Prepares a replay of the stunt: counter to 0, standard handling, all-wheel drive.
    void PlayAgainLevelsMode();

    // Time trial --------------------------------------------------------------------------------
    /// The clock's "minutes:seconds:tenths" text, each field at least two digits; the tenths
    /// field is rounded, so it reads 00 to 10 (9.96 s shows 00:09:10). A member so that tools
    /// reach it by name like the other operations.
    std::string FormatTime(float time);
    /// The time-out: hides the route and the displays, shows the time-out panel and requests an
    /// interstitial 1 s later.
    void FaildtoCompleteTime();
    /// Starts the time trial again on the current route.
    void PlayTimeModeAgain();

    // Drift run ---------------------------------------------------------------------------------
    /// The drift run ended below its target: hides the route and displays, shows the drift
    /// failure panel and requests an interstitial 1 s later.
    void FaildtoCompleteDrift();
    /// Buys two more drift multiplier points for one diamond (1, 3, 5, ...).
    void drift2x();
    /// Starts the drift run again on the current route.
    void PlayAgainDriftMode();
    /// Writes "Drifting........." to the log.
    void DriftComplete();

    // Helps -------------------------------------------------------------------------------------
    /// Flips the car upright one unit higher where it is, turning it to the next heading of
    /// rot; locked for 1 s after each flip.
    void ResetCar();
    /// Clears the flip lock 1 s after a flip.
    engine::Sequence ResetCarTime();
    /// The revive offer: shows a rewarded video of the ad mediation service when one is
    /// available and marks the respawn as pending; otherwise does nothing.
    void ResetCarLastPoint();
    /// The paid respawn: clears the fail state, closes the fail panel and puts the car at the
    /// last checkpoint touched, standing still.
    void RespawnCar();
    /// The revive countdown: 5 to 0, one digit a second, then the revive offer is switched off
    /// and an interstitial is requested.
    engine::Sequence CountDown();
    /// Asks the ad mediation service for an interstitial.
    void ShowAds();
    /// Parkour skip for one diamond: the car goes to the route's checkpoint skipNo (the first
    /// three in turn); the skip control hides after the third.
    void SkipCheckpoint();
    /// Ten more seconds of time trial for one diamond.
    void Increase5Seconds();
    /// Pays twice the last completed task's reward into "GameScore" with the city total counting
    /// up; each further call doubles that payment again. The banked reward stays as it is.
    void DoubleCash();
    /// Shows the mode volumes again; the running task is left as it is.
    void LeaveCurrentLevel();

    /// Shows the first-completion banner for 4 s.
    engine::Sequence BonusCashRoutine();
    /// Shows the milestone banner for 4 s.
    engine::Sequence BonusDiamondsRoutine();

private:
    /// The first step of every accept: closes what the previous task left open, running or
    /// ended — its route and open checkpoints, its displays and end panels, its clocks and fail
    /// state, a stunt's park and drive layout, a parkour's hidden cash and skip control, a drift's
    /// music — and clears every task flag (the accept then sets its own), so nothing of it
    /// steers or counts for the new task.
    void closePreviousTask();
    /// Leaving a stunt: its group hidden, the revive offer on, the task display hidden, the
    /// flag cleared and rear-wheel drive again.
    void closeStunt();
    /// City music back on, drift music silent (when music is on).
    void playCityMusic();
    /// Fixes the reward a completed task pays: the panel counts it up and banks it, whatever
    /// happens to checkPointCash meanwhile, and DoubleCash doubles it.
    void fixTaskReward(int reward);
    /// The route at index of "CheckPointsLevels" (the first child of the group at index for a
    /// stunt), or nullptr after one log line when there is none or it has no checkpoint.
    engine::GameObject* routeAt(int index, bool stuntGroup) const;
    /// Pays the 1,000 first-completion bonus unless flag is set; logLine goes first when paid.
    void payFirstCompletion(std::string_view flag, std::string_view logLine = {});
    /// Pays the 10-diamond milestone when count equals number and flag is clear; logLine goes
    /// to the log after the task display is hidden.
    void payMilestone(std::string_view flag, int count, int number, std::string_view logLine = {});
    /// Banks checkPointCash and counts the panel total up with updateMethod.
    void bankTaskReward(const char* updateMethod);
    /// Writes the passed / required counter through the active car's contact handler.
    void showCheckpointCount();
    void playCompleteSound();

    /// Writes the drift sample and score; freezes the score in green once the target is met.
    void updateDriftDisplay();
    /// Counts the time trial down by the frame's game time and ends it at 0, once.
    void updateClock();
    /// Takes one diamond and refreshes the diamond total; false (nothing spent) without one.
    bool spendDiamond();
    /// Deactivates the car, stops it, puts it at pose and activates it again.
    static void placeCar(const engine::Transform& pose);

    int taskReward_ = 0;     // reward of the task completed last, banked when its count-up ends
    int doubledReward_ = 0;  // the last task reward, doubled by every DoubleCash
    std::uint32_t countDownRun_ = 0;  // the latest fail's countdown; earlier ones stand down
    // The drift texts' scene colours, restored when a drift run starts after a green one.
    engine::Color driftAddColor_{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color totalDriftColor_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
