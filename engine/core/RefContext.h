#pragma once
// How references to objects are written as and read from data: scene files, instantiate and
// the automation driver each give their own mapping between objects and path strings.
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class RefContext {
public:
    virtual ~RefContext() = default;
    /// The object a path names, or nullptr with a reason in error.
    virtual GameObject* resolve(std::string_view path, std::string& error) const = 0;
    /// The path that names an object.
    virtual std::string pathOf(const GameObject& object) const = 0;
};

}  // namespace engine
