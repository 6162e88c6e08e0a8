#pragma once
// The main menu's own dialogues and links: the privacy dialogue shown once, the offer to rate
// the game (20 diamonds, every other arrival until taken), the exit dialogue on the back key,
// the maker's other games, the privacy page and the player's advertising-consent answer. When
// the menu scene is created it releases what the previous scene left cached.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class MainMenuScript : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<MainMenuScript>& c);

    engine::Ref<engine::GameObject> ExitDialouge;  ///< asks whether to quit
    engine::Ref<engine::GameObject> RateDialouge;  ///< the offer to rate the game
    engine::Ref<engine::GameObject> privacyDial;   ///< the privacy and consent dialogue

    /// Creation: asks the engine to release the assets nothing references any longer.
    void awake() override;
    /// Each arrival: the privacy dialogue the first time, the rating offer on odd counts.
    void start() override;
    /// The back key (Escape) opens the exit dialogue, once a press.
    void update() override;

    /// Passes the player's answer to the ad mediation service (true: consent given).
    void SetConsent(bool status);
    /// Opens the privacy-policy page of the build settings.
    void PrivacyClick();
    /// Shows the exit dialogue and an interstitial through the mediation wrapper.
    void ShowExitdialouge();
    void ConfirmExit();
    void CancleExit();
    /// The rating offer's accept: with a network connection, opens the game's store page,
    /// takes the offer and pays 20 diamonds; offline it does nothing.
    void LikeClicked();
    void LaterClicked();
    /// Opens the store's search for the maker's games.
    void MoreApps_Clicked();
};

}  // namespace game
