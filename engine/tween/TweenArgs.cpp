/*
 * Checks animation requests and builds a rotate-by from JSON. Failures travel as a false return
 * plus a text in error, and logging is left to the caller. Parsing collects into a local request,
 * validates that and only then writes the result out, so a refused request leaves the caller's
 * object unchanged.
 */
#include "engine/tween/TweenArgs.h"

#include <cmath>

namespace engine {

namespace {

bool finite(float v) { return std::isfinite(v); }

bool readNumber(const nlohmann::json& value, float& out, std::string& error, const std::string& name) {
    // The comma expression stores the message and yields false in one return statement.
    if (!value.is_number()) return error = "\"" + name + "\": expected a number", false;
    out = value.get<float>();
    return true;
}

}  // namespace

bool CountUp::validate(std::string& error) const {
    if (!finite(from) || !finite(to)) return error = "count-up: from and to must be finite numbers", false;
    // The finite test is needed beside the sign test because NaN < 0 is false, so a NaN would pass
    // the second one alone.
    if (!finite(duration) || duration < 0.0f) return error = "count-up: duration must be 0 or more seconds", false;
    return true;
}

bool RotateBy::validate(std::string& error) const {
    if (!finite(turns.x) || !finite(turns.y) || !finite(turns.z))
        return error = "rotate-by: the turns must be finite numbers", false;
    if (!finite(time) || time < 0.0f) return error = "rotate-by: \"time\" must be 0 or more seconds", false;
    if (!finite(delay) || delay < 0.0f) return error = "rotate-by: \"delay\" must be 0 or more seconds", false;
    // A looping step takes its progress from a remainder by time, which is undefined for 0. A
    // rotation that plays once may have time 0 and then completes in a single step after its
    // delay.
    if (loop != LoopType::None && time <= 0.0f)
        return error = "rotate-by: a looping rotation needs a \"time\" above 0", false;
    return true;
}

bool RotateBy::fromJson(const nlohmann::json& args, RotateBy& out, std::string& error) {
    if (!args.is_object()) return error = "rotate-by: expected an object of named arguments", false;
    RotateBy r;
    for (const auto& [name, value] : args.items()) {
        bool ok = true;
        if (name == "x") ok = readNumber(value, r.turns.x, error, name);
        else if (name == "y") ok = readNumber(value, r.turns.y, error, name);
        else if (name == "z") ok = readNumber(value, r.turns.z, error, name);
        else if (name == "time") ok = readNumber(value, r.time, error, name);
        else if (name == "delay") ok = readNumber(value, r.delay, error, name);
        else if (name == "easeType") {
            std::optional<EaseType> e;
            if (value.is_number_integer()) e = easeFromNumber(value.get<long long>());
            else if (value.is_string()) e = easeFromName(value.get<std::string>());
            // Also reached by a value that is neither an integer nor a string, since e then stays
            // empty: 2 is accepted, 2.0 is refused.
            if (!e) return error = "rotate-by: \"easeType\": unknown ease " + value.dump(), false;
            r.ease = *e;
        } else if (name == "loopType") {
            std::optional<LoopType> l;
            if (value.is_number_integer()) l = loopFromNumber(value.get<long long>());
            else if (value.is_string()) l = loopFromName(value.get<std::string>());
            if (!l) return error = "rotate-by: \"loopType\": unknown loop " + value.dump(), false;
            r.loop = *l;
        } else {
            return error = "rotate-by: unknown argument \"" + name + "\"", false;
        }
        // readNumber names only the argument, so the request kind is put in front here.
        if (!ok) return error = "rotate-by: " + error, false;
    }
    if (!r.validate(error)) return false;
    out = r;
    return true;
}

}  // namespace engine
