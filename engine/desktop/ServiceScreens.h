#pragma once
// The phone services' own screens, drawn over everything: the advertisement cards (AdCard) of
// the two ad services, and the game-services stand-in's sign-in prompt, leaderboard and
// achievements panels. They are modal: while one shows, it takes every pointer press, and its
// buttons act on release over them (close, sign in, not now).
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ads/AdService.h"
#include "engine/gameservices/GameServicesClient.h"

namespace engine {

class WidgetPainter;
struct UiRect;

class ServiceScreens {
public:
    ServiceScreens(AdService& network, AdService& mediation, GameServicesClient& gameServices);

    /// Draws whatever shows now into the painter's frame (after the widgets).
    void draw(WidgetPainter& painter);
    /// A pointer down or up at a screen point; true when a screen is showing (it takes it).
    bool pointer(glm::vec2 screenPoint, bool down);
    /// Whether one of the screens shows now.
    bool showing() const;

    /// The buttons of what shows, in screen pixels (bottom-left origin), for tests that click.
    struct ButtonRect {
        std::string label;
        glm::vec2 min, max;
    };
    std::vector<ButtonRect> buttons(glm::vec2 screenSize) const;

private:
    enum class Panel { None, Leaderboard, Achievements };
    AdService* showingAd() const;
    void updatePanels();

    AdService& network_;
    AdService& mediation_;
    GameServicesClient& gameServices_;
    std::size_t screensSeen_ = 0;
    Panel panel_ = Panel::None;
    std::string panelTitle_;
    std::vector<std::string> panelLines_;
    std::optional<std::string> pressed_;  // the label of the button a pointer went down on
};

}  // namespace engine
