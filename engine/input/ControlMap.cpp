/*
 * Keeps two tables indexed by action, one of keys and one of gamepad button names, and turns them
 * into lookups, edits, JSON and label text. Loading starts from the built-in bindings and replaces
 * the lists of the actions the file names. Assigning and loading both erase a key or button from
 * every action before adding it, so each works at most one action. A remap runs from listenFor
 * through bindListened, which edits the process-wide current map, raises the change counter and
 * saves to the remembered path.
 */
#include "engine/input/ControlMap.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Indexed by the ControlAction value, so the order must follow the enum. The names are also the
// JSON entry names: renaming one makes load ignore that entry in existing files.
constexpr std::array<std::string_view, controlActionCount> actionNames = {
    "throttle", "brake", "left", "right", "nitro", "handbrake", "reset", "pause", "back"};

constexpr std::array<std::string_view, 15> padButtons = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};

std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

std::string_view actionName(ControlAction action) { return actionNames[static_cast<std::size_t>(action)]; }

// The position in the table is the enum value: "reset" is found at index 6, which is
// ControlAction::Reset. The comparison is exact, so letter case matters.
std::optional<ControlAction> actionFromName(std::string_view name) {
    const auto it = std::find(actionNames.begin(), actionNames.end(), name);
    if (it == actionNames.end()) return std::nullopt;
    return static_cast<ControlAction>(it - actionNames.begin());
}

bool isPadButtonName(std::string_view name) {
    return std::find(padButtons.begin(), padButtons.end(), name) != padButtons.end();
}

// Actions not set here keep empty lists: the handbrake has no key, and throttle, brake and
// steering have no button. The order within a list is the order describe shows.
ControlMap ControlMap::defaults() {
    ControlMap m;
    using A = ControlAction;
    m.keys_[index(A::Throttle)] = {KeyCode::UpArrow, KeyCode::W};
    m.keys_[index(A::Brake)] = {KeyCode::DownArrow, KeyCode::S, KeyCode::Space};
    m.keys_[index(A::SteerLeft)] = {KeyCode::LeftArrow, KeyCode::A};
    m.keys_[index(A::SteerRight)] = {KeyCode::RightArrow, KeyCode::D};
    m.keys_[index(A::Nitro)] = {KeyCode::LeftShift, KeyCode::RightShift};
    m.keys_[index(A::Reset)] = {KeyCode::R};
    m.keys_[index(A::Pause)] = {KeyCode::P};
    m.keys_[index(A::Back)] = {KeyCode::Escape};
    m.buttons_[index(A::Nitro)] = {"a"};
    m.buttons_[index(A::Handbrake)] = {"b"};
    m.buttons_[index(A::Reset)] = {"y"};
    m.buttons_[index(A::Pause)] = {"start"};
    m.buttons_[index(A::Back)] = {"back"};
    return m;
}

std::optional<ControlAction> ControlMap::actionOfKey(KeyCode key) const {
    for (int a = 0; a < controlActionCount; ++a)
        if (std::find(keys_[a].begin(), keys_[a].end(), key) != keys_[a].end()) return static_cast<ControlAction>(a);
    return std::nullopt;
}

std::optional<ControlAction> ControlMap::actionOfButton(std::string_view button) const {
    for (int a = 0; a < controlActionCount; ++a)
        if (std::find(buttons_[a].begin(), buttons_[a].end(), button) != buttons_[a].end())
            return static_cast<ControlAction>(a);
    return std::nullopt;
}

bool ControlMap::assignKey(ControlAction action, KeyCode key) {
    // Binding Escape elsewhere would take it from the back action, because the erase below covers
    // every action.
    if (key == KeyCode::None || key == KeyCode::Escape) {
        Log::warning("Controls: the " + keyName(key) + " key cannot be bound to " + std::string(actionName(action)));
        return false;
    }
    // The action's own list is included, so a key it already has moves to the front instead of
    // appearing twice: {UpArrow, W} given W becomes {W, UpArrow}.
    for (auto& list : keys_) std::erase(list, key);
    auto& mine = keys_[index(action)];
    mine.insert(mine.begin(), key);
    return true;
}

bool ControlMap::assignButton(ControlAction action, const std::string& button) {
    if (!isPadButtonName(button)) {
        Log::warning("Controls: no gamepad button '" + button + "'");
        return false;
    }
    // Giving "b" to nitro turns its default {"a"} into {"b", "a"} and leaves the handbrake with no
    // button.
    for (auto& list : buttons_) std::erase(list, button);
    auto& mine = buttons_[index(action)];
    mine.insert(mine.begin(), button);
    return true;
}

