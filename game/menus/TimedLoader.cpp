#include "game/menus/TimedLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "game/menus/NetworkAdsManager.h"

namespace game {

namespace {
constexpr float firstWaitSeconds = 1.5f;
constexpr float secondWaitSeconds = 0.4f;
constexpr float barLead = 0.2f;           // the bar heads for the progress plus this
constexpr float barSpeedPerSecond = 0.5f;  // fill gained per second of game time at most
constexpr float builtProgress = 0.9f;      // progress of a built load held before activation
}  // namespace

void TimedLoader::StartGame() {
    stepsBeforeStart();
    if (startingGame) return;
    LoadLevelGame(firstWaitSeconds);
    startingGame = true;
}

void TimedLoader::LoadLevelGame(float waitTime) { startSequence(waitThenLoad(waitTime)); }

void TimedLoader::LoadLevelAsync() { startSequence(loadHeld()); }

engine::Sequence TimedLoader::waitThenLoad(float waitTime) {
    co_await engine::seconds(waitTime);
    LoadLevelAsync();
}

engine::Sequence TimedLoader::loadHeld() {
    co_await engine::seconds(secondWaitSeconds);
    const std::string target = targetScene();
    engine::Log::info("loading scene " + target);
    sceneLoadingOperation = engine::SceneManager::current().loadSceneAsync(target);
    sceneLoadingOperation->allowSceneActivation = false;
    const std::shared_ptr<engine::AsyncLoad> load = sceneLoadingOperation;
    while (!(load->isDone() && load->progress() >= builtProgress)) co_await engine::nextFrame();
}

void TimedLoader::showNetworkInterstitial() const {
    if (NetworkAdsManager* ads = world().findObjectOfType<NetworkAdsManager>()) ads->ShowInterstitial();
    else engine::Log::warning(gameObject().name() + ": no NetworkAdsManager to show an interstitial");
}

void TimedLoader::stepLoadingBar() {
    if (!sceneLoadingOperation) return;
    engine::Image* image = bar();
    const float progress = sceneLoadingOperation->progress();
    if (image) {
        const float target = progress + barLead;
        const float step = barSpeedPerSecond * world().deltaTime();
        const float fill = image->fillAmount();
        image->setFillAmount(fill < target ? std::min(fill + step, target) : std::max(fill - step, target));
    }
    // A scene without a bar must not hold its load for ever: it is released at once.
    if (!image || image->fillAmount() > progress) sceneLoadingOperation->allowSceneActivation = true;
}

}  // namespace game
