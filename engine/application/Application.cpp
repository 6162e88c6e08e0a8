/*
 * Holds the process-wide settings behind the static Application calls in one lazily built State,
 * which the getters and setters read or write directly. An address takes a longer path: openUrl()
 * asks refusal() for a reason not to open it, logs and stops if there is one, and otherwise
 * records the address before handing it to the opener. Setting a quality level clamps and stores
 * it, then logs the matching row of the profile table. reset() swaps in a fresh State, so the
 * opener and the recorded addresses go too.
 */
#include "engine/application/Application.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* defaultIdentifier = "com.brambleworks.kerbside";
constexpr std::size_t maxAddressLength = 2048;

struct State {
    int qualityLevel = Application::defaultQualityLevel;
    bool quitRequested = false;
    std::vector<std::string> opened;
    Application::UrlOpener opener;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string identifier = defaultIdentifier;
};

State& state() {
    // Built on the first call, so code running in another file's static initialisers already finds
    // it ready.
    static State s;
    return s;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower() is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

/// The address with control characters shown as '?', safe to put in a log line.
std::string printable(std::string_view address) {
    // Cut before cleaning, so a refused address of any length costs at most 203 characters in the
    // log.
    std::string out(address.substr(0, 200));
    for (char& c : out)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    return address.size() > 200 ? out + "..." : out;
}

/// Empty when the address may be opened, else why not.
std::string refusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > maxAddressLength) return "the address is longer than 2048 characters";
    for (unsigned char c : address)
        if (std::iscntrl(c) || c == ' ') return "the address holds spaces or control characters";
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return "the address has no scheme";
    const std::string scheme = lower(address.substr(0, colon));
    // The colon is at most the last character, so colon + 1 never passes the end and substr()
    // cannot throw; "http:" just leaves rest empty.
    const std::string_view rest = address.substr(colon + 1);
    if (scheme == "market") return rest.empty() ? "the market: address is empty" : "";
    if (scheme != "http" && scheme != "https") return "only http, https and market: addresses are opened";
    if (rest.substr(0, 2) != "//") return "a web address must start with " + scheme + "://";
    // With no '/', '?' or '#', find_first_of() gives npos, and the huge length left after
    // subtracting 2 means the rest of the text. For "//host/x" the slash is at 6, so four
    // characters, "host", are taken.
    const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (host.empty()) return "the web address has no host";
    return "";
}

}  // namespace

int Application::qualityLevel() { return state().qualityLevel; }

void Application::setQualityLevel(int level) {
    const int clamped = std::clamp(level, 0, maxQualityLevel);
    if (clamped != level)
        Log::warning("quality level " + std::to_string(level) + " is out of range 0.." + std::to_string(maxQualityLevel) +
                     "; using " + std::to_string(clamped));
    state().qualityLevel = clamped;
    const QualityProfile profile = qualityProfile(clamped);
    std::ostringstream line;
    line << "quality level " << clamped << ": shadows ";
    if (profile.shadows()) line << profile.shadowMapSize;
    else line << "off";
    line << ", antialiasing " << profile.antialiasing << "x, draw distance " << profile.drawDistance << " m, colour correction "
         << (profile.colorCorrection ? "on" : "off");
    Log::info(line.str());
}

QualityProfile Application::qualityProfile(int level) {
    // From the fastest to the best: shadows from level 1 with a finer map further up, multisampling
    // only from level 3 (it costs several times the opaque pass on a software renderer), a longer
    // view with every level, and colour correction only at the best.
    static constexpr std::array<QualityProfile, maxQualityLevel + 1> profiles{{
        {0, 0, 250.0f, false},
        {512, 0, 350.0f, false},
        {1024, 0, 500.0f, false},
        {2048, 2, 700.0f, false},
        {2048, 4, 900.0f, false},
        {4096, 4, 1200.0f, true},
    }};
    // A level of 9 reads the last row and -1 the first, so the index stays inside the table.
    return profiles[static_cast<std::size_t>(std::clamp(level, 0, maxQualityLevel))];
}

void Application::quit() { state().quitRequested = true; }
bool Application::quitRequested() { return state().quitRequested; }

bool Application::openUrl(std::string_view address) {
    if (const std::string why = refusal(address); !why.empty()) {
        Log::warning("refused to open '" + printable(address) + "': " + why);
        return false;
    }
    State& s = state();
    s.opened.emplace_back(address);
    Log::info("opening address " + s.opened.back());
    // Recorded and logged first, so an opener that calls openedAddresses() already finds this
    // address.
    if (s.opener) s.opener(s.opened.back());
    return true;
}

const std::vector<std::string>& Application::openedAddresses() { return state().opened; }
void Application::setUrlOpener(UrlOpener opener) { state().opener = std::move(opener); }

NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::setInternetReachability(NetworkReachability reachability) { state().reachability = reachability; }

const std::string& Application::identifier() { return state().identifier; }
void Application::setIdentifier(std::string identifier) { state().identifier = std::move(identifier); }

void Application::reset() { state() = State{}; }

}  // namespace engine
