/*
 * Answers lookups by class name, by C++ type or by live component from the descriptions that add()
 * files. Component lookups go through the object's dynamic type to one description, then follow
 * its base links for inherited members. Copying, dumping and resetting run the accessors stored
 * there, so no component class is named here.
 */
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

// Matches the exact type only: an unregistered subclass of a registered class yields nullptr.
const ClassDesc* ClassRegistry::of(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassDesc* ClassRegistry::of(const Component& component) const { return of(typeid(component)); }

std::string_view ClassRegistry::className(const Component& component) const {
    const ClassDesc* desc = of(component);
    return desc ? std::string_view(desc->name) : std::string_view{};
}

const NamedMethod* ClassRegistry::findMethod(const Component& component, std::string_view name) const {
    const ClassDesc* desc = of(component);
    return desc ? desc->findMethod(name) : nullptr;
}

// The new component has default values; nullptr also when the class is abstract or has no default
// constructor.
Component* ClassRegistry::addSameClass(const Component& original, GameObject& to) const {
    const ClassDesc* desc = of(original);
    return desc && desc->addTo ? &desc->addTo(to) : nullptr;
}

bool ClassRegistry::copyFields(const Component& from, Component& to, const RefContext& refs, std::string& error) const {
    bool copied = true;
    for (const ClassDesc* d = of(from); d; d = d->base)
        for (const FieldDesc& f : d->fields) {
            std::string why;
            // A failed field doesn't stop the copy, so `to` may end up partly filled. Two failures
            // append "field 'a': x; field 'b': y" to error.
            if (f.set(to, f.get(from, refs), refs, why)) continue;
            error += (copied ? "" : "; ") + ("field '" + f.name + "': " + why);
            copied = false;
        }
    return copied;
}

std::string ClassRegistry::classWideValues(const RefContext& refs) const {
    std::string values;
    for (const ClassDesc& c : classes_)
        for (const StaticFieldDesc& f : c.staticFields) values += f.get(refs).dump();
    return values;
}

void ClassRegistry::resetStaticFields() const {
    // Each class lists its own statics, so no base walk is needed.
    for (const ClassDesc& c : classes_)
        for (const StaticFieldDesc& f : c.staticFields) f.reset();
}

namespace {
template <class D>
const D* findIn(const ClassDesc* c, std::vector<D> ClassDesc::*list, std::string_view name) {
    // Nearest class first, so a derived entry hides a base entry of the same name.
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
