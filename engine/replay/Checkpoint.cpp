/*
 * Captures what a replay is compared by, and puts the first mismatch into words. capture() fills
 * sorted maps of stored values and rigid bodies, which difference() walks side by side, falling
 * back to the state hash for what the maps do not hold. Stored entries also have a JSON text form,
 * written by storeEntry and read by readStoreEntry, and the mismatch messages reuse it.
 * Comparisons are exact, without tolerance.
 */
#include "engine/replay/Checkpoint.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Nine significant digits tell any two different floats apart, so a mismatch in the last bit still
// shows as two different texts.
std::string text(const glm::vec3& v) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::string text(const glm::quat& q) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return out.str();
}

// Called only for states already found unequal. That is why the last return needs no test: if the
// first three fields agree, the angular velocity must be what differs.
std::string bodyDifference(const std::string& name, const BodyState& recorded, const BodyState& replayed) {
    const std::string intro = "body '" + name + "' ";
    if (recorded.position != replayed.position)
        return intro + "position: recorded " + text(recorded.position) + ", replayed " + text(replayed.position);
    if (recorded.rotation != replayed.rotation)
        return intro + "rotation: recorded " + text(recorded.rotation) + ", replayed " + text(replayed.rotation);
    if (recorded.velocity != replayed.velocity)
        return intro + "velocity: recorded " + text(recorded.velocity) + ", replayed " + text(replayed.velocity);
    return intro + "angular velocity: recorded " + text(recorded.angularVelocity) + ", replayed " + text(replayed.angularVelocity);
}

/// The first key of two maps whose values differ, or that only one of them has.
template <class Map, class Describe>
std::string firstDifference(const Map& recorded, const Map& replayed, Describe&& describe) {
    // Both maps are sorted by key, so one walk in step finds missing keys too. With recorded keys
    // a, c and replayed keys a, b, c, the equal a is passed, then b sorts before c and is
    // described with a null recorded value. A null pointer always means that side lacks the key.
    auto a = recorded.begin();
    auto b = replayed.begin();
    while (a != recorded.end() || b != replayed.end()) {
        if (b == replayed.end() || (a != recorded.end() && a->first < b->first)) return describe(a->first, &a->second, nullptr);
        if (a == recorded.end() || b->first < a->first) return describe(b->first, nullptr, &b->second);
        if (!(a->second == b->second)) return describe(a->first, &a->second, &b->second);
        ++a;
        ++b;
    }
    return {};
}

}  // namespace

// Visiting the variant keeps the value a JSON number or string. The replace handler matters for
// text that is not valid UTF-8: dump would otherwise throw, and now writes a replacement
// character.
std::string Checkpoint::storeEntry(const PrefsEntry& entry) {
    nlohmann::json row = nlohmann::json::array({entry.key, std::string(prefsTypeName(entry.type()))});
    std::visit([&row](const auto& v) { row.push_back(v); }, entry.value);
    return row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The entry is filled in along the way, so its key may already have changed when this returns
// false. Use it only after true.
bool Checkpoint::readStoreEntry(std::string_view text, PrefsEntry& entry) {
    const nlohmann::json row = nlohmann::json::parse(text, nullptr, false);
    if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string()) return false;
    entry.key = row[0].get<std::string>();
    const std::string type = row[1].get<std::string>();
    // The type word decides how the value is read. An int must be a JSON integer, so 5.0 is
    // refused, while a float also accepts a plain 5. The int is fetched in 64 bits so that an
    // oversized number is rejected and not wrapped.
    if (type == prefsTypeName(PrefsType::Int) && row[2].is_number_integer()) {
        const auto v = row[2].get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        entry.value = static_cast<std::int32_t>(v);
    } else if (type == prefsTypeName(PrefsType::Float) && row[2].is_number()) {
        entry.value = row[2].get<float>();
    } else if (type == prefsTypeName(PrefsType::String) && row[2].is_string()) {
        entry.value = row[2].get<std::string>();
    } else {
        return false;
    }
    return true;
}

// Goes through storeEntry with an empty key and takes the type and value back out of the row, so
// messages and file share one spelling. Strings keep their JSON quotes, which makes an empty one
// visible.
std::string Checkpoint::valueText(const PrefsValue& value) {
    const std::string entry = storeEntry(PrefsEntry{"", value});
    const nlohmann::json row = nlohmann::json::parse(entry);
    return row[1].get<std::string>() + " " + row[2].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Checkpoint Checkpoint::capture(const World& world, const PrefsStore& store) {
    Checkpoint c;
    c.frame = world.frameCount();
    c.hash = world.stateHash();
    c.scene = world.activeScene().name;
    for (PrefsEntry& e : store.entries()) c.store.emplace(std::move(e.key), std::move(e.value));
    std::map<std::string, int> seen;
    for (const RigidBody* body : world.findObjectsOfType<RigidBody>()) {
        const std::string path = World::pathOf(body->gameObject());
        // Objects may share a path, so a counter per path keeps their bodies apart: two at the
        // same path get "#0" and "#1". The numbers follow the order in which the world lists its
        // bodies, so recording and replay match only if that order is the same.
        BodyState& s = c.bodies[path + "#" + std::to_string(seen[path]++)];
        s.position = body->transform().position();
        s.rotation = body->transform().rotation();
        s.velocity = body->velocity();
        s.angularVelocity = body->angularVelocity();
    }
    return c;
}

// Goes from the most telling difference to the least: scene, stored keys, bodies, then the hash.
// The hash only says that something differs, so it is reported when nothing more exact was found.
// The frame numbers are not compared; the caller has to pair the checkpoints.
std::string Checkpoint::difference(const Checkpoint& recorded, const Checkpoint& replayed) {
    if (recorded.scene != replayed.scene)
        return "the active scene: recorded '" + recorded.scene + "', replayed '" + replayed.scene + "'";
    auto value = [](const PrefsValue* v) { return v ? valueText(*v) : std::string("nothing"); };
    std::string d = firstDifference(recorded.store, replayed.store, [&](const std::string& key, const PrefsValue* a, const PrefsValue* b) {
        return "stored key '" + key + "': recorded " + value(a) + ", replayed " + value(b);
    });
    if (!d.empty()) return d;
    d = firstDifference(recorded.bodies, replayed.bodies, [](const std::string& name, const BodyState* a, const BodyState* b) {
        if (!a) return "body '" + name + "' is only in the replay";
        if (!b) return "body '" + name + "' is only in the recording";
        return bodyDifference(name, *a, *b);
    });
    if (!d.empty()) return d;
    if (recorded.hash != replayed.hash) {
        std::ostringstream out;
        out << std::hex << "the objects' names, flags or poses, or the class-wide values (state hash: recorded " << recorded.hash
            << ", replayed " << replayed.hash << ")";
        return out.str();
    }
    return {};
}

}  // namespace engine
