/*
 * Keeps one process-wide pointer to the caller's build settings and hands out an empty static
 * object while nothing is installed.
 */
#include "game/menus/AdSettings.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// Not owned here; null means nothing is installed.
const engine::BuildSettings* installed = nullptr;

}  // namespace

void AdSettings::install(const engine::BuildSettings* settings) { installed = settings; }

const engine::BuildSettings& AdSettings::get() {
    if (installed) return *installed;
    static const engine::BuildSettings empty{};
    engine::Log::warning("AdSettings: no build settings installed; the ad identifiers read empty");
    return empty;
}

}  // namespace game
