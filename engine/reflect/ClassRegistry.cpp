#include "engine/reflect/ClassRegistry.h"

namespace engine {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

const ClassDesc* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassDesc* ClassRegistry::of(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassDesc* ClassRegistry::of(const Component& component) const { return of(typeid(component)); }

void ClassRegistry::resetStaticFields() const {
    for (const ClassDesc& c : classes_)
        for (const StaticFieldDesc& f : c.staticFields) f.reset();
}

namespace {
template <class D>
const D* findIn(const ClassDesc* c, std::vector<D> ClassDesc::*list, std::string_view name) {
    for (; c; c = c->base)
        for (const D& d : c->*list)
            if (d.name == name) return &d;
    return nullptr;
}
}  // namespace

const FieldDesc* ClassDesc::findField(std::string_view n) const { return findIn(this, &ClassDesc::fields, n); }
const MethodDesc* ClassDesc::findMethod(std::string_view n) const { return findIn(this, &ClassDesc::methods, n); }
const StaticFieldDesc* ClassDesc::findStaticField(std::string_view n) const {
    return findIn(this, &ClassDesc::staticFields, n);
}

}  // namespace engine
