#pragma once
// Every game object and component owns a slot in one table of live objects. A handle (ObjectId)
// is the slot plus its generation: once the object is destroyed the generation moves on, so
// anything holding the handle reads the object as gone instead of touching freed memory.
#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }

    /// True while the object named by the handle has not been destroyed.
    static bool alive(ObjectId id);
    /// The live object a handle names, or nullptr.
    static Object* resolve(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace engine
