#include "app/ClassList.h"

#include "engine/carphysics/CarPhysicsClasses.h"
#include "engine/media/MediaClasses.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/ui/UiClasses.h"

namespace app {

void registerAllClasses() {
    engine::registerMediaClasses();
    engine::registerUiClasses();
    engine::registerPhysicsClasses();
    engine::registerCarPhysicsClasses();
}

}  // namespace app
