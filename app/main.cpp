// kerbside: the game. `kerbside --headless --scene NAME --seconds S` runs a scene without a
// window at a fixed frame time and prints its log.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/AutomationDriver.h"
#include "app/GameRuntime.h"
#include "app/Monkey.h"
#include "app/ReplaySession.h"
#include "app/RunRecorder.h"
#include "engine/application/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/PrefsLocation.h"
#ifdef KERBSIDE_WITH_WINDOW
#include "app/window/WindowMode.h"
#endif
#include "engine/scene/SceneManager.h"

namespace {

// Exit codes: 0 success, 1 a run that failed, 2 a bad command line (whichever parser found it).
constexpr int usageError = 2;

// The separator goes in front of a name only when text already holds something: a and b give "a,
// b", and no names give an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

// Parses the command line, then takes one route: the prefs, replay and monkey subcommands return
// from their own blocks first, then comes the window, then automation over stdin, and last the
// plain headless run. A window that does not open falls through to the headless routes with
// options changed to suit, so the order of the blocks matters.
int main(int argc, char** argv) {
    app::Options options;
    CLI::App cli{"Kerbside: drive, stunt and drift through the city"};
    cli.set_version_flag("--version", KERBSIDE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed frame time");
    cli.add_flag("--automation", options.automation, "Serve JSON-RPC requests on stdin, one per line (with --headless)");
    cli.add_option("--scene", options.scene, "Scene to start in (default: build index 0)");
    // The validator only turns down negative numbers: -1 gives its message, while text such as abc
    // reads as 0 in strtod and is left to the conversion to a number that follows.
    cli.add_option("--seconds", options.seconds, "Game-loop seconds to run headless, then quit")
        ->check(
            CLI::Validator([](const std::string& v) { return std::strtod(v.c_str(), nullptr) < 0 ? "must not be negative" : ""; }, "S>=0"));
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers")->capture_default_str();
    cli.add_option("--frame-time", options.frameTime, "Seconds per headless frame")
        ->check(CLI::Range(0.001f, 0.25f))
        ->capture_default_str();
    cli.add_option(
        "--root", options.root,
        "Folder holding scenes/ and settings/ (default: KERBSIDE_ROOT, then <executable>/../share/kerbside, then the source tree)");
    const char* dataDirHelp =
        "Folder of the progress store (default: KERBSIDE_DATA_DIR, then XDG_DATA_HOME/kerbside, then ~/.local/share/kerbside)";
    cli.add_option("--data-dir", options.dataDir, dataDirHelp);
    // A callback, so the build list is read from disk when the help text is made and not on every
    // start.
    cli.footer([&options] {
        return "Scenes of this build: " + joined(engine::SceneManager::readBuildList(app::GameRuntime::dataRoot(options) / "scenes"));
    });
    cli.add_option("--screenshot", options.screenshot, "Render --frames frames of the scene in a window, write this PNG, quit");
    cli.add_option("--frames", options.frames, "Frames rendered before the screenshot, at the fixed step")->check(CLI::Range(1, 100000));
    cli.add_flag("--from-above", options.viewFromAbove, "Show the player car from high above (screenshots of a whole scene)");
    cli.add_option("--automation-port", options.automationPort, "Serve JSON-RPC requests on 127.0.0.1:PORT while the window runs")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--window", options.windowSize, "Window size WIDTHxHEIGHT (default: the size remembered from the last run)");
    cli.add_option("--record", options.record, "Write a replay of the run to FILE (docs/replay.md)");
    auto* replay = cli.add_subcommand("replay", "Play a recorded run again: replay FILE [--headless] [--check]");
    std::string replayFile;
    bool replayCheck = false;
    replay->add_option("FILE", replayFile, "The replay file (written by --record)")->required();
    // Writes the same field as the top-level flag, so the flag means the same before and after the
    // word replay.
    replay->add_flag("--headless", options.headless, "Without a window, as fast as the machine runs");
    replay->add_flag("--check", replayCheck, "Compare the state with the recording every 60 frames; exit 1 at the first difference");
    replay->add_option("--window", options.windowSize, "Window size WIDTHxHEIGHT");
    auto* prefs = cli.add_subcommand("prefs", "Read or change the progress store: dump | get KEY | set KEY int|float|string VALUE | erase");
    prefs->allow_extras();  // the words of the prefs command, options of their own among them
    prefs->add_option("--data-dir", options.dataDir, dataDirHelp);
    auto* monkey = cli.add_subcommand("monkey", "Random input across every scene, checking the progress store's rules");
    std::uint64_t monkeySeed = 1, monkeyEvents = 10'000;
    monkey->add_option("--seed", monkeySeed, "Seed of the random input (and of the game)");
    monkey->add_option("--events", monkeyEvents, "Number of random events");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 has codes of its own for the kinds of error; all but zero become 2, which keeps 1
        // for a run that failed.
        return cli.exit(e) == 0 ? 0 : usageError;  // --help and --version print and succeed
    }

    if (*prefs) {
        // No game is built for this, only the store. Without --data-dir the empty optional leaves
        // the choice of folder to openProgressStore.
        const auto store = engine::openProgressStore(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
        return engine::runPrefsCommand(prefs->remaining(), *store, std::cout, std::cerr);
    }

    if (*replay) {
        engine::Log::setStderrEnabled(false);  // the game's log would drown the outcome
        if (!options.headless) {
#ifdef KERBSIDE_WITH_WINDOW
            std::string problem = engine::Window::displayProblem();
            // Returned as it is: once there is a display, a window that fails to open ends the
            // replay with an error and does not fall back to headless.
            if (problem.empty()) return app::WindowMode::replay(options, replayFile, replayCheck, std::cout, std::cerr);
#else
            std::string problem = "this build has no window";
#endif
            std::fprintf(stderr, "No window: %s; replaying headless.\n", problem.c_str());
        }
        return app::runReplay(options, replayFile, replayCheck, std::cout, std::cerr);
    }

    if (*monkey) {
        options.headless = true;
        // The game's seed keeps the low 32 bits while the monkey gets the whole value: 4294967298
        // seeds the game with 2.
        options.seed = static_cast<std::uint32_t>(monkeySeed);
        engine::Log::setStderrEnabled(false);  // the game's log would drown the report
        return app::Monkey(options, monkeySeed).run(monkeyEvents, std::cout, std::cerr);
    }

    // Catches a mistyped scene before a window or game is made and gives it the code of a bad
    // command line. When the build list is empty there is nothing to compare with, so the name
    // goes through.
    if (!options.scene.empty()) {
        const auto scenes = engine::SceneManager::readBuildList(app::GameRuntime::dataRoot(options) / "scenes");
        if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
            std::cerr << "unknown scene '" << options.scene << "'; the scenes of this build: " << joined(scenes) << '\n';
            return usageError;
        }
    }

    if (!options.headless) {
#ifdef KERBSIDE_WITH_WINDOW
        std::string problem = engine::Window::displayProblem();
        if (problem.empty()) {
            // Lives in this block only, so when open fails the window and its game are gone before
            // a headless game is built below.
            app::WindowMode window(options);
            if (window.open(problem)) return window.run();
        }
#else
        std::string problem = "this build has no window";
#endif
        // A screenshot needs a drawn frame, so it fails here where any other run carries on
        // headless.
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "No screenshot: %s.\n", problem.c_str());
            return 1;
        }
        std::fprintf(stderr, "No window: %s; running the game headless for 10 seconds.\n", problem.c_str());
        options.headless = true;
        // A headless run without a limit goes on until the game quits, so the fallback sets one;
        // --seconds 3 stays 3.
        if (!options.seconds) options.seconds = 10.0;
    }
    if (options.automation) {
        // stdout carries responses only; the log stays on stderr and in log.read.
        const engine::LogCapture log;
        app::GameRuntime game(options);
        app::AutomationDriver driver(game, log);
        std::string problem;
        // Null both when no recording was asked for and when it failed, so the next line looks at
        // options.record as well. Declared after game, the recorder is destroyed before the world
        // and store it was given.
        const auto recorder = options.record.empty() ? nullptr : app::startRecording(game, options.record, problem);
        if (!options.record.empty() && !recorder) {
            std::cerr << problem << '\n';
            return 1;
        }
        if (!game.start()) return 1;
        return driver.run(std::cin, std::cout);
    }
    // Headless: the game's log on stdout, warnings and errors on stderr (the engine's default
    // stream), every line flushed so a run that is killed has printed what it did.
    engine::Log::setStderrEnabled(false);
    engine::Log::addSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Info) {
            std::cout << line << std::endl;
        } else {
            std::cerr << (level == engine::LogLevel::Error ? "error: " : "warning: ") << line << std::endl;
        }
    });

    // Built once the sink is in place, so lines logged while it is constructed are printed too.
    app::GameRuntime game(options);
    std::string problem;
    const auto recorder = options.record.empty() ? nullptr : app::startRecording(game, options.record, problem);
    if (!options.record.empty() && !recorder) {
        std::cerr << problem << '\n';
        return 1;
    }
    if (!game.start()) return 1;
    if (options.seconds) {
        game.run(*options.seconds);
    } else {
        while (!engine::Application::quitRequested()) game.step();
    }
    engine::Log::info("stopped after " + std::to_string(game.world().time()) + " s of game time, frame " +
                      std::to_string(game.world().frameCount()));
    return 0;
}
