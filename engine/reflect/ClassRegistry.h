#pragma once
// The class registry: every component class describes its fields and methods once, by name.
//
//   void GameController::describe(ClassInfo<GameController>& c) {
//       c.field("CashArray", &GameController::CashArray);
//       c.method("StartStuntMode", &GameController::StartStuntMode);
//       c.staticField("isDrifting", &GameController::isDrifting);
//   }
//   ClassRegistry::instance().add<GameController>("GameController");
//
// Scene files set fields by these names, controls and delayed calls call methods by them, and
// the automation driver reads and writes both. The registry is complete before any scene loads.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClasses.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"

namespace engine {

struct FieldDesc {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const Json&, const RefContext&, std::string&)> set;
    std::function<Json(const Component&, const RefContext&)> get;
};

struct StaticFieldDesc {
    std::string name;
    std::string typeName;
    std::function<bool(const Json&, const RefContext&, std::string&)> set;
    std::function<Json(const RefContext&)> get;
    std::function<void()> reset;  // back to the value it had when the class was registered
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

struct MethodDesc : NamedMethod {
    ArgKind arg = ArgKind::None;
    std::string argTypeName;
    bool returnsValue = false;
    /// Any method: the argument as JSON (null when it takes none); the result, or null.
    std::function<bool(Component&, const Json& arg, const RefContext&, Json& result, std::string& error)> call;
};

struct ClassDesc {
    std::string name;
    std::type_index type = typeid(void);
    const ClassDesc* base = nullptr;
    std::function<Component&(GameObject&)> addTo;  // adds a default instance to an object
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    std::vector<StaticFieldDesc> staticFields;

    /// Looks through this class and its bases.
    const FieldDesc* findField(std::string_view name) const;
    const MethodDesc* findMethod(std::string_view name) const;
    const StaticFieldDesc* findStaticField(std::string_view name) const;
};

template <class T>
class ClassInfo;

/// The one registry of the process; it is what the core knows of component classes.
class ClassRegistry final : public ComponentClasses {
public:
    static ClassRegistry& instance();

    /// Registers T under a name, with the fields and methods its describe() declares.
    template <class T>
    ClassDesc& add(std::string name);

    const ClassDesc* find(std::string_view name) const;
    /// The description of the most derived registered class of a component.
    const ClassDesc* of(const Component& component) const;
    const ClassDesc* of(std::type_index type) const;
    template <class T>
    const ClassDesc* of() const { return of(std::type_index(typeid(T))); }
    const std::deque<ClassDesc>& classes() const { return classes_; }

    /// Puts every class-wide value back to its value at registration (a fresh process state).
    void resetStaticFields() const;

    std::string_view className(const Component& component) const override;
    const NamedMethod* findMethod(const Component& component, std::string_view name) const override;
    Component* addSameClass(const Component& original, GameObject& to) const override;
    bool copyFields(const Component& from, Component& to, const RefContext& refs, std::string& error) const override;
    std::string classWideValues(const RefContext& refs) const override;

private:
    ClassRegistry() { install(this); }

    std::deque<ClassDesc> classes_;  // stable addresses: methods are referenced by pointer
    std::map<std::string, ClassDesc*, std::less<>> byName_;
    std::map<std::type_index, ClassDesc*> byType_;
};

namespace detail {

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return ArgKind::Component;
    else static_assert(sizeof(A) == 0, "unsupported method argument type");
}

/// Reads a method argument; object and component arguments arrive as paths.
template <class A>
bool readArg(const Json& j, std::remove_cvref_t<A>& out, const RefContext& ctx, std::string& error) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_pointer_t<D>;
        Ref<P> ref;
        if (!Codec<Ref<P>>::read(j, ref, ctx, error)) return false;
        out = ref.get();
        return true;
    } else {
        return Codec<D>::read(j, out, ctx, error);
    }
}

template <class R>
Json writeResult(const R& r, const RefContext& ctx) {
    if constexpr (std::is_pointer_v<R>) {
        using P = std::remove_pointer_t<R>;
        return Codec<Ref<P>>::write(Ref<P>(r), ctx);
    } else {
        return Codec<R>::write(r, ctx);
    }
}

}  // namespace detail

template <class T>
class ClassInfo {
public:
    explicit ClassInfo(ClassDesc& desc) : desc_(desc) {}