std::string ControlMap::describe(ControlAction action) const {
    std::string out;
    // Keys come first, then buttons marked "Pad", so the default nitro reads "Left shift / Right
    // shift / Pad A".
    for (const KeyCode k : keys(action)) out += (out.empty() ? "" : " / ") + capitalised(keyName(k));
    for (const std::string& b : buttons(action)) out += (out.empty() ? "Pad " : " / Pad ") + capitalised(b);
    return out.empty() ? "-" : out;
}

ControlMap ControlMap::load(const std::filesystem::path& file) {
    ControlMap m = defaults();
    std::ifstream in(file);
    if (!in) return m;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // either, so the check below catches both cases.
    const Json j = Json::parse(in, nullptr, false);
    const std::string where = file.string();
    if (!j.is_object()) {
        Log::error(where + ": not a JSON object; the default controls are used");
        return m;
    }
    auto readSection = [&](const char* section, auto&& readOne) {
        const auto it = j.find(section);
        if (it == j.end()) return;
        if (!it->is_object()) return Log::error(where + ": /" + section + " is not an object; kept the defaults");
        // Json keeps object members sorted by name, so this order is alphabetical: if "brake" and
        // "throttle" both list "w", throttle is read later and gets it.
        for (const auto& [name, list] : it->items()) {
            const auto action = actionFromName(name);
            const std::string place = where + ": /" + section + "/" + name;
            if (!action) {
                Log::error(place + ": no control action of that name; ignored");
                continue;
            }
            if (!list.is_array()) {
                Log::error(place + ": not a list; kept the default");
                continue;
            }
            readOne(*action, list, place);
        }
    };
    readSection("keys", [&](ControlAction a, const Json& list, const std::string& place) {
        // Collected apart from the map, so one bad entry abandons the whole list before any
        // binding has been touched.
        std::vector<KeyCode> keys;
        for (const Json& k : list) {
            const auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
            if (!key) return Log::error(place + ": " + k.dump() + " is no key; kept the default");
            keys.push_back(*key);
        }
        for (const KeyCode k : keys)  // a key works one action: the file's last word counts
            for (auto& other : m.keys_) std::erase(other, k);
        // Replaces the list instead of adding to it, so an empty array in the file leaves the
        // action with no key.
        m.keys_[index(a)] = keys;
    });
    readSection("buttons", [&](ControlAction a, const Json& list, const std::string& place) {
        std::vector<std::string> buttons;
        for (const Json& b : list) {
            if (!b.is_string() || !isPadButtonName(b.get<std::string>()))
                return Log::error(place + ": " + b.dump() + " is no gamepad button; kept the default");
            buttons.push_back(b.get<std::string>());
        }
        // Taking a button can empty an action the file never mentions: "throttle": ["a"] alone
        // leaves nitro without a button.
        for (const std::string& b : buttons)
            for (auto& other : m.buttons_) std::erase(other, b);
        m.buttons_[index(a)] = buttons;
    });
    return m;
}

bool ControlMap::save(const std::filesystem::path& file) const {
    Json keys = Json::object(), buttons = Json::object();
    for (int a = 0; a < controlActionCount; ++a) {
        const std::string name(actionNames[a]);
        // Created even when the action has no keys; otherwise the entry would be null, which load
        // rejects as not a list, and the default keys would come back.
        keys[name] = Json::array();
        for (const KeyCode k : keys_[a]) keys[name].push_back(keyName(k));
        buttons[name] = buttons_[a];
    }
    std::error_code error;
    // The error code only keeps this call from throwing; a folder that could not be made shows up
    // as a failed stream below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file);
    out << Json{{"keys", keys}, {"buttons", buttons}}.dump(2) << '\n';
    if (!out) {
        Log::error("Controls: cannot write " + file.string());
        return false;
    }
    return true;
}

ControlMap& ControlMap::current() {
    static ControlMap map = defaults();
    return map;
}

// Only remembers the path; nothing is written until a binding succeeds in bindListened.
void ControlMap::setCurrent(ControlMap map, std::filesystem::path file) {
    current() = std::move(map);
    currentFile_ = std::move(file);
    ++changes_;
}

bool ControlMap::bindListened(std::optional<KeyCode> key, const std::string& button) {
    if (!listening_) return false;
    // Copied because listening_ is cleared before the action is used in the log line.
    const ControlAction action = *listening_;
    const bool bound = key ? current().assignKey(action, *key) : current().assignButton(action, button);
    // A refused key or button leaves listening_ set, so the next one pressed can still be bound.
    if (!bound) return false;
    listening_.reset();
    ++changes_;
    // The result of saving does not change the answer: when the write fails, the new binding still
    // holds in memory and true is returned.
    if (!currentFile_.empty()) current().save(currentFile_);
    Log::info("Controls: " + std::string(actionName(action)) + " is now " + current().describe(action));
    return true;
}

}  // namespace engine
