/*
 * Turns a line of JSON-RPC text into calls on the running game and their outcome into a reply
 * line. Lines read by run() pass through handle(), which refuses malformed text and unpacks
 * batches, to serve(), which finds the handler, asks the input gate whether it may run and wraps
 * its result or error. The handlers are lambdas registered during construction; they report
 * failure by throwing RpcError, which serve() turns into an error reply. They share the game, the
 * log capture and quit_, the flag that app.quit sets and that ends both run() and a running
 * time.step.
 */
#include "app/AutomationDriver.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/GameRuntime.h"
#include "engine/core/InputGate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/Codec.h"

namespace app {
namespace {

using Json = nlohmann::json;
using engine::ClassDesc;
using engine::ClassRegistry;
using engine::Component;
using engine::GameObject;
using engine::World;

// The first four codes are the ones JSON-RPC 2.0 reserves. The last comes from the range it leaves
// to implementations and covers requests that were well formed but that the game could not
// satisfy.
constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;
constexpr int gameError = -32000;
constexpr int maxNesting = 64;               // requests nested deeper are refused unread
constexpr long maxStepFrames = 1'000'000;  // one time.step call at most (4.6 hours at 60 frames a second)

/// Methods that only look: they pass the input gate unrecorded and serve during a replay too.
bool onlyLooks(std::string_view method) {
    // A method missing here and from drivesTheLoop() counts as one that changes the game, so
    // serve() runs it only with a pass from the input gate. A new read-only method must be listed
    // to be answered during a replay.
    static constexpr std::string_view looks[] = {"scene.info", "object.find", "object.search", "field.get", "log.read",
                                                 "prefs.get",  "prefs.dump",  "ads.state",     "widget.get"};
    return std::find(std::begin(looks), std::end(looks), method) != std::end(looks);
}

/// Methods that run the frame loop or end the session: a recording keeps their frames, not the
/// calls, and a replay (which runs the frames itself) turns them away.
bool drivesTheLoop(std::string_view method) { return method == "time.step" || method == "app.quit"; }

/// References read and written by the driver: scene paths.
struct ScenePaths final : engine::RefContext {
    GameObject* resolve(std::string_view path, std::string& error) const override {
        GameObject* o = World::current().findByPath(path);
        if (!o) error = "no object at path '" + std::string(path) + "'";
        return o;
    }
    std::string pathOf(const GameObject& object) const override { return World::pathOf(object); }
};

// Walks from desc up the base chain, so a class matches itself and each of its ancestors, and a
// null desc matches nothing. Descriptors are compared by address: both sides must come from the
// same registry, as equal contents in a copy would not match.
bool isA(const ClassDesc* desc, const ClassDesc& wanted) {
    for (; desc; desc = desc->base)
        if (desc == &wanted) return true;
    return false;
}

Json vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Insists on exactly three numbers; [1, 2] and [1, 2, "3"] both throw, as does an absent key.
// Whole numbers are accepted and converted to float.
glm::vec3 vecParam(const Json& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw RpcError{invalidParams, std::string("'") + key + "' must be [x, y, z]"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

// Both references are kept, and the handlers reach the game through this object, so the game and
// the log must outlive the driver. Registering a name a second time replaces the earlier handler.
AutomationDriver::AutomationDriver(GameRuntime& game, const engine::LogCapture& log) : game_(game), log_(log) {
    addCoreMethods();
    addStoreAndServiceMethods();
    addWidgetAndInputMethods();
}

std::string AutomationDriver::stringParam(const Json& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) throw RpcError{invalidParams, std::string("'") + key + "' must be a string"};
    return it->get<std::string>();
}

// The fallback stands in for an absent key only. A key that is present with null or a number is an
// error, not a request for the default.
bool AutomationDriver::boolParam(const Json& params, const char* key, bool fallback) {
    const auto it = params.find(key);
    if (it == params.end()) return fallback;
    if (!it->is_boolean()) throw RpcError{invalidParams, std::string("'") + key + "' must be true or false"};
    return it->get<bool>();
}

// The fallback is returned without a range check, so a caller may pass one outside min and max. A
// value that is present but wrong throws even when there is a fallback.
std::int64_t AutomationDriver::intParam(const Json& params, const char* key, std::int64_t min, std::int64_t max,
                                        std::optional<std::int64_t> fallback) {
    const auto it = params.find(key);
    if (it == params.end() && fallback) return *fallback;
    std::int64_t value = 0;
    std::string error;
    if (it == params.end() || !engine::readInteger(*it, min, max, value, error))
        throw RpcError{invalidParams, std::string("'") + key + "' must be an integer from " + std::to_string(min) + " to " +
                                          std::to_string(max)};
    return value;
}

double AutomationDriver::numberParam(const Json& params, const char* key, double min, double max,
                                     std::optional<double> fallback) {
    const auto it = params.find(key);
    if (it == params.end() && fallback) return *fallback;
    double value = 0;
    std::string error;
    // readFinite() gets the widest limit here, and the caller's own range is applied afterwards
    // with both ends included.
    if (it == params.end() || !engine::readFinite(*it, std::numeric_limits<double>::max(), value, error) || value < min ||
        value > max) {
        // A stream prints the bounds briefly: 3600 appears as "3600", where std::to_string would
        // give "3600.000000".
        std::ostringstream range;
        range << "'" << key << "' must be a number from " << min << " to " << max;
        throw RpcError{invalidParams, range.str()};
    }
    return value;
}

// The key is a parameter so that a handler can look up a second object, such as "under" or "at",
// with the same error text.
GameObject& AutomationDriver::objectAt(const Json& params, const char* key) const {
    const std::string path = stringParam(params, key);
    GameObject* o = game_.world().findByPath(path);
    if (!o) throw RpcError{gameError, "no object at path '" + path + "'"};
    return *o;
}

const ClassDesc& AutomationDriver::classNamed(const std::string& className) {
    const ClassDesc* desc = ClassRegistry::instance().find(className);
    if (!desc) throw RpcError{gameError, "no component class '" + className + "'"};
    return *desc;
}

// Returns the first component in the object's order whose class is the wanted one or derives from
// it. An unknown class name throws from classNamed() before any component is looked at, so a
// misspelt name and a missing component give different messages.
Component& AutomationDriver::componentOf(GameObject& object, const std::string& className) {
    const ClassDesc& wanted = classNamed(className);
    for (const auto& c : object.components())
        if (isA(ClassRegistry::instance().of(*c), wanted)) return *c;
    throw RpcError{gameError, "'" + World::pathOf(object) + "' has no " + className};
}

std::string AutomationDriver::handle(const std::string& line) {
    // With replace, bytes that are not valid UTF-8 come out as the replacement character; the
    // default would throw while the reply is being written. The indent of -1 keeps the reply on
    // one line, and newlines inside strings are escaped, which one reply per line depends on.
    auto dump = [](const Json& reply) { return reply.dump(-1, ' ', false, Json::error_handler_t::replace); };
    // A NUL byte is no JSON text; it must not end the line early either.
    if (line.find('\0') != std::string::npos) return dump(errorReply(nullptr, parseError, "parse error: the line holds a NUL byte"));
    bool tooDeep = false;
    // The callback only notes excessive depth and keeps every value, so parsing runs to the end.
    // The final false turns exceptions off: bad syntax gives a discarded value, and a line both
    // broken and too deep is answered as a parse error.
    const Json request = Json::parse(
        line,
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
            tooDeep = tooDeep || depth > maxNesting;
            return true;
        },
        false);
    if (request.is_discarded()) return dump(errorReply(nullptr, parseError, "parse error: the line is not JSON"));
    // Checked before anything copies or prints the request: both recurse into nested values.
    if (tooDeep)
        return dump(errorReply(nullptr, invalidRequest, "invalid request: nested deeper than " + std::to_string(maxNesting) + " levels"));
    if (!request.is_array()) {
        const std::optional<Json> reply = serve(request);
        return reply ? dump(*reply) : "";
    }
    if (request.empty()) return dump(errorReply(nullptr, invalidRequest, "invalid request: an empty batch"));
    Json replies = Json::array();
    // Batch entries are served in order, and a failing one does not stop the rest. A batch of a
    // notification, the number 5 and a valid request yields two replies: an error for the 5 and
    // the answer to the last.
    for (const Json& r : request)
        if (std::optional<Json> reply = serve(r)) replies.push_back(std::move(*reply));
    // A batch made up of notifications alone is answered with nothing at all, not with an empty
    // array.
    return replies.empty() ? "" : dump(replies);
}

AutomationDriver::Json AutomationDriver::errorReply(const Json& id, int code, const std::string& message) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

std::optional<AutomationDriver::Json> AutomationDriver::serve(const Json& request) {
    const std::string expected = "invalid request: expected {\"jsonrpc\": \"2.0\", \"method\": ..., \"id\": ...}";
    if (!request.is_object()) return errorReply(nullptr, invalidRequest, expected);
    const auto idAt = request.find("id");
    // Only an absent id makes a notification. A request with "id": null still gets a reply,
    // carrying a null id.
    const bool notification = idAt == request.end();
    if (!notification && !idAt->is_string() && !idAt->is_number() && !idAt->is_null())
        return errorReply(nullptr, invalidRequest, "invalid request: 'id' must be a string, a number or null");
    const Json id = notification ? Json() : *idAt;
    const auto version = request.find("jsonrpc");
    const auto methodAt = request.find("method");
    // This reply goes out even when there is no id, since a message without a proper version and
    // method does not qualify as a notification; its id is then null.
    if (version == request.end() || *version != "2.0" || methodAt == request.end() || !methodAt->is_string())
        return errorReply(id, invalidRequest, expected);
    // Static, so that params below can be a reference in both cases: to the request's own value
    // without a copy, or to this empty object when the key is absent.
    static const Json noParams = Json::object();
    const auto paramsAt = request.find("params");
    const Json& params = paramsAt == request.end() ? noParams : *paramsAt;

    // Filled for notifications too and dropped at the end: their handler runs with all its
    // effects, but its result or error goes unreported.
    std::optional<Json> reply;
    const auto it = handlers_.find(methodAt->get_ref<const std::string&>());
    if (!params.is_object()) {
        reply = errorReply(id, invalidParams, "params must be an object");
    } else if (it == handlers_.end()) {
        reply = errorReply(id, methodNotFound, "no method '" + methodAt->get<std::string>() + "'");
    } else {
        auto call = [&] {
            // RpcError does not derive from std::exception, so it needs its own clause. It carries
            // the code chosen by the handler, while other standard exceptions are reported as a
            // game error instead of ending the session.
            try {
                reply = Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", it->second(params)}};
            } catch (const RpcError& e) {
                reply = errorReply(id, e.code, e.message);
            } catch (const std::exception& e) {
                reply = errorReply(id, gameError, e.what());
            }
        };
        const std::string& method = it->first;
        const bool replaying = engine::InputGate::mode() == engine::InputGate::Mode::Replaying;
        // Looking methods bypass the gate in every mode. The loop-driving ones bypass it unless a
        // replay is playing; in a replay they fail the test below even if the gate gives a pass.
        if (onlyLooks(method) || (drivesTheLoop(method) && !replaying)) {
            call();
        } else if (const auto pass = engine::InputGate::admit([&] {
                       // The text for the gate leaves the id out, as it has no bearing on what the
                       // call does. For prefs.deleteAll without parameters it is: rpc
                       // {"jsonrpc":"2.0","method":"prefs.deleteAll","params":{}}.
                       const Json call{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
                       return "rpc " + call.dump(-1, ' ', false, Json::error_handler_t::replace);
                   });
                   pass && !drivesTheLoop(method)) {
            // The pass is declared in the condition, so it stays alive until the handler has
            // returned. Moving the call out of this branch would run it after the pass is gone.
            call();
        } else {
            reply = errorReply(id, gameError, "a replay is playing: calls that change the game are turned away");
        }
    }
    if (notification) return std::nullopt;
    return reply;
}

int AutomationDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // quit_ is tested before reading, so after app.quit the loop ends without waiting for another
    // line, and the reply to app.quit has already been written.
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string response = handle(line);
        // Flushed after each reply, because a peer that waits for the answer before sending its
        // next request would otherwise hang on buffered output.
        if (!response.empty()) out << response << '\n' << std::flush;
    }
    return 0;
}

void AutomationDriver::addCoreMethods() {
    // Handlers below keep a reference to this world and run long after this method returns, so the
    // game must hold the same World object for the driver's whole life.
    World& world = game_.world();

    add("scene.load", [this](const Json& p) {
        // An index wins when both keys are given. With neither, the error names 'scene'.
        const bool loaded = p.contains("index")
                                ? game_.scenes().loadNow(static_cast<int>(intParam(p, "index", 0, std::numeric_limits<int>::max())))
                                : game_.scenes().loadNow(stringParam(p, "scene"));
        if (!loaded) {
            std::string reasons;
            for (const std::string& e : game_.scenes().lastErrors()) reasons += "\n" + e;
            throw RpcError{gameError, "the scene did not load" + reasons};
        }
        return Json{{"scene", game_.scenes().activeSceneName()}, {"buildIndex", game_.scenes().activeSceneBuildIndex()}};
    });

    add("scene.info", [this, &world](const Json&) {
        return Json{{"scene", game_.scenes().activeSceneName()},
                    {"buildIndex", game_.scenes().activeSceneBuildIndex()},
                    {"time", world.time()},
                    {"timeScale", world.timeScale()},
                    {"frame", world.frameCount()}};
    });

    add("time.step", [this, &world](const Json& p) {
        // One frame is run when neither key is given, and "frames" wins over "seconds".
        long frames = 1;
        const double frameTime = game_.options().frameTime;
        if (p.contains("frames")) {
            frames = static_cast<long>(intParam(p, "frames", 0, maxStepFrames));
        } else if (p.contains("seconds")) {
            const double seconds = numberParam(p, "seconds", 0, static_cast<double>(maxStepFrames) * frameTime);
            // Rounds up, so at least the requested time passes: with frames of 0.02 s, 0.05 s is
            // 2.5 frames and runs 3. The small subtraction absorbs division error, so a quotient
            // of 3.0000000000000004 still gives 3 and not 4. Zero seconds runs no frame.
            frames = static_cast<long>(std::ceil(seconds / frameTime - 1e-9));
        }
        for (long i = 0; i < frames && !quit_; ++i) game_.step();
        return Json{{"time", world.time()}, {"frames", frames}};
    });

    add("object.find", [&world](const Json& p) {
        const std::string path = stringParam(p, "path");
        // The empty path stands for the active scene itself, whose children are its root objects.
        // This gives a caller a starting point for walking the tree.
        if (path.empty()) {
            Json children = Json::array();
            for (const GameObject* r : world.activeScene().roots) children.push_back(r->name());
            return Json{{"exists", true}, {"name", world.activeScene().name}, {"children", children}};
        }
        const GameObject* o = world.findByPath(path);
        // Absence is an ordinary answer here, unlike in objectAt(), so a caller can check that an
        // object is gone without handling an error.
        if (!o) return Json{{"exists", false}};
        Json children = Json::array();
        for (const engine::Transform* c : o->transform().children()) children.push_back(c->gameObject().name());
        return Json{{"exists", true},
                    {"active", o->activeSelf()},
                    {"activeInHierarchy", o->activeInHierarchy()},
                    {"name", o->name()},
                    {"tag", o->tag()},
                    {"position", vec(o->transform().position())},
                    {"rotation", vec(o->transform().eulerAngles())},
                    {"children", children}};
    });

    add("object.search", [this, &world](const Json& p) {
        // The class and the "under" object are resolved before the walk, so a wrong name is an
        // error and not an empty list. The filters combine: an object must meet each one given,
        // and an empty tag or name filters nothing.
        const ClassDesc* wanted = p.contains("component") ? &classNamed(stringParam(p, "component")) : nullptr;
        const std::string tag = p.contains("tag") ? stringParam(p, "tag") : "";
        const std::string name = p.contains("name") ? stringParam(p, "name") : "";
        const GameObject* under = p.contains("under") ? &objectAt(p, "under") : nullptr;
        const bool activeOnly = boolParam(p, "activeOnly", false);
        Json paths = Json::array();
        world.forEachObject([&](GameObject& o) {
            if (activeOnly && !o.activeInHierarchy()) return true;
            if (!tag.empty() && o.tag() != tag) return true;
            if (!name.empty() && o.name() != name) return true;
            // The "under" object itself is never part of the result.
            if (under && (&o == under || !o.transform().isChildOf(under->transform()))) return true;
            if (wanted) {
                bool has = false;
                for (const auto& c : o.components()) has = has || isA(ClassRegistry::instance().of(*c), *wanted);
                if (!has) return true;
            }
            paths.push_back(World::pathOf(o));
            return true;
        });
        return Json{{"paths", paths}};
    });

    add("component.call", [this](const Json& p) {
        GameObject& o = objectAt(p);
        const std::string className = stringParam(p, "component");
        Component& c = componentOf(o, className);
        const std::string methodName = stringParam(p, "method");
        // Looked up on the component's actual class, not on the requested one. When "component"
        // names a base class, methods of the derived class can be called through it.
        const engine::MethodDesc* m = ClassRegistry::instance().of(c)->findMethod(methodName);
        if (!m) throw RpcError{gameError, className + " has no method '" + methodName + "'"};
        if (m->arg != engine::ArgKind::None && !p.contains("arg"))
            throw RpcError{invalidParams, className + "." + methodName + " takes an argument (" + m->argTypeName + ")"};
        Json result;
        std::string error;
        // An argument given to a method that takes none is passed on as it came, and an absent one
        // arrives as null. A false return is reported as bad parameters, with the reason from
        // error.
        if (!m->call(c, p.value("arg", Json()), ScenePaths{}, result, error))
            throw RpcError{invalidParams, className + "." + methodName + ": " + error};
        return m->returnsValue ? Json{{"value", result}} : Json::object();
    });

    // Shared lookup of field.get and field.set: "class" selects a class-wide value and needs no
    // object, otherwise "path" and "component" select an instance. The caller supplies one action
    // for each case. The handlers capture this lambda by copy because it is gone once registration
    // ends.
    auto fieldOf = [this](const Json& p, auto&& onField, auto&& onStatic) -> Json {
        const std::string fieldName = stringParam(p, "field");
        if (p.contains("class")) {
            const std::string className = stringParam(p, "class");
            const engine::StaticFieldDesc* f = classNamed(className).findStaticField(fieldName);
            if (!f) throw RpcError{gameError, className + " has no class-wide value '" + fieldName + "'"};
            return onStatic(*f);
        }
        const std::string className = stringParam(p, "component");
        Component& c = componentOf(objectAt(p), className);
        const engine::FieldDesc* f = ClassRegistry::instance().of(c)->findField(fieldName);
        if (!f) throw RpcError{gameError, className + " has no field '" + fieldName + "'"};
        return onField(c, *f);
    };

    add("field.get", [fieldOf](const Json& p) {
        return fieldOf(
            p, [](Component& c, const engine::FieldDesc& f) { return Json{{"value", f.get(c, ScenePaths{})}}; },
            [](const engine::StaticFieldDesc& f) { return Json{{"value", f.get(ScenePaths{})}}; });
    });

    add("field.set", [fieldOf](const Json& p) {
        // Must precede the access below: operator[] on a const Json is undefined for a missing
        // key. An explicit null passes and is left to the field's own setter.
        if (!p.contains("value")) throw RpcError{invalidParams, "'value' is missing"};
        const Json& value = p["value"];
        auto fail = [&p](const std::string& error) {
            throw RpcError{invalidParams, stringParam(p, "field") + ": " + error};
        };
        return fieldOf(
            p,
            [&](Component& c, const engine::FieldDesc& f) {
                std::string error;
                if (!f.set(c, value, ScenePaths{}, error)) fail(error);
                // Read back from the component, so the reply shows what the field holds after
                // conversion and not merely what was sent.
                return Json{{"value", f.get(c, ScenePaths{})}};
            },
            [&](const engine::StaticFieldDesc& f) {
                std::string error;
                if (!f.set(value, ScenePaths{}, error)) fail(error);
                return Json{{"value", f.get(ScenePaths{})}};
            });
    });

    add("object.place", [this](const Json& p) {
        GameObject& o = objectAt(p);
        glm::vec3 position;
        glm::quat rotation;
        // "at" wins over "position" and takes both position and rotation from the other object; a
        // "rotation" sent along with it is ignored.
        if (p.contains("at")) {
            const GameObject& at = objectAt(p, "at");
            position = at.transform().position();
            rotation = at.transform().rotation();
        } else {
            position = vecParam(p, "position");
            // Without "rotation" the object gets zero angles; it does not keep its present ones.
            rotation = engine::Transform::quatFromEuler(p.contains("rotation") ? vecParam(p, "rotation") : glm::vec3(0));
        }
        game_.place(o, position, rotation);
        return Json{{"position", vec(o.transform().position())}, {"rotation", vec(o.transform().eulerAngles())}};
    });

    add("log.read", [this](const Json& p) {
        // A caller polls by sending the previous "next" as "since". With 5 lines captured, since 3
        // returns the lines at 3 and 4 and next 5; asking again from 5 returns an empty list until
        // more is logged.
        const auto since = static_cast<std::size_t>(intParam(p, "since", 0, std::numeric_limits<std::int64_t>::max(), 0));
        Json lines = Json::array();
        const auto& all = log_.lines();
        for (std::size_t i = since; i < all.size(); ++i) lines.push_back(all[i]);
        return Json{{"lines", lines}, {"next", all.size()}};
    });

    add("app.pause", [&world](const Json& p) {
        // Checked by hand because boolParam() needs a fallback, and here a missing value must be
        // an error.
        const auto it = p.find("paused");
        if (it == p.end() || !it->is_boolean()) throw RpcError{invalidParams, "'paused' must be true or false"};
        world.setApplicationPaused(it->get<bool>());
        return Json{{"paused", world.applicationPaused()}};
    });

    add("app.quit", [this](const Json&) {
        // Only raises the flag. Later requests of the same batch are still served, though a
        // time.step among them runs no frames.
        quit_ = true;
        return Json::object();
    });
}

}  // namespace app
