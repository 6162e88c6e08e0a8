#include "game/menus/MenuClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/menus/GameCompleteScript.h"
#include "game/menus/GameStartScript.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"
#include "game/menus/OpenURL.h"
#include "game/menus/StarsData.h"
#include "game/menus/StoreScript.h"

namespace game {

void registerMenuClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<MediationAdsManager>("MediationAdsManager");
    registry.add<NetworkAdsManager>("NetworkAdsManager");
    registry.add<MainMenu>("MainMenu");
    registry.add<MainMenuScript>("MainMenuScript");
    registry.add<GameStartScript>("GameStartScript");
    registry.add<GameCompleteScript>("GameCompleteScript");
    registry.add<OpenURL>("OpenURL");
    registry.add<LevelSelectionScript>("LevelSelectionScript");
    registry.add<StarsData>("StarsData");
    registry.add<StoreScript>("StoreScript");
}

}  // namespace game
