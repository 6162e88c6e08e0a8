/*
 * Hands out slots in one process-wide table and tells from a handle whether its object still
 * exists. The constructor takes the last freed slot or appends one; the destructor empties it and
 * frees it for reuse. A handle names a live object only while its generation equals the slot's.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default handle is never alive
    std::vector<std::uint32_t> freeSlots;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].object = this;
    id_ = {slot, t.slots[slot].generation};
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.slot];
    s.object = nullptr;
    // An object in slot 3 with generation 1 leaves generation 2 behind; the next one there gets
    // {3, 2}, and the old handle {3, 1} no longer matches.
    ++s.generation;
    t.freeSlots.push_back(id_.slot);
}

bool Object::alive(ObjectId id) {
    const Table& t = table();
    return id.generation != 0 && id.slot < t.slots.size() && t.slots[id.slot].generation == id.generation &&
           t.slots[id.slot].object != nullptr;
}

Object* Object::resolve(ObjectId id) { return alive(id) ? table().slots[id.slot].object : nullptr; }

}  // namespace engine
