#pragma once
// What the core needs to know about component classes: their methods by name (delayed calls),
// a copy of a component with its field values (instantiate) and the class-wide values (the
// state hash). The class registry (engine/reflect), which builds on the core, implements it and
// installs itself when it is created; the core sees only this interface.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;
class RefContext;

/// A named method of a component class.
struct NamedMethod {
    std::string name;
    /// Present for methods without an argument: the call delayed calls make.
    std::function<void(Component&)> call0;
};

class ComponentClasses {
public:
    /// The installed implementation; nullptr while no class registry exists (then no class is
    /// known).
    static const ComponentClasses* installed() { return installed_; }
    static void install(const ComponentClasses* classes) { installed_ = classes; }

    /// The registered name of the component's class; empty when it is not registered.
    virtual std::string_view className(const Component& component) const = 0;
    /// The method of the component's class (or of a base class) with that name, or nullptr.
    virtual const NamedMethod* findMethod(const Component& component, std::string_view name) const = 0;
    /// Adds a default instance of the original's class to an object; nullptr when the class is
    /// not registered.
    virtual Component* addSameClass(const Component& original, GameObject& to) const = 0;
    /// Copies every registered field value, references written and read through refs; false
    /// when a field could not be set, each such field named with its reason in error.
    virtual bool copyFields(const Component& from, Component& to, const RefContext& refs, std::string& error) const = 0;
    /// Every class-wide value as text, in registration order.
    virtual std::string classWideValues(const RefContext& refs) const = 0;

protected:
    ~ComponentClasses() = default;

private:
    static inline const ComponentClasses* installed_ = nullptr;
};

}  // namespace engine
