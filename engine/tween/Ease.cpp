/*
 * Turns progress into an eased value and translates ease and loop kinds from numbers or names. The
 * curve function keeps no state, and the lookups answer from two constant tables, returning an
 * empty optional for an unknown number or name so that the caller decides how to report it.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, EaseType>, 7> easeNames{{
    {"easeInQuad", EaseType::InQuad},
    {"easeOutQuad", EaseType::OutQuad},
    {"easeInOutQuad", EaseType::InOutQuad},
    {"easeInCubic", EaseType::InCubic},
    {"easeOutCubic", EaseType::OutCubic},
    {"easeInOutCubic", EaseType::InOutCubic},
    {"linear", EaseType::Linear},
}};

constexpr std::array<std::pair<std::string_view, LoopType>, 3> loopNames{{
    {"none", LoopType::None},
    {"loop", LoopType::Loop},
    {"pingPong", LoopType::PingPong},
}};

}  // namespace

float ease(EaseType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (type) {
        case EaseType::InQuad: return t * t;
        case EaseType::OutQuad: return 1.0f - u * u;
        // The two halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, while t = 0.75 has u =
        // 0.25 and gives 1 - 0.125 = 0.875.
        case EaseType::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case EaseType::InCubic: return t * t * t;
        case EaseType::OutCubic: return 1.0f - u * u * u;
        case EaseType::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case EaseType::Linear: return t;
    }
    return t;
}

std::optional<EaseType> easeFromNumber(long long value) {
    // The table size is the upper bound, so the table needs one row per enumerator and the
    // enumerators must run from 0 without gaps: 6 passes, 7 does not.
    if (value < 0 || value >= static_cast<long long>(easeNames.size())) return std::nullopt;
    return static_cast<EaseType>(value);
}

std::optional<EaseType> easeFromName(std::string_view name) {
    for (const auto& [n, type] : easeNames)
        if (n == name) return type;
    return std::nullopt;
}

std::optional<LoopType> loopFromNumber(long long value) {
    if (value < 0 || value >= static_cast<long long>(loopNames.size())) return std::nullopt;
    return static_cast<LoopType>(value);
}

std::optional<LoopType> loopFromName(std::string_view name) {
    for (const auto& [n, type] : loopNames)
        if (n == name) return type;
    return std::nullopt;
}

}  // namespace engine
