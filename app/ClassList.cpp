#include "app/ClassList.h"

#include "engine/media/MediaClasses.h"

namespace app {

void registerAllClasses() { engine::registerMediaClasses(); }

}  // namespace app
