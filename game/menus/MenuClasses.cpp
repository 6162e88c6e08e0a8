#include "game/menus/MenuClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/MediationAdsManager.h"
#include "game/menus/NetworkAdsManager.h"

namespace game {

void registerMenuClasses() {
    auto& registry = engine::ClassRegistry::instance();
    registry.add<MediationAdsManager>("MediationAdsManager");
    registry.add<NetworkAdsManager>("NetworkAdsManager");
    registry.add<MainMenu>("MainMenu");
    registry.add<MainMenuScript>("MainMenuScript");
}

}  // namespace game
