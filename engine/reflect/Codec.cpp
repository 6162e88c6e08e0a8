#include "engine/reflect/Codec.h"

namespace engine {

bool readFloats(const Json& j, float* out, int n, std::string& error) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return error = "expected an array of " + std::to_string(n) + " numbers", false;
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) return error = "expected an array of " + std::to_string(n) + " numbers", false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool Codec<Color>::read(const Json& j, Color& out, const RefContext&, std::string& error) {
    float c[4] = {0, 0, 0, 1};
    const int n = j.is_array() ? static_cast<int>(j.size()) : 0;
    if (n != 3 && n != 4) return error = "expected a colour [r, g, b] or [r, g, b, a]", false;
    if (!readFloats(j, c, n, error)) return error = "expected a colour [r, g, b] or [r, g, b, a]", false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace engine
