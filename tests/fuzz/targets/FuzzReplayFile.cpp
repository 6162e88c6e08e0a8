// Fuzz target: any bytes read as a replay file; the reader answers with a replay or one line
// naming what is wrong, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/replay/ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto file = engine::ReplayFile::parse(std::string_view(reinterpret_cast<const char*>(data), size), "0.9.0", error);
    if (!file && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
    return 0;
}
