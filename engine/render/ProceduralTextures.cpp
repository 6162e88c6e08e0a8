/*
 * Computes a set of repeating surface patterns texel by texel on the CPU and uploads them as
 * mipmapped OpenGL textures. The constructor runs pixel() over the whole square for one pattern
 * after another, and pixel() builds its shades from fbm(), which sums noise() at four scales. A
 * renderer turns a material's texture name into a Pattern with find(), then uses that value for
 * both the texture and its size in metres. Construction and destruction call OpenGL, so both need
 * a current context.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Hash.h"

namespace engine {

namespace {

constexpr int size = 256;
// Indexed by Pattern, so the order must match the enum. Entry 0 belongs to White and is skipped by
// find().
constexpr std::string_view names[ProceduralTextures::Count] = {"", "asphalt", "grass", "stripes", "checker",
                                                              "windows", "concrete", "water", "tiles"};

/// Value noise in 0..1 that tiles every `period` cells across the texture.
float noise(float x, float y, int period, std::uint32_t seed) {
    // floor rather than a plain cast keeps fx and fy in 0..1 for negative coordinates too.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    auto at = [&](int i, int j) {
        // The second modulo handles negatives: with period 8, cell -1 becomes 7 and cell 8 becomes
        // 0, so opposite edges share their lattice values.
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        return (hash32(static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^ seed) & 0xffff) /
               65535.0f;
    };
    // Smoothstep weights have zero slope at the cell borders, which hides the grid lines that
    // linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(xi, yi), b = at(xi + 1, yi), c = at(xi, yi + 1), d = at(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

/// Several octaves of noise, 0..1, tiling over the texture.
float fbm(float u, float v, int baseCells, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    // From 8 base cells the octaves use 8, 16, 32 and 64. The period grows with the frequency, so
    // the sum still repeats when u or v advances by 1.
    for (int octave = 0, cells = baseCells; octave < 4; ++octave, cells *= 2, amplitude *= 0.5f) {
        sum += amplitude * noise(u * cells, v * cells, cells, seed + octave);
        total += amplitude;
    }
    // The weights add up to 0.9375; dividing by that brings the result back to the full 0..1
    // range.
    return sum / total;
}

struct Rgb {
    float r, g, b;
    float tint = 1.0f;  // how much the material's colour tints this texel (alpha)
};

Rgb pixel(ProceduralTextures::Pattern p, int x, int y) {
    // Samples at texel centres, so u and v never reach 0 or 1.
    const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
    const float grain = (hash32(static_cast<std::uint32_t>(x * size + y) * 2654435761u) & 0xff) / 255.0f;
    switch (p) {
    case ProceduralTextures::Asphalt: {
        const float n = fbm(u, v, 8, 11);
        // Ranges from 0.72 to 1.06; the half-brightness storage keeps the part above 1.
        const float g = 0.78f + 0.22f * n + 0.12f * (grain - 0.5f);
        return {g, g, g * 1.02f};
    }
    case ProceduralTextures::Grass: {
        const float n = fbm(u, v, 4, 23), blades = grain;
        return {0.75f + 0.25f * n - 0.1f * blades, 0.85f + 0.15f * n, 0.7f + 0.2f * n - 0.1f * blades};
    }
    case ProceduralTextures::Stripes: {
        // Kerb stripes: alternating bands along u, one in the material's colour, one white.
        const bool band = static_cast<int>(u * 2.0f) % 2 == 0;
        const float n = 0.92f + 0.08f * fbm(u, v, 8, 5);
        return band ? Rgb{n, n, n} : Rgb{n, n, n, 0.0f};
    }
    case ProceduralTextures::Checker: {
        // Four squares a side: an even number, so the alternation carries on across the seam.
        const bool dark = (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 == 0;
        const float c = dark ? 0.15f : 1.0f;
        return {c, c, c};
    }
    case ProceduralTextures::Windows: {
        // One floor and one bay: a window pane set in a wall, with a lit pane here and there.
        const bool pane = u > 0.18f && u < 0.82f && v > 0.3f && v < 0.85f;
        const float n = fbm(u, v, 4, 31);
        if (!pane) return {0.95f + 0.05f * n, 0.93f + 0.05f * n, 0.9f + 0.05f * n};
        // Brightens up the pane, from 0.3 at v = 0.3 to 0.65 at v = 0.85.
        const float sky = 0.3f + 0.35f * (v - 0.3f) / 0.55f;
        return {sky * 0.55f, sky * 0.7f, sky * 0.95f, 0.0f};
    }
    case ProceduralTextures::Concrete: {
        const float n = fbm(u, v, 6, 41);
        // The joint is four texels wide and lies on two edges only; the neighbouring repeats
        // supply the other two.
        const bool joint = u < 0.015f || v < 0.015f;
        const float g = joint ? 0.6f : 0.85f + 0.15f * n + 0.05f * (grain - 0.5f);
        return {g, g, g};
    }
    case ProceduralTextures::Water: {
        const float n = fbm(u, v, 4, 53), m = fbm(u + 0.37f, v, 8, 59);
        return {0.75f + 0.25f * n, 0.85f + 0.15f * m, 1.0f};
    }
    case ProceduralTextures::Tiles: {
        const bool joint = std::fmod(u * 4, 1.0f) < 0.06f || std::fmod(v * 4, 1.0f) < 0.06f;
        const float n = fbm(u, v, 8, 67);
        const float g = joint ? 0.55f : 0.88f + 0.12f * n;
        return {g, g, g};
    }
    default:
        return {1, 1, 1};
    }
}

}  // namespace

ProceduralTextures::ProceduralTextures() {
    glGenTextures(Count, textures_.data());
    std::vector<std::uint8_t> rgba(size * size * 4);
    for (int p = 0; p < Count; ++p) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Rgb c = pixel(static_cast<Pattern>(p), x, y);
                // Stored at half brightness so a pattern can also brighten (stripes): the
                // shader doubles the sample.
                std::uint8_t* out = &rgba[(y * size + x) * 4];
                // Adding 0.5 rounds to the nearest byte: a value of 1.0 is stored as 128, and 2.0
                // is the brightest that fits. The tint below is not halved.
                out[0] = static_cast<std::uint8_t>(std::clamp(c.r * 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
                out[1] = static_cast<std::uint8_t>(std::clamp(c.g * 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
                out[2] = static_cast<std::uint8_t>(std::clamp(c.b * 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f);
                out[3] = static_cast<std::uint8_t>(std::clamp(c.tint, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
        glBindTexture(GL_TEXTURE_2D, textures_[p]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

ProceduralTextures::~ProceduralTextures() { glDeleteTextures(Count, textures_.data()); }

ProceduralTextures::Pattern ProceduralTextures::find(std::string_view name) {
    for (int p = 1; p < Count; ++p)
        if (names[p] == name) return static_cast<Pattern>(p);
    return White;
}

// Never zero, because the renderer divides by it; White falls to the default.
float ProceduralTextures::textureSize(Pattern pattern) {
    switch (pattern) {
    case Asphalt: return 8.0f;
    case Grass: return 12.0f;
    case Stripes: return 2.0f;
    case Checker: return 4.0f;
    case Windows: return 3.5f;
    case Concrete: return 3.0f;
    case Water: return 16.0f;
    case Tiles: return 2.0f;
    default: return 1.0f;
    }
}

}  // namespace engine
