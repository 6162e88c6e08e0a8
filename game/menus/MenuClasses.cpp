/*
 * Fills the class registry with the menu and advertising classes, then ties two static offer flags
 * to the functions that pay them. The registry names are plain strings, separate from the C++
 * class names. When a reward is routed, the set flag picks the function, which looks up its target
 * object at that moment.
 */
#include "game/menus/MenuClasses.h"

#include "engine/core/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/CustomeVehicle.h"
#include "game/menus/GameCompleteScript.h"
#include "game/menus/GameStartScript.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/menus/OpenURL.h"
#include "game/menus/RewardRouting.h"
#include "game/menus/StarsData.h"
#include "game/menus/StoreScript.h"

namespace game {

void registerMenuClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<MediationAdsManager>("MediationAdsManager");
    registry.add<NetworkAdsManager>("NetworkAdsManager");
    registry.add<MainMenu>("MainMenu");
    registry.add<CustomeVehicle>("CustomeVehicle");
    registry.add<MainMenuScript>("MainMenuScript");
    registry.add<GameStartScript>("GameStartScript");
    registry.add<GameCompleteScript>("GameCompleteScript");
    registry.add<OpenURL>("OpenURL");
    registry.add<LevelSelectionScript>("LevelSelectionScript");
    registry.add<StarsData>("StarsData");
    registry.add<StoreScript>("StoreScript");
    // The flag name must match a row of the routing table, or the binding throws. The payment
    // captures nothing, so it converts to a plain function pointer and never holds a garage from
    // an earlier scene.
    bindPendingReward("MainMenu.diamondStatus", &MainMenu::diamondStatus, [] {
        if (MainMenu* garage = MainMenu::inst.get()) garage->AddDiamonds(1);
        else engine::Log::warning("Reward routing: no garage to pay the video's diamond");
    });
    bindPendingReward("StoreScript.GiveReward", &StoreScript::GiveReward, [] {
        if (StoreScript* store = StoreScript::storeInst.get()) store->GiveCash();
        else engine::Log::warning("Reward routing: no store to count the video for");
    });
}

}  // namespace game
