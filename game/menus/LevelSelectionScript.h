#pragma once
// The level and mode selection screen: the city or one of twenty numbered levels, the locks of
// the levels not yet unlocked ("T_Levels"), the chosen level stored in "C_Level", and the move
// on through the timed loader to "City" or "Levels".
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/TimedLoader.h"

namespace game {

class LevelSelectionScript : public TimedLoader {
public:
    static void describe(engine::ClassInfo<LevelSelectionScript>& c);

    static constexpr int levelCount = 20;

    /// The panel of the twenty level buttons; hidden until the levels are chosen and started.
    engine::Ref<engine::GameObject> LevelsPanel;
    /// The choice of the first panel: "City" or "Levels".
    std::string leve = "City";
    /// Parent of the level buttons in level order; each button's second child is its lock.
    engine::Ref<engine::GameObject> LocksParent;
    /// The loading panel.
    engine::Ref<engine::GameObject> Loading;
    /// Level button i (0-based) for level i + 1, and its lock image.
    std::vector<engine::Ref<engine::Button>> locks;
    std::vector<engine::Ref<engine::Image>> locks_Img;
    /// What is loaded: "City" loads scene "City", anything else scene "Levels".
    std::string levelname = "City";

    /// The city choice, time scale 1, "C_Level" = "T_Levels", and the locks shown: levels 1 to
    /// "T_Levels" open, the others locked.
    void start() override;
    void CityClicked() { leve = "City"; }
    void LevelsClick() { leve = "Levels"; }
    /// The city: loads it; the levels: shows the level panel.
    void StartClicked();
    /// Level button of 0-based index level: "C_Level" = level + 1, then the loader.
    void SelectLevel(int level);
    /// Back to the menu at once.
    void BackClicked();

protected:
    /// Shows the loading panel and requests an interstitial.
    void stepsBeforeStart() override;
    std::string targetScene() const override { return levelname == "City" ? "City" : "Levels"; }

private:
    void findLocks();
};

}  // namespace game
