/*
 * Enters the scenery and navigation behaviours in the one shared class registry, pairing each C++
 * type with a string name. The types come from the headers included above, so a new class needs
 * both its header and an add line.
 */
#include "game/world/WorldClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/world/AIBrakeZone.h"
#include "game/world/CarSmoke.h"
#include "game/world/CurveScrool.h"
#include "game/world/Indicator.h"
#include "game/world/MiniMap.h"
#include "game/world/Rotate.h"
#include "game/world/Rotate1.h"
#include "game/world/Rotate2.h"
#include "game/world/RotateSample1.h"
#include "game/world/RunButton.h"
#include "game/world/SetScrollSpeed.h"
#include "game/world/WaterMove.h"
#include "game/world/boosScroolUv.h"
#include "game/world/environmentScript.h"

namespace game {

void registerWorldClasses() {
    auto& registry = engine::ClassRegistry::instance();
    // The name is a separate literal, not derived from the type: renaming a class leaves its
    // registered name as it was until the string is edited too.
    registry.add<Indicator>("Indicator");
    registry.add<MiniMap>("MiniMap");
    registry.add<CurveScrool>("CurveScrool");
    registry.add<WaterMove>("WaterMove");
    registry.add<boosScroolUv>("boosScroolUv");
    registry.add<SetScrollSpeed>("SetScrollSpeed");
    registry.add<Rotate>("Rotate");
    registry.add<Rotate1>("Rotate1");
    registry.add<Rotate2>("Rotate2");
    registry.add<RotateSample1>("RotateSample1");
    registry.add<CarSmoke>("CarSmoke");
    registry.add<RunButton>("RunButton");
    registry.add<environmentScript>("environmentScript");
    registry.add<AIBrakeZone>("AIBrakeZone");
}

}  // namespace game
