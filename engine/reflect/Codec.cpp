/*
 * Checks JSON numbers against the range of their target before narrowing them, and builds
 * rotations and colours on the same checks. Both go through readFloats(), which tests each element
 * with readFinite(). They read into a local array first, so a refused value leaves the caller's
 * rotation or colour as it was.
 */
#include "engine/reflect/Codec.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

bool readInteger(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out, std::string& error) {
    if (!j.is_number_integer()) return error = "expected an integer", false;
    auto outOfRange = [&] { return error = "integer out of range " + std::to_string(min) + ".." + std::to_string(max), false; };
    // Non-negative numbers arrive unsigned; compare them unsigned so 2^64 - 1 is not read as -1.
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        // A negative max must be caught before the cast: -1 would become 2^64 - 1 and let every
        // unsigned value through.
        if (max < 0 || u > static_cast<std::uint64_t>(max)) return outOfRange();
        out = static_cast<std::int64_t>(u);
    } else {
        out = j.get<std::int64_t>();
    }
    if (out < min || out > max) return outOfRange();
    return true;
}

bool readFinite(const Json& j, double limit, double& out, std::string& error) {
    if (!j.is_number()) return error = "expected a number", false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit) return error = "number out of range", false;
    out = v;
    return true;
}

bool readFloats(const Json& j, float* out, int n, std::string& error) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return error = "expected an array of " + std::to_string(n) + " numbers", false;
    for (int i = 0; i < n; ++i) {
        double v = 0;
        // The float limit refuses 1e39 here, which fits a double but not the cast to float below.
        // Elements before a bad one are already stored in out.
        if (!readFinite(j[i], std::numeric_limits<float>::max(), v, error))
            return error = "expected an array of " + std::to_string(n) + " finite numbers", false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool Codec<glm::quat>::read(const Json& j, glm::quat& out, const RefContext&, std::string& error) {
    glm::vec3 e;
    if (!readFloats(j, &e[0], 3, error)) return false;
    out = Transform::quatFromEuler(e);
    return true;
}

Json Codec<glm::quat>::write(const glm::quat& q, const RefContext& ctx) {
    return Codec<glm::vec3>::write(Transform::eulerFromQuat(q), ctx);
}

bool Codec<Color>::read(const Json& j, Color& out, const RefContext&, std::string& error) {
    float c[4] = {0, 0, 0, 1};
    // Anything but an array counts as length 0 and so gets the same error as a wrong length.
    const int n = j.is_array() ? static_cast<int>(j.size()) : 0;
    if (n != 3 && n != 4) return error = "expected a colour [r, g, b] or [r, g, b, a]", false;
    if (!readFloats(j, c, n, error)) return error = "expected a colour [r, g, b] or [r, g, b, a]", false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace engine
