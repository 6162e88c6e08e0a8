#pragma once
// `--record FILE` in every mode: the header of the run (game version, seed, frame time, start
// scene, the progress store and the services' configurations as they are before the start
// scene loads), then what passes the input gate and the state checks (engine/replay).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"

namespace app {

class GameRuntime;

/// The version this build writes into recordings and replays only.
std::string gameVersion();

/// The header a recording of the game would start with now.
engine::ReplayHeader recordingHeader(GameRuntime& game);

/// Starts recording the game into file; call before game.start(). Nothing, with the reason in
/// error, when the file cannot be written.
std::unique_ptr<engine::ReplayRecorder> startRecording(GameRuntime& game, const std::filesystem::path& file, std::string& error);

}  // namespace app
