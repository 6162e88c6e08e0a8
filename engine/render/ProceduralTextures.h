#pragma once
// The surface patterns materials can name as a texture ("textures": {"_MainTex": "asphalt"}):
// asphalt, grass, stripes, checker, windows, concrete, water, tiles. Each is made once on the
// CPU, tiles seamlessly, and has mipmaps so it stays calm in the distance. The colour is stored
// at half brightness (the shader doubles it, so a pattern can brighten) and the alpha says how
// much the material's colour tints each texel (window glass and white kerb bands: not at
// all). One repeat covers textureSize() metres unless the material's "_TexScale" says otherwise.
#include <array>
#include <string_view>

#include <epoxy/gl.h>

namespace engine {

class ProceduralTextures {
public:
    ProceduralTextures();
    ~ProceduralTextures();
    ProceduralTextures(const ProceduralTextures&) = delete;
    ProceduralTextures& operator=(const ProceduralTextures&) = delete;

    enum Pattern { White, Asphalt, Grass, Stripes, Checker, Windows, Concrete, Water, Tiles, Count };

    /// The pattern of that name; White for an empty or unknown name.
    static Pattern find(std::string_view name);
    /// Metres one repeat of the pattern covers by default.
    static float textureSize(Pattern pattern);
    GLuint texture(Pattern pattern) const { return textures_[pattern]; }

private:
    std::array<GLuint, Count> textures_{};
};

}  // namespace engine
