// Fuzz target: stored colour text. Decoding never fails loudly, and whatever decodes
// re-encodes to text that decodes to the same colour.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/state/ColorCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Color color = game::decodeColor(std::string_view(reinterpret_cast<const char*>(data), size));
    const engine::Color again = game::decodeColor(game::encodeColor(color));
    if (again.r != color.r || again.g != color.g || again.b != color.b || again.a != color.a) std::abort();
    return 0;
}
