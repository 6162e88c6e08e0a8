#pragma once
// Settings of this machine's window, kept between runs in $XDG_CONFIG_HOME/kerbside/window.json
// (else ~/.config/kerbside/window.json). They are not progress: erasing the progress store
// leaves them alone.
#include <filesystem>
#include <optional>

namespace engine {

struct WindowSettings {
    int width = 1280;          ///< windowed size in pixels
    int height = 720;
    bool fullscreen = false;   ///< fullscreen on the desktop's own resolution
    bool vsync = true;         ///< wait for the display's refresh at each swap
    int frameCap = 0;          ///< frames per second at most; 0: no cap beyond vsync

    /// The settings folder: $XDG_CONFIG_HOME/kerbside (an absolute XDG_CONFIG_HOME only), else
    /// $HOME/.config/kerbside; nullopt when neither is set.
    static std::optional<std::filesystem::path> folder();
    /// Reads the file; a missing file gives the defaults, a bad one the defaults and one log
    /// line naming it. Values out of range fall back to their defaults one by one.
    static WindowSettings load(const std::filesystem::path& file);
    /// Writes the file (creating the folder); false, logged, when it cannot.
    bool save(const std::filesystem::path& file) const;
};

}  // namespace engine
