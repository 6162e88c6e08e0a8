#pragma once
// The automation driver: JSON-RPC 2.0 over lines of text, one request per line, one response
// per line. Tests, support and tools drive the real game through it as a player would and
// look inside it. See docs/automation.md for every method.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class LogCapture;
class Component;
class GameObject;
struct ClassDesc;
}  // namespace engine

namespace app {

class GameRuntime;

/// A request that cannot be served; becomes a JSON-RPC error response.
struct RpcError {
    int code;
    std::string message;
};

class AutomationDriver {
public:
    using Json = nlohmann::json;
    using Handler = std::function<Json(const Json& params)>;

    /// log: the lines log.read serves (a capture started before the game, so none is missed).
    AutomationDriver(GameRuntime& game, const engine::LogCapture& log);

    /// Serves one request line; returns the response line (empty for a notification).
    std::string handle(const std::string& line);
    /// Serves lines until app.quit or the end of the input. Returns the exit code.
    int run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

    /// Adds a method; modules of the game add their own groups.
    void add(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }

    // Helpers for handlers -----------------------------------------------------------
    /// The object at a path (surviving objects too); throws naming the path when absent.
    engine::GameObject& objectAt(const Json& params, const char* key = "path") const;
    /// The component of a class on an object; throws naming both when absent.
    static engine::Component& componentOf(engine::GameObject& object, const std::string& className);
    static const engine::ClassDesc& classNamed(const std::string& className);
    // Typed parameters: a missing (without fallback), wrong-typed or out-of-range value
    // throws -32602 naming the parameter.
    static std::string stringParam(const Json& params, const char* key);
    static bool boolParam(const Json& params, const char* key, bool fallback);
    static std::int64_t intParam(const Json& params, const char* key, std::int64_t min, std::int64_t max,
                                 std::optional<std::int64_t> fallback = std::nullopt);
    static double numberParam(const Json& params, const char* key, double min, double max,
                              std::optional<double> fallback = std::nullopt);

private:
    /// Serves one request of a line (or of a batch); no reply for a notification.
    std::optional<Json> serve(const Json& request);
    static Json errorReply(const Json& id, int code, const std::string& message);
    void addCoreMethods();
    void addStoreAndServiceMethods();
    void addWidgetAndInputMethods();

    GameRuntime& game_;
    std::map<std::string, Handler, std::less<>> handlers_;
    const engine::LogCapture& log_;
    bool quit_ = false;
};

}  // namespace app
