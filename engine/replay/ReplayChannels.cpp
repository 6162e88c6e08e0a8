/*
 * Turns lines of recorded input back into calls on the input, UI, ad, game service and world
 * classes. Each handler takes its words from GateWords strictly in order, checks them, and only
 * then makes its call, so a rejected line has no effect. On failure it returns false with the
 * reason in error. installReplayChannels ties the handlers to the channel names.
 */
#include "engine/replay/ReplayChannels.h"

#include <nlohmann/json.hpp>

#include "engine/ads/AdMediationService.h"
#include "engine/ads/AdNetworkService.h"
#include "engine/core/InputGate.h"
#include "engine/core/World.h"
#include "engine/gameservices/GameServicesClient.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Reads x, then y. If x fails, y is left unread and error keeps the reason for x.
bool point(GateWords& w, glm::vec2& p, std::string& error) { return w.number(p.x, error) && w.number(p.y, error); }

// The result is always false, so a handler can set the message and fail in a single return.
bool unknown(std::string_view what, std::string_view word, std::string& error) {
    error = "unknown " + std::string(what) + " '" + std::string(word) + "'";
    return false;
}

// Both words are taken before either is checked, since reading a word moves on to the next. The
// key name is checked first, so a line with both words wrong reports the key.
bool key(GateWords& w, std::string& error) {
    const std::string_view phase = w.word();
    const std::string_view name = w.word();
    const auto code = keyFromName(name);
    if (!code) return unknown("key", name, error);
    if (phase == "down") Input::pressKey(*code);
    else if (phase == "up") Input::releaseKey(*code);
    else return unknown("key phase", phase, error);
    return true;
}

// The value is read only once the axis is known, so a wrong name is not reported as a bad number.
bool axis(GateWords& w, std::string& error) {
    const std::string_view name = w.word();
    const auto a = Input::axisFromName(name);
    float value = 0.0f;
    if (!a) return unknown("axis", name, error);
    if (!w.number(value, error)) return false;
    Input::setAxis(*a, value);
    return true;
}

// Only began and moved carry a position: "began", 0, 120, 300 puts finger 0 at (120, 300), while
// "ended", 0 is complete as it stands. The order of the branches matters. The phases without a
// position come first, and unknown phases are turned away before point() looks for numbers that
// may not be there.
bool touch(GateWords& w, std::string& error) {
    const std::string_view phase = w.word();
    int finger = 0;
    glm::vec2 at{0.0f};
    if (!w.number(finger, error)) return false;
    if (phase == "ended") Input::injectTouchEnded(finger);
    else if (phase == "canceled") Input::injectTouchCanceled(finger);
    else if (phase != "began" && phase != "moved") return unknown("touch phase", phase, error);
    else if (!point(w, at, error)) return false;
    else if (phase == "began") Input::injectTouchBegan(finger, at);
    else Input::injectTouchMoved(finger, at);
    return true;
}

// Unlike a touch, every phase here has both points, the position and then the screen, so they are
// read before the phase is looked at.
bool pointer(GateWords& w, std::string& error) {
    const std::string_view phase = w.word();
    int id = 0;
    glm::vec2 at{0.0f}, screen{0.0f};
    if (!w.number(id, error) || !point(w, at, error) || !point(w, screen, error)) return false;
    if (phase == "down") EventSystem::pointerDown(id, at, screen);
    else if (phase == "move") EventSystem::pointerMove(id, at, screen);
    else if (phase == "up") EventSystem::pointerUp(id, at, screen);
    else return unknown("pointer phase", phase, error);
    return true;
}

// The shortcut's name comes last and takes the rest of the line, so it may contain spaces. It is
// read for down only; a release is matched by its id.
bool shortcut(GateWords& w, std::string& error) {
    const std::string_view phase = w.word();
    int id = 0;
    glm::vec2 screen{0.0f};
    if (!w.number(id, error) || !point(w, screen, error)) return false;
    if (phase == "down") EventSystem::pressShortcut(w.rest(), id, screen);
    else if (phase == "up") EventSystem::releaseShortcut(id, screen);
    else return unknown("shortcut phase", phase, error);
    return true;
}

// The casts give both branches one pointer type, which the conditional expression needs. A service
// that does not currently exist is null and fails like an unknown name, so the actions below
// always have a service to act on.
bool ad(GateWords& w, std::string& error) {
    const std::string_view name = w.word();
    AdService* service = name == "network"     ? static_cast<AdService*>(AdNetworkService::currentOrNull())
                         : name == "mediation" ? static_cast<AdService*>(AdMediationService::currentOrNull())
                                               : nullptr;
    if (!service) return unknown("ad service", name, error);
    const std::string_view action = w.word();
    if (action == "close") service->closeShowing();
    else if (action == "click") service->clickShowing();
    else return unknown("ad action", action, error);
    return true;
}

}  // namespace

// These names are the first half of an agreement with whatever writes the input lines: renaming a
// channel, or changing the order of its words, makes existing recordings unreadable.
void installReplayChannels() {
    InputGate::addChannel("key", key);
    InputGate::addChannel("axis", axis);
    InputGate::addChannel("touch", touch);
    InputGate::addChannel("pointer", pointer);
    InputGate::addChannel("shortcut", shortcut);
    // A tap is one complete action, so it has neither a phase nor a pointer id.
    InputGate::addChannel("tap", [](GateWords& w, std::string& error) {
        glm::vec2 at{0.0f}, screen{0.0f};
        if (!point(w, at, error) || !point(w, screen, error)) return false;
        EventSystem::tap(at, screen);
        return true;
    });
    InputGate::addChannel("screen", [](GateWords& w, std::string& error) {
        glm::vec2 screen{0.0f};
        if (!point(w, screen, error)) return false;
        EventSystem::setScreenSize(screen);
        return true;
    });
    // Both accepted words are checked first. The comparison in the call would otherwise take any
    // misspelt state for "off" and resume the game.
    InputGate::addChannel("pause", [](GateWords& w, std::string& error) {
        const std::string_view state = w.word();
        if (state != "on" && state != "off") return unknown("pause state", state, error);
        World::current().setApplicationPaused(state == "on");
        return true;
    });
    // The text is a JSON string, so spaces, quotes, line breaks and an empty field all survive on
    // one line. The phase must be read before rest() takes what remains. "end" marks the end of
    // typing, "edit" a change on the way.
    InputGate::addChannel("type", [](GateWords& w, std::string& error) {
        const std::string_view phase = w.word();
        const nlohmann::json text = nlohmann::json::parse(w.rest(), nullptr, false);
        if ((phase != "edit" && phase != "end") || !text.is_string()) return unknown("typing", phase, error);
        EventSystem::typeIntoFocusedField(text.get<std::string>(), phase == "end");
        return true;
    });
    InputGate::addChannel("ad", ad);
    // An answer needs a client to receive it, so without one even "accept" and "decline" are
    // refused.
    InputGate::addChannel("signin", [](GateWords& w, std::string& error) {
        GameServicesClient* client = GameServicesClient::currentOrNull();
        const std::string_view answer = w.word();
        if (!client || (answer != "accept" && answer != "decline")) return unknown("sign-in answer", answer, error);
        if (answer == "accept") client->acceptSignIn();
        else client->declineSignIn();
        return true;
    });
}

}  // namespace engine
