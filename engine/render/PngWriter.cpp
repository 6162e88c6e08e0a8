/*
 * Packs four-byte pixels into three-byte ones and hands them to stb_image_write, whose
 * implementation is compiled into this translation unit.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // A negative size wraps to a huge count above, but is rejected here before the allocation.
    if (width <= 0 || height <= 0 || rgba.size() < count * 4) return false;
    // The framebuffer's alpha is blending bookkeeping, not transparency: drop it.
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    return stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace engine
