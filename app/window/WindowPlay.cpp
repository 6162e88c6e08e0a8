/*
 * Joins the player's side of the window to the game: controls, sound, the services' screens and
 * the overlay painter. The constructor wires them with callbacks that capture this, and from then
 * on the window drives them, passing events to the input and calling the overlay pass once the
 * scene has been drawn. That pass also serves automation requests, so they are handled between
 * game frames and not in the middle of one.
 */
#include "app/window/WindowPlay.h"

#include "app/AutomationDriver.h"
#include "app/AutomationServer.h"
#include "app/GameRuntime.h"
#include "engine/ads/AdCard.h"
#include "engine/input/ControlMap.h"
#include "engine/render/Window.h"
#include "engine/render/WindowSettings.h"
#include "engine/ui/EventSystem.h"
#include "game/state/Keys.h"

namespace app {
namespace {

/// On the desktop the player closes an interstitial; it does not go away by itself.
void playerClosesInterstitials(engine::AdService& service) {
    // The config is read, changed and given back whole, so the other fields keep their values.
    engine::AdServiceConfig config = service.config();
    config.interstitialSeconds = engine::AdCard::desktopInterstitialSeconds;
    service.configure(config);
}

}  // namespace

std::filesystem::path WindowPlay::controlsFile() {
    const auto folder = engine::WindowSettings::folder();
    return folder ? *folder / "controls.json" : std::filesystem::path();
}

WindowPlay::WindowPlay(GameRuntime& game, engine::Window& window)
    : game_(game),
      input_(game.world(), window.sdlWindow()),
      sound_(game.world(), mixer_),
      screens_(game.services().network(), game.services().mediation(), game.services().gameServices()) {
    const auto file = controlsFile();
    engine::ControlMap::setCurrent(file.empty() ? engine::ControlMap::defaults() : engine::ControlMap::load(file), file);
    mixer_.open();
    playerClosesInterstitials(game.services().network());
    playerClosesInterstitials(game.services().mediation());
    input_.setModal([this](glm::vec2 at, bool down) { return screens_.pointer(at, down); });
    // The stored value works the other way round from its key's name: 0 allows vibration.
    input_.setVibrationAllowed([this] { return game_.store().getInt(game::keys::VibrationActive) == 0; });
    window.addEventHandler([this](const SDL_Event& e) { return input_.handle(e); });
    window.addOverlayPass([this](engine::Window& w) { overlay(w); });
}

WindowPlay::~WindowPlay() = default;

bool WindowPlay::serveAutomation(int port, std::string& error) {
    if (port < 0 || port > 65535) return error = "--automation-port wants 0..65535", false;
    driver_ = std::make_unique<AutomationDriver>(game_, log_);
    server_ = std::make_unique<AutomationServer>();
    if (server_->listen(static_cast<std::uint16_t>(port), error)) return true;
    // Both go on a failed listen, so overlay() has nothing to serve and automationPort() gives 0.
    server_.reset();
    driver_.reset();
    return false;
}

int WindowPlay::automationPort() const { return server_ ? server_->port() : 0; }

void WindowPlay::overlay(engine::Window& window) {
    const glm::ivec2 drawable = window.drawableSize();
    const glm::vec2 size(static_cast<float>(drawable.x), static_cast<float>(drawable.y));
    engine::EventSystem::setScreenSize(size);
    const std::uint64_t frame = game_.world().frameCount();
    // Several views can pass without a new game frame, as in a paused replay, and the world's dt
    // would then be stale; 1/60 s keeps the painter's time moving.
    const float dt = frame > lastFrame_ ? game_.world().unscaledDeltaTime() : 1.0f / 60.0f;
    lastFrame_ = frame;
    painter_.begin(size, dt);
    painter_.drawWidgets(input_.pointer());
    screens_.draw(painter_);
    if (caption_) painter_.caption(caption_());
    painter_.end();
    input_.update();
    if (server_) server_->serve(*driver_);
}

}  // namespace app
