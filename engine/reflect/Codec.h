#pragma once
// Conversion of field and argument values to and from JSON, one specialisation per type.
// read() returns false with a reason in error; it never throws.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RefContext.h"

namespace engine {

using Json = nlohmann::json;

/// Reads an integer in [min, max]; a fraction, an out-of-range or an unsigned value beyond
/// the signed range is refused with a reason (JSON numbers are not wrapped).
bool readInteger(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out, std::string& error);
/// Reads a finite number no larger in magnitude than limit (overflow to infinity is refused).
bool readFinite(const Json& j, double limit, double& out, std::string& error);

template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static const char* typeName() { return "bool"; }
    static bool read(const Json& j, bool& out, const RefContext&, std::string& error) {
        if (!j.is_boolean()) return error = "expected a bool", false;
        out = j.get<bool>();
        return true;
    }
    static Json write(bool v, const RefContext&) { return v; }
};

template <>
struct Codec<std::int32_t> {
    static const char* typeName() { return "int"; }
    static bool read(const Json& j, std::int32_t& out, const RefContext&, std::string& error) {
        std::int64_t v = 0;
        if (!readInteger(j, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v, error))
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    static Json write(std::int32_t v, const RefContext&) { return v; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static const char* typeName() { return std::is_same_v<F, float> ? "float" : "double"; }
    static bool read(const Json& j, F& out, const RefContext&, std::string& error) {
        double v = 0;
        if (!readFinite(j, std::numeric_limits<F>::max(), v, error)) return false;
        out = static_cast<F>(v);
        return true;
    }
    static Json write(F v, const RefContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static const char* typeName() { return "string"; }
    static bool read(const Json& j, std::string& out, const RefContext&, std::string& error) {
        if (!j.is_string()) return error = "expected a string", false;
        out = j.get<std::string>();
        return true;
    }
    static Json write(const std::string& v, const RefContext&) { return v; }
};

/// Reads a JSON array of exactly n numbers.
bool readFloats(const Json& j, float* out, int n, std::string& error);

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static const char* typeName() { return N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4"; }
    static bool read(const Json& j, V& out, const RefContext&, std::string& error) {
        return readFloats(j, &out[0], N, error);
    }
    static Json write(const V& v, const RefContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <> struct Codec<glm::vec2> : VecCodec<2> {};
template <> struct Codec<glm::vec3> : VecCodec<3> {};
template <> struct Codec<glm::vec4> : VecCodec<4> {};

/// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct Codec<glm::quat> {
    static const char* typeName() { return "rotation"; }
    static bool read(const Json& j, glm::quat& out, const RefContext&, std::string& error);
    static Json write(const glm::quat& q, const RefContext& ctx);
};

/// Colours are [r, g, b, a] with channels in 0..1 (a may be left out: 1).
template <>
struct Codec<Color> {
    static const char* typeName() { return "color"; }
    static bool read(const Json& j, Color& out, const RefContext&, std::string& error);
    static Json write(const Color& c, const RefContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

/// References are paths (strings) or null. A reference to a component names the object that
/// carries it; the object must have a component of the field's type.
template <class T>
struct Codec<Ref<T>> {
    static const char* typeName() {
        if constexpr (std::is_same_v<T, GameObject>) return "object";
        else if constexpr (std::is_same_v<T, Transform>) return "transform";
        else return "component";
    }
    static bool read(const Json& j, Ref<T>& out, const RefContext& ctx, std::string& error) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return error = "expected a path or null", false;
        GameObject* target = ctx.resolve(j.get<std::string>(), error);
        if (!target) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = target;
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = &target->transform();
        } else {
            T* component = target->getComponent<T>();
            if (!component)
                return error = "object '" + j.get<std::string>() + "' has no component of the required type", false;
            out = component;
        }
        return true;
    }
    static Json write(const Ref<T>& ref, const RefContext& ctx) {
        T* target = ref.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return ctx.pathOf(*target);
        else if constexpr (std::is_same_v<T, Transform>) return ctx.pathOf(target->gameObject());
        else return ctx.pathOf(target->gameObject());
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string typeName() { return std::string("list of ") + Codec<T>::typeName(); }
    static bool read(const Json& j, std::vector<T>& out, const RefContext& ctx, std::string& error) {
        if (!j.is_array()) return error = "expected an array", false;
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!Codec<T>::read(j[i], values[i], ctx, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
    static Json write(const std::vector<T>& values, const RefContext& ctx) {
        Json a = Json::array();
        for (const T& v : values) a.push_back(Codec<T>::write(v, ctx));
        return a;
    }
};

/// Enumerations are stored as their integer value.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* typeName() { return "enum"; }
    static bool read(const Json& j, E& out, const RefContext&, std::string& error) {
        std::int64_t v = 0;
        if (!readInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, error)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static Json write(E v, const RefContext&) { return static_cast<int>(v); }
};

}  // namespace engine
