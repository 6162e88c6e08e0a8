#pragma once
// A material: named shader properties (colours, floats, texture offsets) shared by every
// renderer that uses it, so a change shows on all of them at once. Materials are assets, not
// components: the material library holds them by name and scene fields refer to them by name.
//
// JSON form (materials files and inline scene values):
//   {"name": "CarBody", "colors": {"_Color": [1, 0, 0, 1]}, "floats": {"_Metallic": 0.5},
//    "textureOffsets": {"_MainTex": [0, 0]}, "textures": {"_MainTex": "asphalt"}}
// Textures are named patterns the renderer makes (asphalt, grass, stripes, checker, windows,
// concrete, water, tiles); floats "_TexScale" (repeats per metre over the pattern's own),
// "_Glossiness" and "_Emission" shape how it draws.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/reflect/Codec.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The main colour, property "_Color".
    Color color() const { return getColor(mainColorProperty); }
    void setColor(const Color& color) { setColor(mainColorProperty, color); }

    /// A colour property; one never set reads opaque white, the neutral tint of a shader.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, const Color& color);
    /// A float property; one never set reads 0.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    /// The offset of a texture property in texture units; one never set reads (0, 0).
    glm::vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, const glm::vec2& offset);
    /// The texture a texture property names; one never set reads empty.
    std::string_view getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::string texture);
    /// Whether any property of that name has been set.
    bool hasProperty(std::string_view property) const;

    /// Reads the JSON form into out (all or nothing); false with the reason and its JSON path
    /// in error. A missing "name" keeps out's name.
    static bool fromJson(const Json& j, Material& out, std::string& error);
    Json toJson() const;

    static constexpr std::string_view mainColorProperty = "_Color";

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec2, std::less<>> textureOffsets_;
    std::map<std::string, std::string, std::less<>> textures_;
};

/// Material fields in scene data: a name refers to the shared material of that name in the
/// material library (created on first reference); an object in the JSON form is a material of
/// this field's own, shared with nobody; null is no material. Writing gives the name for a
/// library material and the JSON form for an own one, so copies keep their own tints.
template <>
struct Codec<std::shared_ptr<Material>> {
    static const char* typeName() { return "material"; }
    static bool read(const Json& j, std::shared_ptr<Material>& out, const RefContext& ctx, std::string& error);
    static Json write(const std::shared_ptr<Material>& material, const RefContext& ctx);
};

}  // namespace engine