    /// Inherits the fields and methods of a registered base class.
    template <class B>
    ClassInfo& base() {
        static_assert(std::is_base_of_v<B, T>);
        desc_.base = ClassRegistry::instance().of<B>();
        return *this;
    }

    template <class V, class C>
    ClassInfo& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        desc_.fields.push_back(FieldDesc{
            std::move(name), Codec<V>::typeName(),
            [member](Component& c, const Json& j, const RefContext& ctx, std::string& error) {
                return Codec<V>::read(j, static_cast<T&>(c).*member, ctx, error);
            },
            [member](const Component& c, const RefContext& ctx) {
                return Json(Codec<V>::write(static_cast<const T&>(c).*member, ctx));
            }});
        return *this;
    }

    /// A field read and written through accessors (for values that must stay clamped).
    template <class V, class C>
    ClassInfo& property(std::string name, V (C::*getter)() const, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>);
        using D = std::remove_cvref_t<V>;
        desc_.fields.push_back(FieldDesc{
            std::move(name), Codec<D>::typeName(),
            [setter](Component& c, const Json& j, const RefContext& ctx, std::string& error) {
                D value{};
                if (!Codec<D>::read(j, value, ctx, error)) return false;
                (static_cast<T&>(c).*setter)(value);
                return true;
            },
            [getter](const Component& c, const RefContext& ctx) {
                return Json(Codec<D>::write((static_cast<const T&>(c).*getter)(), ctx));
            }});
        return *this;
    }

    template <class V>
    ClassInfo& staticField(std::string name, V* variable) {
        auto initial = std::make_shared<V>(*variable);
        desc_.staticFields.push_back(StaticFieldDesc{
            std::move(name), Codec<V>::typeName(),
            [variable](const Json& j, const RefContext& ctx, std::string& error) {
                return Codec<V>::read(j, *variable, ctx, error);
            },
            [variable](const RefContext& ctx) { return Json(Codec<V>::write(*variable, ctx)); },
            [variable, initial] { *variable = *initial; }});
        return *this;
    }

    /// A method without an argument (const ones too: they may return a value to tools).
    template <class R, class C>
    ClassInfo& method(std::string name, R (C::*fn)()) {
        return method0<R, C>(std::move(name), [fn](T& t) { return (t.*fn)(); });
    }
    template <class R, class C>
    ClassInfo& method(std::string name, R (C::*fn)() const) {
        return method0<R, C>(std::move(name), [fn](T& t) { return (t.*fn)(); });
    }

    /// A method with one argument of type bool, int, float, std::string, GameObject* or a
    /// component pointer.
    template <class R, class C, class A>
    ClassInfo& method(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        MethodDesc m;
        m.name = std::move(name);
        m.returnsValue = !std::is_void_v<R>;
        m.arg = detail::argKindOf<Arg>();
        if constexpr (std::is_pointer_v<Arg>) m.argTypeName = "object";
        else m.argTypeName = Codec<Arg>::typeName();
        m.call = [fn](Component& c, const Json& j, const RefContext& ctx, Json& result, std::string& error) {
            Arg value{};
            if (!detail::readArg<Arg>(j, value, ctx, error)) return false;
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)(value);
                result = nullptr;
            } else {
                result = detail::writeResult<R>((static_cast<T&>(c).*fn)(value), ctx);
            }
            return true;
        };
        desc_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class C, class Fn>
    ClassInfo& method0(std::string name, Fn call) {
        static_assert(std::is_base_of_v<C, T>);
        MethodDesc m;
        m.name = std::move(name);
        m.returnsValue = !std::is_void_v<R>;
        m.call0 = [call](Component& c) { call(static_cast<T&>(c)); };
        m.call = [call](Component& c, const Json&, const RefContext& ctx, Json& result, std::string&) {
            if constexpr (std::is_void_v<R>) {
                call(static_cast<T&>(c));
                result = nullptr;
            } else {
                result = detail::writeResult<R>(call(static_cast<T&>(c)), ctx);
            }
            return true;
        };
        desc_.methods.push_back(std::move(m));
        return *this;
    }

    ClassDesc& desc_;
};

template <class T>
ClassDesc& ClassRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    ClassDesc& desc = classes_.emplace_back();
    desc.name = std::move(name);
    desc.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        desc.addTo = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
    byName_[desc.name] = &desc;
    byType_[desc.type] = &desc;
    ClassInfo<T> info(desc);
    T::describe(info);
    return desc;
}

}  // namespace engine
