#pragma once
// The state a replay is checked against every checkpointFrames frames: the world's state hash,
// the active scene, every stored key and value, and every rigid body's pose and velocity. The
// parts are kept whole (the file writes only what changed since the previous checkpoint), so a
// mismatch can say which key or body differs and how.
#include <cstdint>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class World;

struct BodyState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool operator==(const BodyState&) const = default;
};

struct Checkpoint {
    static constexpr std::uint64_t checkpointFrames = 60;

    std::uint64_t frame = 0;
    std::uint64_t hash = 0;  // World::stateHash: objects, class-wide values, systems, time
    std::string scene;
    std::map<std::string, PrefsValue> store;
    std::map<std::string, BodyState> bodies;   // "path#k": the k-th body at that object path

    /// The state of the world and store now.
    static Checkpoint capture(const World& world, const PrefsStore& store);
    /// The first difference between a recorded and a replayed checkpoint, in words; empty when
    /// they agree.
    static std::string difference(const Checkpoint& recorded, const Checkpoint& replayed);
    /// A stored entry as the file writes it: ["key", "type", value] in JSON.
    static std::string storeEntry(const PrefsEntry& entry);
    /// Reads storeEntry's text back; false when it is none.
    static bool readStoreEntry(std::string_view text, PrefsEntry& entry);
    /// A value in words: int 5, float 0.5, string "text".
    static std::string valueText(const PrefsValue& value);
};

}  // namespace engine
