#pragma once
// The timed loader: the one way the menus and the levels move on to their next scene behind a
// loading bar. StartGame runs the user's own steps, then (once only) waits 1.5 s, waits 0.4 s
// more, and starts an asynchronous load of the user's target scene with activation held. Every
// frame the bar moves towards the load's progress + 0.2 by at most 0.5 per second, and as soon
// as the bar is ahead of the progress the load may activate; the engine then switches scenes
// when the scene is ready, and the user goes away with its scene.
//
// A user derives from TimedLoader, calls describeLoader(c) in its describe, and overrides
// targetScene() and, where it has any, stepsBeforeStart(). A user with an update of its own
// calls stepLoadingBar() from it; a user that keeps its bar elsewhere overrides bar().
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace game {

class TimedLoader : public engine::Behaviour {
public:
    /// Registers the loader's fields and operations under the names scenes and tools use.
    template <class T>
    static void describeLoader(engine::ClassInfo<T>& c) {
        c.field("startingGame", &TimedLoader::startingGame);
        c.field("sceneLoadingOperation", &TimedLoader::sceneLoadingOperation);
        c.field("loadingBar", &TimedLoader::loadingBar);
        c.method("StartGame", &TimedLoader::StartGame);
        c.method("LoadLevelGame", &TimedLoader::LoadLevelGame);
        c.method("LoadLevelAsync", &TimedLoader::LoadLevelAsync);
    }

    /// A load has been started; later start requests only run the user's own steps.
    bool startingGame = false;
    /// The held asynchronous load, from the moment it begins.
    std::shared_ptr<engine::AsyncLoad> sceneLoadingOperation;
    /// The loading bar (its fill amount); its starting fill is the scene's.
    engine::Ref<engine::Image> loadingBar;

    /// The user's own steps, then the guarded start of LoadLevelGame(1.5).
    void StartGame();
    /// Waits waitTime seconds of game time, then starts LoadLevelAsync.
    void LoadLevelGame(float waitTime);
    /// Waits 0.4 s, begins the held load of targetScene() and follows it until it is done.
    void LoadLevelAsync();

    /// The per-frame step: moves the bar and releases the held load once the bar is ahead.
    void update() override { stepLoadingBar(); }
    void stepLoadingBar();

protected:
    /// What the user does on every start request before the guarded start (show a loading
    /// panel, request an interstitial).
    virtual void stepsBeforeStart() {}
    /// The scene the load goes to.
    virtual std::string targetScene() const = 0;
    /// The bar the per-frame step drives.
    virtual engine::Image* bar() const { return loadingBar.get(); }
    /// Shows an interstitial through the NetworkAdsManager found in the loaded scenes; logs a
    /// line when there is none.
    void showNetworkInterstitial() const;

private:
    engine::Sequence waitThenLoad(float waitTime);
    engine::Sequence loadHeld();
};

}  // namespace game
