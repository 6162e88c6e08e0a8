#pragma once
// Services of the running application: graphics quality, quitting, opening addresses in the
// browser or store app, network reachability and the application identifier. Process-wide,
// as the platform's own application object is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ViaCarrierDataNetwork = 1,
    ViaLocalAreaNetwork = 2,
};

/// What a quality level asks of the renderer: the one table of per-level facts. The renderer
/// reads the current level's profile each frame, so a change applies at once.
struct QualityProfile {
    int shadowMapSize = 0;         ///< texels a side of the sun's shadow map; 0: no shadows
    int antialiasing = 0;          ///< multisamples per pixel; 0: off
    float drawDistance = 0.0f;     ///< metres: the far plane, with the fog thickening towards it
    bool colorCorrection = false;  ///< the colour-correction effect may run

    bool shadows() const { return shadowMapSize > 0; }
};

class Application {
public:
    static constexpr int maxQualityLevel = 5;
    static constexpr int defaultQualityLevel = 3;

    /// The graphics quality level, 0 (fastest) to 5 (best).
    static int qualityLevel();
    /// Sets the quality level at once, clamped to 0..5 (a clamped request is logged); the
    /// level and its profile are logged.
    static void setQualityLevel(int level);
    /// The render settings of a quality level (clamped to 0..5), and of the current one.
    static QualityProfile qualityProfile(int level);
    static QualityProfile qualityProfile() { return qualityProfile(qualityLevel()); }

    /// Asks the application to end; the executable's main loop reads quitRequested().
    static void quit();
    static bool quitRequested();

    /// Opens an address in the system's browser or store app. Only http://host..., https://host...
    /// and market: addresses are accepted (scheme case-insensitive), with no spaces or control
    /// characters; any other address is logged and refused (false). An accepted address is
    /// logged, recorded in openedAddresses() and passed to the opener when one is set (window
    /// mode sets one that starts the browser directly, never through a shell).
    static bool openUrl(std::string_view address);
    /// Every accepted address, oldest first.
    static const std::vector<std::string>& openedAddresses();
    using UrlOpener = std::function<void(const std::string& address)>;
    /// Sets (or, with nullptr, clears) what accepted addresses are handed to.
    static void setUrlOpener(UrlOpener opener);

    /// The network the device reaches the internet through (a setting in this build).
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability reachability);

    /// The application identifier as the store knows it (a setting).
    static const std::string& identifier();
    static void setIdentifier(std::string identifier);

    /// Puts every service back to its start state (tests; a fresh process state).
    static void reset();
};

}  // namespace engine
