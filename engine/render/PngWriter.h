#pragma once
// Writes RGBA pixels (rows top first) as an opaque RGB PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// False when the file cannot be written.
bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine
