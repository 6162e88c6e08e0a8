/*
 * Plays the game with random events and checks the progress store as it goes. The outer loop of
 * run builds a fresh GameRuntime after each quit, and the inner loop feeds it events from
 * randomEvent, which taps a control, sets input, changes the ad services or lets time pass. The
 * event count, the visit counts and the random generator carry over from one game to the next.
 * Each choice draws from that one generator, so adding, removing or reordering a draw changes what
 * a given seed replays.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/application/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/state/StoreInvariants.h"

namespace app {
namespace {

constexpr std::uint64_t eventsPerCheck = 25;
constexpr std::uint64_t eventsPerSceneVisit = 1'000;  // then the least-visited scene is loaded

const engine::KeyCode playerKeys[] = {engine::KeyCode::Escape,    engine::KeyCode::Space,     engine::KeyCode::R,
                                      engine::KeyCode::P,         engine::KeyCode::LeftShift, engine::KeyCode::W,
                                      engine::KeyCode::A,         engine::KeyCode::S,         engine::KeyCode::D,
                                      engine::KeyCode::UpArrow,   engine::KeyCode::LeftArrow, engine::KeyCode::Return};

}  // namespace

int Monkey::run(std::uint64_t events, std::ostream& out, std::ostream& err) {
    // A store of its own unless told where: a soak never touches the player's progress.
    std::optional<engine::TemporaryFolder> folder;
    // The folder is declared outside the restart loop, so it outlives each game, and a restarted
    // game opens the same store with the progress made so far.
    if (!options_.dataDir) options_.dataDir = folder.emplace("kerbside-monkey").path().string();
    std::uint64_t event = 0, restarts = 0;
    while (event < events) {
        // Input and the quit request are process-wide and outlive a GameRuntime. A quit request
        // left standing would end the inner loop before its first event, and the event count would
        // never advance.
        engine::Application::reset();
        engine::Input::reset();
        GameRuntime game(options_);
        if (!game.start()) {
            err << "monkey: the game did not start (seed " << seed_ << ")\n";
            return 1;
        }
        const auto& scenes = game.scenes().buildList();
        for (const std::string& name : scenes) visits_.try_emplace(name, 0);
        while (event < events && !engine::Application::quitRequested()) {
            randomEvent(game);
            ++event;
            ++visits_[game.scenes().activeSceneName()];
            // The last event is checked too: 60 events are checked after 25, 50 and 60. A replay
            // whose --events is the reported number therefore ends with the check that failed.
            if (event % eventsPerCheck == 0 || event == events) {
                const std::vector<std::string> breaks = game::storeInvariantBreaks(game.store());
                if (!breaks.empty()) {
                    err << "monkey: the store broke its rules after event " << event << " in scene '"
                        << game.scenes().activeSceneName() << "' (reproduce: kerbside monkey --seed " << seed_
                        << " --events " << event << ")\n";
                    for (const std::string& b : breaks) err << "  " << b << "\n";
                    return 1;
                }
            }
            if (event % eventsPerSceneVisit == 0) {
                // With counts of 600, 400 and 0 after event 1000, the third scene is loaded. On a
                // tie the scene earlier in the build list wins, and an empty list gives end(),
                // which loads nothing.
                const auto least = std::min_element(scenes.begin(), scenes.end(), [this](const auto& a, const auto& b) {
                    return visits_[a] < visits_[b];
                });
                if (least != scenes.end()) game.scenes().loadNow(*least);
            }
        }
        if (engine::Application::quitRequested()) ++restarts;  // the player left; start the game again
    }
    out << "monkey: " << events << " events, seed " << seed_ << ", " << restarts << " restarts, every check held\n";
    for (const auto& [name, count] : visits_) out << "  " << name << ": " << count << " events\n";
    return 0;
}

void Monkey::randomEvent(GameRuntime& game) {
    // Out of 100 rolls, 35 tap, 20 set the axes, 8 press a key, 2 change the ad services and 35
    // only pass time. A tap that finds no control falls through to passing time, so the event is
    // not wasted.
    const int roll = below(100);
    if (roll < 35) {
        if (tapSomething(game)) return;
    } else if (roll < 55) {
        // No frame runs in this branch, so the game meets these values in the frames of later
        // events. About one throttle draw in six is negative (0.2 of a range of 1.2).
        engine::Input::setAxis(engine::DriveAxis::Throttle, between(-0.2f, 1.0f));
        engine::Input::setAxis(engine::DriveAxis::Steer, between(-1.0f, 1.0f));
        engine::Input::setAxis(engine::DriveAxis::Brake, below(5) == 0 ? 1.0f : 0.0f);
        engine::Input::setAxis(engine::DriveAxis::Handbrake, below(8) == 0 ? 1.0f : 0.0f);
        engine::Input::setAxis(engine::DriveAxis::Nitro, below(6) == 0 ? 1.0f : 0.0f);
        return;
    } else if (roll < 63) {
        const engine::KeyCode key = playerKeys[below(static_cast<int>(std::size(playerKeys)))];
        engine::Input::pressKey(key);
        // A frame must run between press and release, or the game would have no frame in which the
        // key is down.
        game.step();
        engine::Input::releaseKey(key);
        return;
    } else if (roll < 65) {
        // The ad services answer differently from one video to the next.
        for (engine::AdService* service : {static_cast<engine::AdService*>(&game.services().network()),
                                           static_cast<engine::AdService*>(&game.services().mediation())}) {
            // Starts from the current configuration so that settings not drawn here keep their
            // values.
            engine::AdServiceConfig config = service->config();
            config.videoFills = below(4) != 0;
            config.interstitialFills = below(4) != 0;
            config.watch = below(3) == 0 ? engine::WatchOutcome::CloseEarly : engine::WatchOutcome::WatchToEnd;
            service->configure(config);
        }
        return;
    }
    // Rolls below 90, failed taps included, run 1 to 10 frames; the rest run 1 to 120, up to two
    // seconds at the default frame time.
    const int frames = 1 + below(roll < 90 ? 10 : 120);
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) game.step();
}

bool Monkey::tapSomething(GameRuntime& game) {
    std::vector<engine::Selectable*> controls;
    game.world().forEachObject([&controls](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        if (auto* s = o.getComponent<engine::Selectable>(); s && s->isInteractable()) controls.push_back(s);
        return true;
    });
    // Must come before the draw: below(0) would ask for a range from 0 to -1, which the
    // distribution does not allow.
    if (controls.empty()) return false;
    engine::Selectable* control = controls[static_cast<std::size_t>(below(static_cast<int>(controls.size())))];
    if (auto* button = dynamic_cast<engine::Button*>(control)) {
        button->click();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(control)) {
        toggle->setIsOn(!toggle->isOn());
    } else if (auto* slider = dynamic_cast<engine::Slider*>(control)) {
        slider->setValue(between(slider->minValue(), slider->maxValue()));
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(control)) {
        // The draw can be one past the last option: three options give 0 to 3, so choose also
        // meets an index that no option has.
        dropdown->choose(below(static_cast<int>(dropdown->options().size()) + 1));
    } else if (auto* field = dynamic_cast<engine::InputField*>(control)) {
        field->endEdit(std::to_string(below(100000)));
    }
    // Runs for a control of any other class too, which is left untouched but still counts as a
    // tap.
    game.step();
    return true;
}

}  // namespace app
