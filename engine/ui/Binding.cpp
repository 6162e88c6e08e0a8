/*
 * Connects a control to a method on an object: read checks a JSON description and builds a Binding
 * from it, write turns one back into JSON, and invoke performs the call. A null component stands
 * for GameObject.SetActive, which is called directly, while other bindings go through a class and
 * method description. Objects can vanish after loading, so invoke fetches the target and searches
 * its component again on each call, and skips the call with a warning when either is gone.
 */
#include "engine/ui/Binding.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr std::string_view objectClass = "GameObject";
constexpr std::string_view setActiveMethod = "SetActive";

const char* kindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
        case ArgKind::Component: return "a component";
    }
    return "an unknown kind";
}

/// The component of the class (or of a class derived from it) on an object, or nullptr.
Component* findComponent(const GameObject& object, const ClassDesc& desc) {
    // Walking from the actual class up through its bases lets a binding to a base class find a
    // derived component. When several components match, the first in the object's component order
    // wins.
    const ClassRegistry& registry = ClassRegistry::instance();
    for (const auto& c : object.components())
        for (const ClassDesc* d = registry.of(*c); d; d = d->base)
            if (d == &desc) return c.get();
    return nullptr;
}

/// Object arguments were resolved when the binding loaded; the call hands over exactly that
/// object, whatever other objects share its path.
class ArgumentRefs final : public RefContext {
public:
    explicit ArgumentRefs(GameObject* pinned) : pinned_(pinned) {}
    GameObject* resolve(std::string_view path, std::string& error) const override {
        // With no pinned object, as when the control supplies the value, the path is looked up in
        // the current world at the time of the call.
        GameObject* found = pinned_ ? pinned_ : World::current().findByPath(path);
        if (!found) error = "no object at path '" + std::string(path) + "'";
        return found;
    }
    std::string pathOf(const GameObject& object) const override { return World::pathOf(object); }

private:
    GameObject* pinned_;
};

bool readString(const Json& j, const char* key, std::string& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return error = std::string("\"") + key + "\" must be a string", false;
    out = it->get<std::string>();
    return true;
}

/// Checks a fixed argument against the kind the method takes.
bool readFixed(const Json& arg, ArgKind kind, Binding& b, const RefContext& ctx, std::string& error) {
    switch (kind) {
        case ArgKind::Bool: {
            // The decoded value is dropped, here and in the next three cases, because only success
            // matters: read stores the JSON itself as fixedValue, and invoke passes that on.
            bool v;
            return Codec<bool>::read(arg, v, ctx, error);
        }
        case ArgKind::Int: {
            std::int32_t v;
            return Codec<std::int32_t>::read(arg, v, ctx, error);
        }
        case ArgKind::Float: {
            float v;
            return Codec<float>::read(arg, v, ctx, error);
        }
        case ArgKind::String: {
            std::string v;
            return Codec<std::string>::read(arg, v, ctx, error);
        }
        case ArgKind::Object:
        case ArgKind::Component:
            // Object kinds differ from the plain values above: the resolved reference is kept in
            // the binding, where invoke and write pick it up. A component argument is also held as
            // a reference to its object.
            return Codec<Ref<GameObject>>::read(arg, b.objectArgument, ctx, error);
        case ArgKind::None: break;
    }
    return error = "takes no argument", false;
}

}  // namespace

std::string Binding::describe() const {
    if (!component) return std::string(objectClass) + "." + std::string(setActiveMethod);
    return component->name + "." + (method ? method->name : std::string("?"));
}

