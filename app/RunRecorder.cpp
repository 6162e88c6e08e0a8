/*
 * Builds the header a replay needs to begin from the same state, and opens a recorder with it. The
 * header is a snapshot of the store and configurations, so it must be taken before the start scene
 * can change them.
 */
#include "app/RunRecorder.h"

#include "app/GameRuntime.h"
#include "engine/replay/ServiceConfigJson.h"

namespace app {

std::string gameVersion() { return KERBSIDE_VERSION; }

engine::ReplayHeader recordingHeader(GameRuntime& game) {
    engine::ReplayHeader header;
    header.gameVersion = gameVersion();
    header.seed = game.options().seed;
    header.frameTime = game.options().frameTime;
    header.scene = game.options().scene;
    if (header.scene.empty()) {
        // With no scene asked for, the first of the build list is written by name, so the replay
        // does not depend on the list's order; an empty list leaves the name empty.
        const auto scenes = engine::SceneManager::readBuildList(GameRuntime::dataRoot(game.options()) / "scenes");
        header.scene = scenes.empty() ? "" : scenes.front();
    }
    header.store = game.store().entries();
    header.services["network"] = engine::toJson(game.services().network().config());
    header.services["mediation"] = engine::toJson(game.services().mediation().config());
    header.services["games"] = engine::toJson(game.services().gameServices().config());
    return header;
}

std::unique_ptr<engine::ReplayRecorder> startRecording(GameRuntime& game, const std::filesystem::path& file, std::string& error) {
    auto recorder = std::make_unique<engine::ReplayRecorder>(game.world(), game.store(), file, recordingHeader(game));
    if (recorder->ok()) return recorder;
    error = recorder->problem();
    return nullptr;
}

}  // namespace app
