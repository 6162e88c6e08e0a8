/*
 * Plays a recorded run again on a game built from the recording's own header. A session first
 * clears class-wide state and input and hooks the replay's channels into the input gate; start()
 * then puts back the store and the service configurations before the scene loads, and after that
 * each frame is fed its recorded events before it is stepped. Errors travel as strings while a
 * difference is held by the player, and reportReplay turns the two into one line and an exit code.
 * The session keeps references to the game and the replay file, so both must outlive it.
 */
#include "app/ReplaySession.h"

#include <iostream>
#include <sstream>

#include "app/GameRuntime.h"
#include "app/RunRecorder.h"
#include "engine/core/InputGate.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/replay/ReplayChannels.h"
#include "engine/replay/ServiceConfigJson.h"

namespace app {

// Clears what would make the run more than a replay: no time limit, no automation and no new
// recording. memoryStore goes off so that the store lives in dataDir, and whatever is not set
// here, such as headless or the window size, stays as base has it.
Options ReplaySession::replayOptions(const Options& base, const engine::ReplayHeader& header, const std::filesystem::path& dataDir) {
    Options options = base;
    options.seed = header.seed;
    options.frameTime = header.frameTime;
    options.scene = header.scene;
    options.dataDir = dataDir.string();
    options.memoryStore = false;
    options.seconds.reset();
    options.automation = false;
    options.automationPort.reset();
    options.record.clear();
    return options;
}

ReplaySession::ReplaySession(GameRuntime& game, const engine::ReplayFile& file, bool check)
    : game_(game), file_(file), driver_(game, log_), player_(game.world(), game.store(), file, check), check_(check) {
    // A fresh process's class-wide values and input, whatever ran in this one before.
    engine::ClassRegistry::instance().resetStaticFields();
    engine::Input::reset();
    engine::installReplayChannels();
    engine::InputGate::addChannel("rpc", [this](engine::GateWords& words, std::string&) {
        driver_.handle(std::string(words.rest()));  // answered as the recorded call was: nobody waits for the reply
        return true;
    });
}

// The gate's handler captures this, so it is replaced before the members it uses are destroyed.
ReplaySession::~ReplaySession() { engine::InputGate::addChannel("rpc", nullptr); }

bool ReplaySession::start(std::string& error) {
    if (!engine::ReplayPlayer::restoreStore(file_.header, game_.store(), error)) return false;
    PlatformServices& services = game_.services();
    for (const auto& [name, config] : file_.header.services) {
        bool read = true;
        // The names are the keys recordingHeader writes; an entry with another name is passed over
        // without an error.
        if (name == "network" || name == "mediation") {
            engine::AdService& ad = name == "network" ? static_cast<engine::AdService&>(services.network()) : services.mediation();
            engine::AdServiceConfig c = ad.config();
            if ((read = engine::fromJson(config, c, error))) ad.configure(c);
        } else if (name == "games") {
            engine::GameServicesConfig c = services.gameServices().config();
            if ((read = engine::fromJson(config, c, error))) services.gameServices().configure(c);
        }
        if (!read) return false;
    }
    if (!game_.start()) {
        error = "the recorded start scene '" + file_.header.scene + "' does not load";
        return false;
    }
    return true;
}

bool ReplaySession::frame(std::string& error) {
    if (finished()) return true;
    // The events go in before the step, so the frame runs with the input it had when recorded.
    if (!player_.feedNextFrame(error)) return false;
    game_.step();
    return true;
}

std::string ReplaySession::summary() const {
    if (player_.mismatch()) return "replay differs from the recording at " + *player_.mismatch();
    std::ostringstream out;
    out << "replayed " << game_.world().frameCount() << " frames (" << game_.world().time() << " s of game time)";
    if (check_ && player_.checksPassed() == 1) out << "; its one check matches the recording";
    else if (check_) out << "; all " << player_.checksPassed() << " checks match the recording";
    return out.str();
}

std::optional<engine::ReplayFile> readReplay(const std::filesystem::path& path, const engine::TemporaryFolder& folder, std::ostream& err) {
    std::string error;
    auto file = engine::ReplayFile::load(path, gameVersion(), error);
    if (!file) err << "replay: " << error << '\n';
    else if (folder.path().empty()) err << "replay: no temporary folder for the replayed progress store\n";
    else return file;
    return std::nullopt;
}

int reportReplay(const ReplaySession& session, const std::string& error, const std::filesystem::path& path, std::ostream& out,
                 std::ostream& err) {
    // An error outranks a mismatch: a replay that stopped early exits 1 whatever its checks found.
    if (!error.empty()) {
        err << "replay: " << path.string() << ": " << error << '\n';
        return 1;
    }
    (session.player().mismatch() ? err : out) << session.summary() << '\n';
    return session.player().mismatch() ? 1 : 0;
}

int runReplay(const Options& base, const std::filesystem::path& path, bool check, std::ostream& out, std::ostream& err) {
    // Declared first so that it is destroyed last, after the game whose store lives in it.
    const engine::TemporaryFolder folder(replayFolderPrefix);
    const auto file = readReplay(path, folder, err);
    if (!file) return 1;
    GameRuntime game(ReplaySession::replayOptions(base, file->header, folder.path()));
    ReplaySession session(game, *file, check);
    std::string error;
    bool ok = session.start(error);
    while (ok && !session.finished() && !session.player().mismatch()) ok = session.frame(error);
    return reportReplay(session, error, path, out, err);
}

}  // namespace app