bool Binding::read(const Json& j, Binding& out, ArgKind dynamicKind, const RefContext& ctx, std::string& error) {
    if (!j.is_object()) return error = "expected a binding {\"target\", \"component\", \"method\"}", false;
    // Refusing unknown keys turns a misspelt one, such as "args" for "arg", into a load error
    // instead of a setting that is silently ignored.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "method" && key != "arg" && key != "dynamic")
            return error = "unknown binding key '" + key + "'", false;

    // Filled locally and moved out at the very end, so a failed read leaves the caller's binding
    // unchanged.
    Binding b;
    std::string className, methodName;
    if (!readString(j, "component", className, error) || !readString(j, "method", methodName, error)) return false;
    const std::string name = className + "." + methodName;

    const auto target = j.find("target");
    if (target == j.end() || !target->is_string()) return error = name + ": \"target\" must be an object path", false;
    std::string refError;
    if (!Codec<Ref<GameObject>>::read(*target, b.target, ctx, refError)) return error = name + ": target: " + refError, false;

    ArgKind takes = ArgKind::None;
    if (className == objectClass) {
        if (methodName != setActiveMethod)
            return error = "GameObject has no bindable method '" + methodName + "' (only SetActive)", false;
        // SetActive has no method description to take the kind from, so it is set by hand.
        // component stays unset, which is how describe, write and invoke recognise this case.
        takes = ArgKind::Bool;
    } else {
        b.component = ClassRegistry::instance().find(className);
        if (!b.component) return error = "unknown component class '" + className + "' (binding of " + name + ")", false;
        b.method = b.component->findMethod(methodName);
        if (!b.method) return error = "component '" + className + "' has no method '" + methodName + "'", false;
        // A known class is not enough, since the object itself must carry such a component at load
        // time. invoke repeats the search because the component can be removed later.
        if (!findComponent(*b.target, *b.component))
            return error = "object '" + target->get<std::string>() + "' has no '" + className + "' component (binding of " +
                           name + ")",
                   false;
        takes = b.method->arg;
    }

    const auto arg = j.find("arg");
    const auto dynamic = j.find("dynamic");
    if (dynamic != j.end() && !dynamic->is_boolean()) return error = name + ": \"dynamic\" must be a bool", false;
    // An explicit "dynamic": false counts the same as leaving it out, so it may stand beside
    // "arg".
    const bool isDynamic = dynamic != j.end() && dynamic->get<bool>();
    if (isDynamic && arg != j.end()) return error = name + ": give either \"arg\" or \"dynamic\", not both", false;

    if (isDynamic) {
        if (dynamicKind == ArgKind::None) return error = name + ": this control has no value to pass (\"dynamic\")", false;
        // The kinds must be equal, as nothing is converted: a control that passes a float is
        // refused for a method that takes an int.
        if (takes != dynamicKind)
            return error = name + " takes " + kindName(takes) + ", but this control passes " + kindName(dynamicKind), false;
        b.argument = Argument::ControlValue;
    } else if (arg != j.end()) {
        if (takes == ArgKind::None) return error = name + " takes no argument, but \"arg\" is given", false;
        std::string argError;
        if (!readFixed(*arg, takes, b, ctx, argError))
            return error = name + " takes " + kindName(takes) + ": \"arg\": " + argError, false;
        b.argument = Argument::Fixed;
        // Kept for object arguments too, where invoke uses it to tell a null argument from an
        // object that has since gone.
        b.fixedValue = *arg;
    } else if (takes != ArgKind::None) {
        return error = name + " takes " + kindName(takes) + ": give \"arg\" or \"dynamic\"", false;
    }
    out = std::move(b);
    return true;
}

Json Binding::write(const Binding& b, const RefContext& ctx) {
    Json j = {{"target", Codec<Ref<GameObject>>::write(b.target, ctx)},
              {"component", b.component ? b.component->name : std::string(objectClass)},
              {"method", b.component ? b.method->name : std::string(setActiveMethod)}};
    if (b.argument == Argument::ControlValue) j["dynamic"] = true;
    if (b.argument == Argument::Fixed) {
        // method is tested first because a SetActive binding has none; its bool is then written
        // from fixedValue.
        const bool objectArg = b.method && (b.method->arg == ArgKind::Object || b.method->arg == ArgKind::Component);
        // An object argument is written from the reference rather than from the JSON it was loaded
        // with, so the output follows the object held now.
        j["arg"] = objectArg ? Codec<Ref<GameObject>>::write(b.objectArgument, ctx) : b.fixedValue;
    }
    return j;
}

void Binding::invoke(const Json& controlValue, std::string_view source) const {
    GameObject* object = target.get();
    if (!object) {
        Log::warning(std::string(source) + ": the target of " + describe() + " is gone; call skipped");
        return;
    }
    // The last branch is a temporary, which makes the whole expression a copy; the const reference
    // keeps it alive until the function returns. The argument therefore stays valid even if the
    // called method changes the source it came from.
    const Json& arg = argument == Argument::ControlValue ? controlValue
                      : argument == Argument::Fixed      ? fixedValue
                                                         : Json();
    if (!component) {
        bool active = false;
        std::string error;
        // A bool contains no object path, so the null pin only satisfies the parameter.
        if (!Codec<bool>::read(arg, active, ArgumentRefs(nullptr), error)) {
            Log::error(std::string(source) + ": " + describe() + ": " + error);
            return;
        }
        object->setActive(active);
        return;
    }
    Component* receiver = findComponent(*object, *component);
    if (!receiver) {
        Log::warning(std::string(source) + ": '" + World::pathOf(*object) + "' no longer has a '" + component->name +
                     "' component; " + describe() + " skipped");
        return;
    }
    const bool objectArg = method->arg == ArgKind::Object || method->arg == ArgKind::Component;
    GameObject* pinned = nullptr;
    // A JSON null names no object, so an empty reference is expected here and is not reported as
    // gone.
    if (objectArg && argument == Argument::Fixed && !fixedValue.is_null()) {
        pinned = objectArgument.get();
        if (!pinned) {
            // Returning matters: with pinned still null, resolve would search by path and could
            // hand over another object that now has the same one.
            Log::warning(std::string(source) + ": the object argument of " + describe() + " is gone; call skipped");
            return;
        }
    }
    Json result;
    std::string error;
    // The method's result is discarded, since a control has no use for it; only a failed call is
    // reported, with the control named by source.
    if (!method->call(*receiver, arg, ArgumentRefs(pinned), result, error))
        Log::error(std::string(source) + ": " + describe() + ": " + error);
}

}  // namespace engine
