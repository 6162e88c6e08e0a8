#pragma once
// The build settings the advertising wrappers read their identifiers and keys from. The
// runtime installs the settings it loaded from settings/settings.json before the first scene
// loads; tests install their own.
#include "engine/ads/BuildSettings.h"

namespace game {

class AdSettings {
public:
    /// Makes settings (owned by the caller, alive while installed) the ones the wrappers read;
    /// nullptr uninstalls them.
    static void install(const engine::BuildSettings* settings);
    /// The installed settings; with none installed, empty settings after one log line, so the
    /// services refuse to start and every load fails with a report instead of using made-up ids.
    static const engine::BuildSettings& get();
};

}  // namespace game
