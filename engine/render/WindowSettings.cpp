/*
 * Finds the settings folder and converts the window settings to and from a small JSON object.
 * Loading starts from the defaults and replaces a field only by a value of the right type and
 * range, so one bad entry does not cost the others. Load and save must use the same key names.
 */
#include "engine/render/WindowSettings.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::filesystem::path> WindowSettings::folder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "kerbside";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "kerbside";
    return std::nullopt;
}

WindowSettings WindowSettings::load(const std::filesystem::path& file) {
    WindowSettings s;
    std::ifstream in(file);
    if (!in) return s;
    // With exceptions turned off, a syntax error gives a discarded value. That is no object
    // either, so the check below covers both cases.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::warning("window settings " + file.string() + " are not a JSON object; using the defaults");
        return s;
    }
    // The range is checked in 64 bits before narrowing to int. Values are not clamped: a width of
    // 100 gives the default 1280, not 320.
    auto number = [&j](const char* key, int fallback, int lo, int hi) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return fallback;
        const auto v = it->get<long long>();
        return v < lo || v > hi ? fallback : static_cast<int>(v);
    };
    auto flag = [&j](const char* key, bool fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    s.width = number("width", s.width, 320, 16384);
    s.height = number("height", s.height, 240, 16384);
    s.fullscreen = flag("fullscreen", s.fullscreen);
    s.vsync = flag("vsync", s.vsync);
    s.frameCap = number("frameCap", s.frameCap, 0, 1000);
    return s;
}

bool WindowSettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    // The error code is not examined here, because a folder that could not be made shows up as a
    // failed stream below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    const nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}, {"vsync", vsync},
                              {"frameCap", frameCap}};
    out << j.dump(1) << '\n';
    if (!out) {
        Log::warning("could not write the window settings to " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
