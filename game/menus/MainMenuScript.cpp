/*
 * Drives the menu's dialogues from integers kept in the preferences store, so what opens on
 * arrival depends on earlier visits. Creation frees unused materials, start reads and updates the
 * stored values, and after that the dialogues change only through the back key and the handlers
 * registered in describe. Consent, interstitials and the diamond reward are handed to other live
 * objects, each looked up at the moment of use and replaced by a log warning when absent.
 */
#include "game/menus/MainMenuScript.h"

#include <string>

#include "engine/ads/AdMediationService.h"
#include "engine/ads/BuildSettings.h"
#include "engine/application/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/media/MaterialLibrary.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MediationAdsManager.h"
#include "game/state/Keys.h"

namespace game {

// The strings are the names members are registered under; renaming a C++ member does not change
// them.
void MainMenuScript::describe(engine::ClassInfo<MainMenuScript>& c) {
    using S = MainMenuScript;
    c.field("ExitDialouge", &S::ExitDialouge);
    c.field("RateDialouge", &S::RateDialouge);
    c.field("privacyDial", &S::privacyDial);
    c.method("SetConsent", &S::SetConsent);
    c.method("PrivacyClick", &S::PrivacyClick);
    c.method("ShowExitdialouge", &S::ShowExitdialouge);
    c.method("ConfirmExit", &S::ConfirmExit);
    c.method("CancleExit", &S::CancleExit);
    c.method("LikeClicked", &S::LikeClicked);
    c.method("LaterClicked", &S::LaterClicked);
    c.method("MoreApps_Clicked", &S::MoreApps_Clicked);
}

using engine::setActive;

void MainMenuScript::awake() {
    // The previous scene's objects are gone by now: what only the caches still hold is theirs.
    const std::size_t released = engine::MaterialLibrary::instance().unloadUnused();
    engine::Log::info("MainMenuScript: released " + std::to_string(released) + " unused materials");
}

void MainMenuScript::start() {
    engine::PrefsStore& store = engine::PrefsStore::current();
    // The value is stored before the player answers, so a later start finds 1 and leaves the
    // dialogue alone.
    if (store.getInt(keys::g) == 0) {
        store.setInt(keys::g, 1);
        setActive(privacyDial, true);
    }
    const int rated = store.getInt(keys::AlreadyRated, 0);
    const int count = store.getInt(keys::RateCont, 0);
    // From an empty store the first start reads 0 and hides the offer, the second reads 1 and
    // shows it, the third reads 2 and hides it.
    setActive(RateDialouge, count % 2 == 1 && rated == 0);
    store.setInt(keys::RateCont, count + 1);
}

void MainMenuScript::update() {
    if (engine::Input::getKeyDown(engine::KeyCode::Escape)) ShowExitdialouge();
}

void MainMenuScript::SetConsent(bool status) {
    if (engine::AdMediationService* ads = engine::AdMediationService::currentOrNull()) ads->setConsent(status);
    else engine::Log::warning("MainMenuScript: no ad mediation service to take the consent answer");
}

void MainMenuScript::PrivacyClick() { engine::Application::openUrl(engine::BuildSettings::current().privacyPolicyUrl); }

void MainMenuScript::ShowExitdialouge() {
    setActive(ExitDialouge, true);
    if (MediationAdsManager* ads = MediationAdsManager::instance.get()) ads->ShowInterstitial();
    else engine::Log::warning("MainMenuScript: no ad mediation wrapper; no interstitial");
}

void MainMenuScript::ConfirmExit() { engine::Application::quit(); }

void MainMenuScript::CancleExit() { setActive(ExitDialouge, false); }

void MainMenuScript::LikeClicked() {
    // Returning here leaves the offer open and unrecorded, so the player can accept again once
    // connected.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    engine::Application::openUrl(engine::BuildSettings::current().storeLinks.gamePagePrefix +
                                 engine::Application::identifier());
    engine::PrefsStore::current().setInt(keys::AlreadyRated, 1);
    setActive(RateDialouge, false);
    if (MainMenu* garage = MainMenu::inst.get()) garage->AddDiamonds(20);
    else engine::Log::warning("MainMenuScript: no garage to pay the rating reward");
}

// AlreadyRated stays unset, so the offer returns two starts later.
void MainMenuScript::LaterClicked() { setActive(RateDialouge, false); }

void MainMenuScript::MoreApps_Clicked() { engine::Application::openUrl(engine::BuildSettings::current().storeLinks.moreGames); }

}  // namespace game
