#pragma once
// A reference to a game object, transform or component that survives the target's destruction:
// get() returns nullptr once the target is gone. Scene fields, bindings and delayed calls use it.
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), id_(target ? target->objectId() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}

    /// The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return Object::alive(id_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
