#include "game/flow/FlowClasses.h"

#include "engine/reflect/ClassRegistry.h"
#include "game/flow/GamePlayScript.h"

namespace game {

void registerFlowClasses() { engine::ClassRegistry::instance().add<GamePlayScript>("GamePlayScript"); }

}  // namespace game
