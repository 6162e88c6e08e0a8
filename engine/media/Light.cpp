/*
 * Binds the light's colour, intensity and shadow switch to reflection under their field names.
 */
#include "engine/media/Light.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void Light::describe(ClassInfo<Light>& c) {
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("shadows", &Light::shadows);
}

}  // namespace engine
