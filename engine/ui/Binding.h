#pragma once
// A control's call as scene data: when a button is clicked, a toggle flips, a slider moves, a
// dropdown picks or a text field ends editing, each of its bindings calls one method of one
// component of one object.
//
//   {"target": "GameController", "component": "GameController", "method": "StartStuntMode"}
//   {"target": "Garage", "component": "MainMenu", "method": "CurrentPanel", "arg": 2}
//   {"target": "Garage", "component": "MainMenu", "method": "DisableAudioButton", "arg": "Canvas/Settings/Audio"}
//   {"target": "Garage", "component": "MainMenu", "method": "SettingActive", "dynamic": true}
//   {"target": "Canvas/PausePanel", "component": "GameObject", "method": "SetActive", "arg": false}
//
// "arg" is a fixed argument (bool, int, float, string, or an object path for methods that take
// an object or a component); "dynamic": true passes the control's own value instead (a
// toggle's bool, a slider's float, a dropdown's int, a text field's string). The one call on an
// object itself is "GameObject"/"SetActive" with a bool.
//
// Everything is checked when the binding loads: an unknown component class or method, a
// target without that component, a missing, surplus or mistyped argument are load errors that
// name the method and component. At call time a target that has been destroyed since is logged
// and skipped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Codec.h"

namespace engine {

struct Binding {
    enum class Argument { None, Fixed, ControlValue };

    Ref<GameObject> target;
    /// The component class called; nullptr for the object's own SetActive.
    const ClassDesc* component = nullptr;
    const MethodDesc* method = nullptr;
    Argument argument = Argument::None;
    /// A fixed bool, int, float or string argument, or the path written for an object argument
    /// (null: no object).
    Json fixedValue;
    /// The object a fixed object or component argument names, found when the binding loaded.
    Ref<GameObject> objectArgument;

    /// "Component.Method", for messages.
    std::string describe() const;

    /// Makes the call. controlValue is what a dynamic binding passes (ignored otherwise);
    /// source names the control in log lines. A destroyed target or object argument, or a
    /// target that lost the component, is logged and skipped.
    void invoke(const Json& controlValue, std::string_view source) const;

    /// Fills a binding from its JSON form; dynamicKind is the kind of value the owning control
    /// passes (ArgKind::None for a button, which has none).
    static bool read(const Json& j, Binding& out, ArgKind dynamicKind, const RefContext& ctx, std::string& error);
    static Json write(const Binding& b, const RefContext& ctx);
};

/// A binding of a control that has a value of type V (bool, int, float or std::string), which
/// "dynamic" bindings pass on.
template <class V>
struct ValueBinding : Binding {};

/// Calls every binding in order. The list is copied first, so a handler that rewrites the
/// control's bindings does not disturb the calls in progress.
template <class B>
void invokeAll(const std::vector<B>& bindings, const Json& controlValue, std::string_view source) {
    const std::vector<B> calls = bindings;
    for (const B& b : calls) b.invoke(controlValue, source);
}

template <>
struct Codec<Binding> {
    static const char* typeName() { return "binding"; }
    static bool read(const Json& j, Binding& out, const RefContext& ctx, std::string& error) {
        return Binding::read(j, out, ArgKind::None, ctx, error);
    }
    static Json write(const Binding& b, const RefContext& ctx) { return Binding::write(b, ctx); }
};

template <class V>
struct Codec<ValueBinding<V>> {
    static const char* typeName() { return "binding"; }
    static bool read(const Json& j, ValueBinding<V>& out, const RefContext& ctx, std::string& error) {
        return Binding::read(j, out, detail::argKindOf<V>(), ctx, error);
    }
    static Json write(const ValueBinding<V>& b, const RefContext& ctx) { return Binding::write(b, ctx); }
};

}  // namespace engine
