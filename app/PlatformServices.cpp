/*
 * Loads the build settings, installs them for the whole process and joins the world's systems, so
 * that each frame's end advances the ad and game services.
 */
#include "app/PlatformServices.h"

#include "engine/application/Application.h"
#include "engine/core/World.h"

namespace app {

PlatformServices::PlatformServices(engine::World& world, const std::filesystem::path& settingsFile,
                                   const std::string& databasePath)
    : world_(world), settings_(engine::BuildSettings::load(settingsFile)), gameServices_(databasePath) {
    engine::BuildSettings::install(&settings_);
    // The store knows the game by the identifier of the build settings.
    if (!settings_.applicationId.empty()) engine::Application::setIdentifier(settings_.applicationId);
    world_.addSystem(*this);
}

// Needs the world still alive, and clears the installed pointer before the settings it points to
// are destroyed.
PlatformServices::~PlatformServices() {
    world_.removeSystem(*this);
    engine::BuildSettings::install(nullptr);
}

void PlatformServices::frameEnd(float dt) {
    network_.advance(dt);
    mediation_.advance(dt);
    gameServices_.advance(dt);
}

}  // namespace app
