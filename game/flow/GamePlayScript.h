#pragma once
// The in-level flow of the numbered levels. The start-up applies the sound settings, shows the
// level caption and runs the 3-2-1 countdown that hands the driving controls to the player;
// the per-frame step pays the two one-time diamond bonuses and drives the loading bar. The
// heads-up display's buttons land here: pause and settings, the fail panel with its six-second
// revive offer, game over, level complete (unlock, count-up, banking, the doubled reward),
// next, restart and home, and the driving aids, tail lights and car resets. The car's contact
// handler reports checkpoints, fail volumes and the goal to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "game/level/GameOverScreen.h"
#include "game/menus/TimedLoader.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Material;
class Text;
}  // namespace engine

namespace game {

/// Home leaves through the timed loader (startingGame, sceneLoadingOperation, loadingBar and
/// StartGame come from it), towards "MainMenu" behind the Loading panel.
class GamePlayScript : public TimedLoader, public GameOverScreen {
public:
    static void describe(engine::ClassInfo<GamePlayScript>& c);

    // Class-wide ------------------------------------------------------------------------------
    /// Where a respawned car is put: carStartpos at level start, then the last checkpoint touched.
    static inline engine::Ref<engine::Transform> lastCheckpointPosition;
    static inline bool resetcar = false;          ///< a respawn video is pending
    static inline bool doublecashstatus = false;  ///< a doubled-reward video is pending
    static inline engine::Ref<GamePlayScript> inst;  ///< the live in-level flow

    // Scene references and state, in declaration order ------------------------------------------
    engine::Ref<engine::GameObject> Controls;  ///< driving controls, shown after the countdown
    engine::Ref<engine::Text> Starttext;       ///< countdown digits
    engine::Ref<engine::Text> levelText;       ///< "Level N"
    engine::Ref<engine::GameObject> PauseDialouge;
    engine::Ref<engine::GameObject> CompleteDialog;
    engine::Ref<engine::GameObject> FailDialog;
    engine::Ref<engine::GameObject> CompleteImg;
    engine::Ref<engine::GameObject> FailedImg;
    engine::Ref<engine::Text> RewardCash;      ///< the level reward counting up
    std::vector<int> Levelscash;               ///< cash per level, indexed by the level number
    std::vector<std::shared_ptr<engine::Material>> backLights;  ///< tail light of each garage car
    std::shared_ptr<engine::Material> backLightMat;             ///< this car's tail light
    engine::Ref<engine::Image> abs;
    engine::Ref<engine::Image> esp;
    engine::Ref<engine::Text> gripText;
    int state = 0;                             ///< grip/drift toggle: 0 grip, 1 drift
    engine::Ref<engine::Transform> carStartpos;
    engine::Ref<engine::GameObject> GameFailStuntPanel;
    engine::Ref<engine::GameObject> doubleCashbtn;
    engine::Ref<engine::Button> ReviveButton;
    engine::Ref<engine::Text> counterText;     ///< revive countdown digits
    engine::Ref<engine::Text> TotalCashText;
    engine::Ref<engine::AudioSource> GameSound;
    engine::Ref<engine::AudioSource> completeSound;
    engine::Ref<engine::Text> diamondText;
    engine::Ref<engine::GameObject> Loading;  ///< the loading panel of the way home

    /// Level start: colour correction, music and sound settings, flags, inst, time scale, the
    /// respawn point, the countdown, the caption and the tail-light material.
    void start() override;
    /// Per frame: the one-time cash and diamond bonuses, then the loading bar while a load runs.
    void update() override;

    // Pause, fail, game over, complete, navigation -------------------------------------------------
    void pausebuttonclicked();
    void Resume();
    void SettingssssClicked();
    /// Opens the fail panel and its six-second revive offer.
    void FailetoStunt();
    void ShowGameOver() override;
    /// Banner, unlock, level-20 bonus, then the complete panel 2 s later with the count-up.
    void ShowGameComplete();
    /// Offers a rewarded video for the doubled reward (network first, then mediation).
    void DoubleCash();
    /// Pays the level's cash twice more; called by the reward routing.
    void GiveDoubleCash();
    void NextClicked();
    void RestartGame();
    /// Leaves for the main menu through the timed loader (StartGame).
    void HomeClicked();

    // Steps invoked by name or by the count-ups ---------------------------------------------------
    void ShowAdGameOver();
    void GameOverFun();
    void ShowAdGameComplete();
    void GameCompleteFun();
    void UpdateTotalCash();
    void chengeText1(float value);
    void updateTotalValues();
    void UpdateTotalCashText(float value);
    void ShowAds();
    /// 5 to 0, a digit a second, then the revive button goes inert.
    engine::Sequence CountDown();
    /// 3, 2, 1, then the caption and digits hide and the controls show.
    engine::Sequence StartText();

    // Driving aids, lights and resets -------------------------------------------------------------
    void Grip();
    void ABS();
    void ESP();
    void RepairCar();
    void LightsStatus(bool status);
    /// Upright where the car stands (the rotation's quaternion components read as degrees).
    void ResetCar();
    /// The revive button: a rewarded video of the mediation service whose reward respawns the car.
    void ResetCarLastPoint();
    /// Puts the car at lastCheckpointPosition, free and at rest; called by the reward routing.
    void Respawncar();
    /// The nitro control: the boost is on while it is held.
    void NoseClicked(bool chek);

protected:
    /// The loader's own step before its guarded start: the loading panel.
    void stepsBeforeStart() override;
    std::string targetScene() const override { return "MainMenu"; }

private:
    /// The level's cash of the level being played, or 0 after one log line when it has none.
    int levelCash() const;
    void playCompleteSound();
    void showTotalCash(float from, float to);

    std::uint32_t countDownRun_ = 0;  // the latest fail's countdown; earlier ones stand down
};

}  // namespace game
