#pragma once
// The start scene's controller: as soon as the start scene starts, the timed loader takes the
// game on to the main menu behind the loading bar.
#include <string>

#include "game/menus/TimedLoader.h"

namespace game {

class GameStartScript : public TimedLoader {
public:
    static void describe(engine::ClassInfo<GameStartScript>& c);

    void start() override { StartGame(); }
    /// An interstitial through the ad network wrapper, for a control of the start scene.
    void ShowAds() const { showNetworkInterstitial(); }

protected:
    std::string targetScene() const override { return "MainMenu"; }
};

}  // namespace game
