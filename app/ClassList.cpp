#include "app/ClassList.h"

namespace app {

void registerAllClasses() {}

}  // namespace app
