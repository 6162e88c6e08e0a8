/*
 * Queues injected key and touch events with the frame they take effect in, and applies them lazily
 * when someone asks. Key and touch queries first call sync, which compares the world's frame count
 * with the frame the state is for, ends the old frame's edges and replays the due events in order.
 * Injections go through InputGate, then effectFrame dates them one frame ahead and enqueue files
 * them. Axes bypass the queue and are read and written directly. Everything lives in one static
 * State that is accessed without locking.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/InputGate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

enum class EventKind { Press, Release, TouchBegan, TouchMoved, TouchEnded, TouchCanceled };

// Key events leave finger at -1 and touch events leave key at None; pendingIn compares both fields
// and relies on these defaults.
struct Event {
    std::uint64_t frame;  // the frame it takes effect in
    EventKind kind;
    KeyCode key = KeyCode::None;
    int finger = -1;
    glm::vec2 position{0.0f};
};

// held is a level, while down and up are edges that last one frame. Both edges can be set
// together: releasing a held key and pressing it again within one frame gives up, down and held.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct State {
    std::uint64_t frame = 0;  // the world frame the state below is for
    std::array<KeyState, static_cast<std::size_t>(KeyCode::Count)> keys{};
    std::vector<Touch> touches;
    std::vector<Event> pending;  // ordered by frame
    std::array<float, 6> axes{};
    std::set<std::string, std::less<>> unknownNames;  // warned about once each
};

State& state() {
    static State s;
    return s;
}

// Does not sync, so callers must do that first. The key must be below KeyCode::Count, as the index
// is not checked.
KeyState& keyState(KeyCode key) { return state().keys[static_cast<std::size_t>(key)]; }

// Finished touches stay listed until the next frame, so they are skipped here; a finger that lifts
// and lands again in one frame then gets a second entry. The pointer holds only until the touches
// vector changes.
Touch* liveTouch(int finger) {
    for (Touch& t : state().touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

/// From one frame to the next: edges clear, finished touches go, the others stand still.
void rollForward() {
    State& s = state();
    for (KeyState& k : s.keys) k.down = k.up = false;
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void apply(const Event& e) {
    State& s = state();
    switch (e.kind) {
        case EventKind::Press: {
            KeyState& k = keyState(e.key);
            // A repeated press of a held key sets no second down edge.
            if (!k.held) k.held = k.down = true;
            return;
        }
        case EventKind::Release: {
            KeyState& k = keyState(e.key);
            if (k.held) {
                k.held = false;
                k.up = true;
            }
            return;
        }
        case EventKind::TouchBegan:
            if (Touch* t = liveTouch(e.finger)) {
                Log::warning("Input: finger " + std::to_string(e.finger) + " began while already down; taken as a move");
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return;
            }
            s.touches.push_back(Touch{e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
            return;
        case EventKind::TouchMoved:
            if (Touch* t = liveTouch(e.finger)) {
                // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 4 +
                // 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // Began outlasts a move in the same frame, so the reader does not miss the start
                // of the touch.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            } else {
                Log::warning("Input: finger " + std::to_string(e.finger) + " moved but is not down; ignored");
            }
            return;
        case EventKind::TouchEnded:
        case EventKind::TouchCanceled:
            // Only the phase changes; the entry stays readable for this frame and rollForward
            // drops it on the way to the next.
            if (Touch* t = liveTouch(e.finger))
                t->phase = e.kind == EventKind::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
            else
                Log::warning("Input: finger " + std::to_string(e.finger) + " ended but is not down; ignored");
            return;
    }
}

/// Brings the state up to the world's current frame, applying the events due by then.
void sync() {
    State& s = state();
    const std::uint64_t now = World::current().frameCount();
    if (now < s.frame) {
        // Another world started counting from 0: no key or touch event carries over. The axes
        // are levels, which hold until changed: what was set for the new world stays.
        const auto axes = s.axes;
        // Clears the axes as well, hence the copy around it. The reset assigns into the same
        // static object, so s stays valid.
        Input::reset();
        s.axes = axes;
        s.frame = now;
        return;
    }
    // Pending events are dated after s.frame, so within one frame repeated queries see the same
    // keys and touches.
    if (now == s.frame) return;
    rollForward();
    std::size_t i = 0;
    // Zero means no event applied yet; it cannot clash with a real frame, because effectFrame
    // gives at least 1.
    std::uint64_t group = 0;
    // Replays skipped frames one by one. With the state at frame 5, a press due in 6, a release
    // due in 7 and now at 9, the press sets down, the roll before 7 clears it, and the release
    // sets up.
    for (; i < s.pending.size() && s.pending[i].frame <= now; ++i) {
        if (group != 0 && s.pending[i].frame != group) rollForward();  // a frame nobody looked at
        group = s.pending[i].frame;
        apply(s.pending[i]);
    }
    // The last events belonged to a frame already past, so their edges must not show now; in the
    // example above, up is cleared before frame 9 is read. When group equals now, the edges stay.
    if (group != 0 && group < now) rollForward();
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(i));
    s.frame = now;
}

/// The frame an event injected now takes effect in, at the earliest.
std::uint64_t effectFrame() {
    // Without this, an event injected after frames nobody looked at would be dated from the last
    // synced frame, and so land in the past.
    sync();
    return state().frame + 1;
}

void enqueue(Event e) {
    auto& pending = state().pending;
    // upper_bound places the event behind those of the same frame, keeping injection order, and
    // ahead of later ones such as a postponed release.
    const auto at = std::upper_bound(pending.begin(), pending.end(), e.frame,
                                     [](std::uint64_t f, const Event& p) { return f < p.frame; });
    pending.insert(at, e);
}

/// Whether a pending event of a kind for a key or finger takes effect in a frame.
bool pendingIn(std::uint64_t frame, EventKind kind, KeyCode key, int finger) {
    const auto& pending = state().pending;
    return std::any_of(pending.begin(), pending.end(), [&](const Event& e) {
        return e.frame == frame && e.kind == kind && e.key == key && e.finger == finger;
    });
}

std::optional<KeyCode> knownKey(std::string_view name) {
    const auto key = keyFromName(name);
    // emplace reports an insertion only the first time, which limits the warning to once per name
    // until reset empties the set.
    if (!key && state().unknownNames.emplace(name).second) Log::warning("Input: unknown key name '" + std::string(name) + "'");
    return key;
}

void endTouch(int finger, EventKind kind) {
    std::uint64_t frame = effectFrame();
    // A begin still waiting for that frame pushes the end one frame on; otherwise the touch would
    // be finished before any reader saw it as Began.
    if (pendingIn(frame, EventKind::TouchBegan, KeyCode::None, finger)) ++frame;
    enqueue({frame, kind, KeyCode::None, finger, {}});
}

float axisLow(DriveAxis axis) { return axis == DriveAxis::Steer || axis == DriveAxis::Tilt ? -1.0f : 0.0f; }

// Must follow the order of DriveAxis: setAxis looks up the name by enum value, and axisFromName
// turns the position back into the enum.
constexpr std::array<std::string_view, 6> axisNames = {"throttle", "brake", "steer", "handbrake", "nitro", "tilt"};

std::string touchWords(const char* phase, int finger) { return std::string("touch ") + phase + " " + std::to_string(finger); }

std::string touchWords(const char* phase, int finger, glm::vec2 at) {
    return touchWords(phase, finger) + " " + InputGate::exact(at.x) + " " + InputGate::exact(at.y);
}

}  // namespace

bool Input::getKeyDown(KeyCode key) {
    sync();
    return keyState(key).down;
}
bool Input::getKey(KeyCode key) {
    sync();
    return keyState(key).held;
}
bool Input::getKeyUp(KeyCode key) {
    sync();
    return keyState(key).up;
}
bool Input::getKeyDown(std::string_view name) {
    const auto key = knownKey(name);
    return key && getKeyDown(*key);
}
bool Input::getKey(std::string_view name) {
    const auto key = knownKey(name);
    return key && getKey(*key);
}
bool Input::getKeyUp(std::string_view name) {
    const auto key = knownKey(name);
    return key && getKeyUp(*key);
}

int Input::touchCount() {
    sync();
    return static_cast<int>(state().touches.size());
}

// Returns a copy. An index is good for the current frame only, because removing finished touches
// shifts the later ones down.
Touch Input::getTouch(int index) {
    sync();
    const auto& touches = state().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::error("Input: no touch at index " + std::to_string(index) + " (" + std::to_string(touches.size()) + " touches)");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

// Needs no sync, since axis values are not tied to frames and survive a change of world.
float Input::axis(DriveAxis axis) { return state().axes[static_cast<std::size_t>(axis)]; }

void Input::pressKey(KeyCode key) {
    if (const auto pass = InputGate::admit([key] { return "key down " + keyName(key); }); !pass) return;
    enqueue({effectFrame(), EventKind::Press, key});
}

// The result tells whether the name is known, not whether the gate admitted the press.
bool Input::pressKey(std::string_view name) {
    const auto key = knownKey(name);
    if (key) pressKey(*key);
    return key.has_value();
}

void Input::releaseKey(KeyCode key) {
    if (const auto pass = InputGate::admit([key] { return "key up " + keyName(key); }); !pass) return;
    std::uint64_t frame = effectFrame();
    // A tap during frame 5 puts the press in 6 and the release in 7; a key already held is
    // released in 6.
    if (pendingIn(frame, EventKind::Press, key, -1)) ++frame;
    enqueue({frame, EventKind::Release, key});
}

bool Input::releaseKey(std::string_view name) {
    const auto key = knownKey(name);
    if (key) releaseKey(*key);
    return key.has_value();
}

void Input::injectTouchBegan(int fingerId, glm::vec2 position) {
    if (const auto pass = InputGate::admit([&] { return touchWords("began", fingerId, position); }); !pass) return;
    enqueue({effectFrame(), EventKind::TouchBegan, KeyCode::None, fingerId, position});
}

// Whether the finger is down is checked only when the event is applied, as its begin may still be
// in the queue.
void Input::injectTouchMoved(int fingerId, glm::vec2 position) {
    if (const auto pass = InputGate::admit([&] { return touchWords("moved", fingerId, position); }); !pass) return;
    enqueue({effectFrame(), EventKind::TouchMoved, KeyCode::None, fingerId, position});
}

void Input::injectTouchEnded(int fingerId) {
    if (const auto pass = InputGate::admit([&] { return touchWords("ended", fingerId); }); !pass) return;
    endTouch(fingerId, EventKind::TouchEnded);
}

void Input::injectTouchCanceled(int fingerId) {
    if (const auto pass = InputGate::admit([&] { return touchWords("canceled", fingerId); }); !pass) return;
    endTouch(fingerId, EventKind::TouchCanceled);
}

void Input::setAxis(DriveAxis axis, float value) {
    // Tested before the gate, so the value never reaches it. std::clamp would not help:
    // comparisons with not-a-number are false, and it would pass through.
    if (std::isnan(value)) {
        Log::warning("Input: axis value is not a number; kept");
        return;
    }
    const auto pass = InputGate::admit([&] {
        return "axis " + std::string(axisNames[static_cast<std::size_t>(axis)]) + " " + InputGate::exact(value);
    });
    if (!pass) return;
    // Steer at -1.5 becomes -1 and throttle at -0.5 becomes 0, while the gate was given the value
    // before clamping.
    state().axes[static_cast<std::size_t>(axis)] = std::clamp(value, axisLow(axis), 1.0f);
}

std::optional<DriveAxis> Input::axisFromName(std::string_view name) {
    for (std::size_t i = 0; i < axisNames.size(); ++i)
        if (axisNames[i] == name) return static_cast<DriveAxis>(i);
    return std::nullopt;
}

// The frame number survives, so the empty state still counts as that of the last synced frame.
// Warned names are forgotten too, and may be logged again.
void Input::reset() {
    State& s = state();
    const std::uint64_t frame = s.frame;
    s = State{};
    s.frame = frame;
}

}  // namespace engine
