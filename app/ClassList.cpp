#include "app/ClassList.h"

#include "engine/media/MediaClasses.h"
#include "engine/ui/UiClasses.h"

namespace app {

void registerAllClasses() {
    engine::registerMediaClasses();
    engine::registerUiClasses();
}

}  // namespace app
