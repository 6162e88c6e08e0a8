/*
 * Derives the fade's strength on demand from the world time noted when the component was enabled,
 * so nothing needs updating per frame.
 */
#include "engine/media/ScreenFade.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

void ScreenFade::describe(ClassInfo<ScreenFade>& c) { c.field("fadeSeconds", &ScreenFade::fadeSeconds); }

void ScreenFade::onEnable() { shownAt_ = world().time(); }

float ScreenFade::strength() const {
    if (!isActiveAndEnabled()) return 0.0f;
    if (fadeSeconds <= 0.0f) return 1.0f;
    // With fadeSeconds 0.3, 0.1 s after enabling gives about 0.67.
    return std::clamp(1.0f - static_cast<float>(world().time() - shownAt_) / fadeSeconds, 0.0f, 1.0f);
}

}  // namespace engine
