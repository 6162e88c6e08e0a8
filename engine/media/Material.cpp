/*
 * Stores a material's properties in four maps, one per value type, and converts them to and from
 * JSON. The typed getters and setters mostly go through lookup and store, and the JSON side
 * through readTable and writeTable, which leave each value to its Codec. The shared pointer codec
 * at the end decides whether a field refers to a library material or owns one.
 */
#include "engine/media/Material.h"

#include "engine/media/MaterialLibrary.h"

namespace engine {

namespace {

// Reading never inserts the fallback, so a property that was only read stays unknown to
// hasProperty and is not written by toJson.
template <class V>
V lookup(const std::map<std::string, V, std::less<>>& values, std::string_view property, V fallback) {
    auto it = values.find(property);
    return it == values.end() ? fallback : it->second;
}

template <class V>
void store(std::map<std::string, V, std::less<>>& values, std::string_view property, const V& value) {
    // Searches by view first, so a key string is built only for a property that is new to the map.
    if (auto it = values.find(property); it != values.end()) it->second = value;
    else values.emplace(std::string(property), value);
}

/// Colours and vectors carry no references; their codecs still want a context.
struct NoRefs final : RefContext {
    GameObject* resolve(std::string_view, std::string& error) const override {
        error = "a material holds no object references";
        return nullptr;
    }
    std::string pathOf(const GameObject&) const override { return {}; }
};

template <class V>
bool readTable(const Json& j, const char* key, std::map<std::string, V, std::less<>>& out, std::string& error) {
    auto it = j.find(key);
    // A missing table is no error and leaves out as it was, which is empty when called from
    // fromJson.
    if (it == j.end()) return true;
    if (!it->is_object()) return error = std::string(key) + ": expected an object of properties", false;
    const NoRefs refs;
    for (const auto& [property, value] : it->items()) {
        V v{};
        // Puts the path in front of the codec's reason, as in "floats._Metallic: ...". Entries
        // read before the bad one stay in out, so the caller has to discard it.
        if (!Codec<V>::read(value, v, refs, error)) return error = std::string(key) + "." + property + ": " + error, false;
        out[property] = v;
    }
    return true;
}

template <class V>
Json writeTable(const std::map<std::string, V, std::less<>>& values) {
    const NoRefs refs;
    Json table = Json::object();
    for (const auto& [property, value] : values) table[property] = Codec<V>::write(value, refs);
    return table;
}

}  // namespace

Color Material::getColor(std::string_view property) const { return lookup(colors_, property, Color{1, 1, 1, 1}); }
void Material::setColor(std::string_view property, const Color& color) { store(colors_, property, color); }
float Material::getFloat(std::string_view property) const { return lookup(floats_, property, 0.0f); }
void Material::setFloat(std::string_view property, float value) { store(floats_, property, value); }
glm::vec2 Material::getTextureOffset(std::string_view property) const {
    return lookup(textureOffsets_, property, glm::vec2(0.0f));
}
void Material::setTextureOffset(std::string_view property, const glm::vec2& offset) {
    store(textureOffsets_, property, offset);
}

// Does not use lookup, which returns a copy: a view of that temporary would dangle. The view
// points into the stored string, so it must not be kept across a setTexture of the same property
// or beyond the material's life.
std::string_view Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string_view() : std::string_view(it->second);
}
void Material::setTexture(std::string_view property, std::string texture) {
    store(textures_, property, std::move(texture));
}

// The four tables are separate, so one name may be set in several of them; a hit in one is enough.
bool Material::hasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || textureOffsets_.contains(property) ||
           textures_.contains(property);
}

bool Material::fromJson(const Json& j, Material& out, std::string& error) {
    if (!j.is_object()) return error = "expected a material object", false;
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "colors" && key != "floats" && key != "textureOffsets" && key != "textures")
            return error = key + ": not a material key (name, colors, floats, textureOffsets, textures)", false;
    // Everything is read into a separate material, so a failure at any point leaves out untouched.
    // It starts with out's name for JSON that gives none.
    Material m(out.name_);
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return error = "name: expected a non-empty string", false;
        m.name_ = it->get<std::string>();
    }
    if (!readTable(j, "colors", m.colors_, error) || !readTable(j, "floats", m.floats_, error) ||
        !readTable(j, "textureOffsets", m.textureOffsets_, error) || !readTable(j, "textures", m.textures_, error))
        return false;
    // Replaces rather than merges: properties out had before and the JSON does not mention are
    // gone.
    out = std::move(m);
    return true;
}

// Empty parts are left out, so a material with no name and no properties becomes {}, which
// fromJson accepts.
Json Material::toJson() const {
    Json j = Json::object();
    if (!name_.empty()) j["name"] = name_;
    if (!colors_.empty()) j["colors"] = writeTable(colors_);
    if (!floats_.empty()) j["floats"] = writeTable(floats_);
    if (!textureOffsets_.empty()) j["textureOffsets"] = writeTable(textureOffsets_);
    if (!textures_.empty()) j["textures"] = writeTable(textures_);
    return j;
}

bool Codec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& out, const RefContext&,
                                            std::string& error) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) return error = "expected a material name, got an empty string", false;
        // Fields that give the same name are meant to share one material, so a change made through
        // one shows in the others.
        out = MaterialLibrary::instance().get(name);
        return true;
    }
    if (j.is_object()) {
        // Built aside and handed over only on success, so out keeps its old material when the
        // object is malformed.
        auto own = std::make_shared<Material>();
        if (!Material::fromJson(j, *own, error)) return false;
        out = std::move(own);
        return true;
    }
    return error = "expected a material name, a material object or null", false;
}

Json Codec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& material, const RefContext&) {
    if (!material) return nullptr;
    // Compares the pointer, not just the name: an own material that happens to bear a library name
    // is still written in full, and its values are not lost to the shared one.
    if (MaterialLibrary::instance().find(material->name()) == material) return material->name();
    return material->toJson();
}

}  // namespace engine
