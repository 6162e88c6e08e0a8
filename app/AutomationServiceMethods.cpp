// Automation methods of the progress store and the platform-service stand-ins.
#include <limits>

#include "app/AutomationDriver.h"
#include "app/GameRuntime.h"

namespace app {
namespace {

using Json = nlohmann::json;

constexpr int invalidParams = -32602;
constexpr int gameError = -32000;

// The JSON type follows the alternative the value currently holds, so no type tag is needed here.
Json valueJson(const engine::PrefsValue& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

Json adState(const engine::AdService& service) {
    const engine::AdServiceState s = service.state();
    auto counts = [](const engine::AdKindCounts& c) {
        return Json{{"requests", c.requests}, {"fills", c.fills}, {"shows", c.shows}, {"ready", c.ready}};
    };
    // Stays null while no ad is on screen, so "showing" is present in every reply.
    Json showing = nullptr;
    if (s.showing) showing = *s.showing == engine::AdKind::Interstitial ? "interstitial" : "video";
    return Json{{"initialized", s.initialized}, {"paused", s.paused},     {"interstitial", counts(s.interstitial)},
                {"video", counts(s.video)},     {"rewards", s.rewards},   {"showing", showing},
                {"showingSeconds", s.showingSeconds}};
}

}  // namespace

void AutomationDriver::addStoreAndServiceMethods() {
    add("prefs.get", [this](const Json& p) {
        const std::string key = stringParam(p, "key");
        const std::string type = p.contains("type") ? stringParam(p, "type") : "";
        const engine::PrefsStore& store = game_.store();
        // With a type, the store's typed getter decides the answer. Without one, the entry is
        // returned in whatever type it was stored, and null means that there is no such key.
        if (type == "int") return Json{{"value", store.getInt(key)}};
        if (type == "float") return Json{{"value", store.getFloat(key)}};
        if (type == "string") return Json{{"value", std::string(store.getString(key))}};
        if (!type.empty()) throw RpcError{invalidParams, "'type' must be int, float or string"};
        const engine::PrefsValue* v = store.find(key);
        return Json{{"value", v ? valueJson(*v) : Json()}};
    });

    add("prefs.set", [this](const Json& p) {
        const std::string key = stringParam(p, "key");
        // Required here, unlike in prefs.get: a JSON number alone does not say whether it should
        // be stored as an int or a float.
        const std::string type = stringParam(p, "type");
        if (!p.contains("value")) throw RpcError{invalidParams, "'value' is missing"};
        engine::PrefsStore& store = game_.store();
        bool kept = false;
        if (type == "int") {
            // The range check runs on 64 bits before the cast, so 2147483648 is refused and cannot
            // wrap to a negative number.
            kept = store.setInt(key, static_cast<std::int32_t>(intParam(p, "value", std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max())));
        } else if (type == "float") {
            // Bounds the double to what a float can hold, so the cast may round but cannot
            // overflow: 1e39 is refused, while 0.1 becomes the nearest float.
            const float limit = std::numeric_limits<float>::max();
            kept = store.setFloat(key, static_cast<float>(numberParam(p, "value", -limit, limit)));
        } else if (type == "string") {
            kept = store.setString(key, stringParam(p, "value"));
        } else {
            throw RpcError{invalidParams, "'type' must be int, float or string"};
        }
        // Has to come before the lookup below, which dereferences the found entry without a null
        // test and relies on the store having kept it.
        if (!kept) throw RpcError{gameError, "the store did not keep \"" + key + "\": " + store.problem()};
        return Json{{"value", valueJson(*store.find(key))}};
    });

    add("prefs.deleteAll", [this](const Json&) {
        if (!game_.store().deleteAll()) throw RpcError{gameError, "the store could not be cleared: " + game_.store().problem()};
        return Json::object();
    });

    add("prefs.dump", [this](const Json&) {
        Json all = Json::object();
        // Each entry carries its type name beside the value, since JSON alone would not tell a
        // whole float from an int.
        for (const engine::PrefsEntry& e : game_.store().entries())
            all[e.key] = Json{{"type", std::string(engine::prefsTypeName(e.type()))}, {"value", valueJson(e.value)}};
        return all;
    });

    add("ads.configure", [this](const Json& p) {
        const std::string name = stringParam(p, "service");
        if (name != "network" && name != "mediation") throw RpcError{invalidParams, "'service' must be network or mediation"};
        // The cast gives both branches the common base type, so service refers to the chosen
        // object itself and configure() below acts on it.
        engine::AdService& service = name == "network" ? static_cast<engine::AdService&>(game_.services().network())
                                                       : game_.services().mediation();
        // Starts from the present settings, and each parameter falls back to its current value, so
        // a call changes only what it names. Everything is checked on this copy before
        // configure(), so a bad parameter leaves the service as it was.
        engine::AdServiceConfig config = service.config();
        config.interstitialFills = boolParam(p, "interstitial", config.interstitialFills);
        config.videoFills = boolParam(p, "video", config.videoFills);
        if (p.contains("watch")) {
            const std::string watch = stringParam(p, "watch");
            if (watch != "end" && watch != "close") throw RpcError{invalidParams, "'watch' must be end or close"};
            config.watch = watch == "end" ? engine::WatchOutcome::WatchToEnd : engine::WatchOutcome::CloseEarly;
        }
        // An absent "videoSeconds" keeps the current length; one that is given must lie from 0 to
        // 3600, both included.
        config.videoSeconds = static_cast<float>(numberParam(p, "videoSeconds", 0, 3600, config.videoSeconds));
        service.configure(config);
        return Json::object();
    });

    add("ads.state", [this](const Json&) {
        return Json{{"network", adState(game_.services().network())}, {"mediation", adState(game_.services().mediation())}};
    });

    add("services.configure", [this](const Json& p) {
        const std::string signIn = stringParam(p, "signIn");
        if (signIn != "succeed" && signIn != "fail") throw RpcError{invalidParams, "'signIn' must be succeed or fail"};
        // Copied from the current settings so that replacing signIn leaves the rest of the
        // configuration alone. "signIn" itself is mandatory, so an empty call is an error and not
        // a silent success.
        engine::GameServicesConfig config = game_.services().gameServices().config();
        config.signIn = signIn == "succeed" ? engine::SignInOutcome::Succeed : engine::SignInOutcome::Fail;
        game_.services().gameServices().configure(config);
        return Json::object();
    });
}

}  // namespace app
