#pragma once
// Records: plain structs of named values that components hold as one field (a car's settings,
// a menu's set of panels). A record describes its members once, as a component class does:
//
//   struct VehiclePower {
//       float speed = 0.0f;
//       static void describe(engine::RecordInfo<VehiclePower>& r) { r.field("speed", &VehiclePower::speed); }
//   };
//
// In scene data a record is a JSON object of its members; a member left out keeps its default,
// an unknown member is an error naming it. Records nest and may be listed like any value.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

template <class T>
class RecordInfo {
public:
    struct Member {
        std::string name;
        std::function<bool(const Json&, T&, const RefContext&, std::string&)> read;
        std::function<Json(const T&, const RefContext&)> write;
    };

    template <class V>
    RecordInfo& field(std::string name, V T::*member) {
        members_.push_back(Member{
            std::move(name),
            [member](const Json& j, T& record, const RefContext& ctx, std::string& error) {
                return Codec<V>::read(j, record.*member, ctx, error);
            },
            [member](const T& record, const RefContext& ctx) { return Json(Codec<V>::write(record.*member, ctx)); }});
        return *this;
    }

    /// The members of T, described once.
    static const std::vector<Member>& members() {
        static const std::vector<Member> described = [] {
            RecordInfo<T> info;
            T::describe(info);
            return std::move(info.members_);
        }();
        return described;
    }

private:
    std::vector<Member> members_;
};

template <class T>
concept Record = requires(RecordInfo<T>& info) { T::describe(info); };

template <Record T>
struct Codec<T> {
    static const char* typeName() { return "record"; }
    static bool read(const Json& j, T& out, const RefContext& ctx, std::string& error) {
        if (!j.is_object()) return error = "expected an object of named members", false;
        const auto& members = RecordInfo<T>::members();
        T value = out;
        for (auto entry = j.begin(); entry != j.end(); ++entry) {
            const std::string& name = entry.key();
            const auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.name == name; });
            if (it == members.end()) return error = "unknown member '" + name + "'", false;
            if (!it->read(*entry, value, ctx, error)) {
                error = name + ": " + error;
                return false;
            }
        }
        out = std::move(value);
        return true;
    }
    static Json write(const T& record, const RefContext& ctx) {
        Json j = Json::object();
        for (const auto& m : RecordInfo<T>::members()) j[m.name] = m.write(record, ctx);
        return j;
    }
};

}  // namespace engine
