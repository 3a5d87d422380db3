#include "app/session_script.h"

#include "platform/data/json.h"
#include "platform/data/text_position.h"

#include <fstream>
#include <set>
#include <sstream>

namespace fps {

namespace {

// Every step is an object with exactly one of these keys naming its kind; other keys are its
// options. Steps added by later subsystems register their kinds with the runner and are
// accepted here through `extra_kinds`.
const std::set<std::string>& builtin_kinds() {
    static const std::set<std::string> k = {
        "tap",         "slide",      "press",    "release", "hold",         "click",
        "mouse_down",  "mouse_up",   "axis",     "pointer", "wait_seconds", "wait_real_seconds",
        "wait_frames", "wait_until", "set_pref", "expect",  "fail",         "log",
        "load_scene",  "time_scale",
    };
    return k;
}

const std::set<std::string> kOptionKeys = {"seconds", "timeout", "value",   "button", "equals",   "int",
                                           "float",   "string",  "message", "key",    "at_least", "name"};

}  // namespace

std::set<std::string>& extra_session_step_kinds() {
    static std::set<std::string> k;
    return k;
}

std::optional<SessionScript> parse_session_script(const std::string& text, const std::string& file,
                                                  std::string& error) {
    Json j;
    try {
        j = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        error = file + ": " + parse_error_position(text, e.byte) + ": not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = file + ": a session script is an object with \"steps\"";
        return std::nullopt;
    }
    SessionScript s;
    s.file = file;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "seed") {
            if (!v.is_number_unsigned()) {
                error = file + ": seed: expected a whole number >= 0";
                return std::nullopt;
            }
            s.seed = v.get<uint64_t>();
        } else if (k == "scene") {
            if (!v.is_number_integer()) {
                error = file + ": scene: expected a build index";
                return std::nullopt;
            }
            s.scene = v.get<int>();
        } else if (k == "seconds") {
            if (!v.is_number() || v.get<double>() < 0) {
                error = file + ": seconds: expected a number >= 0";
                return std::nullopt;
            }
            s.seconds = v.get<double>();
        } else if (k == "steps") {
            if (!v.is_array()) {
                error = file + ": steps: expected a list";
                return std::nullopt;
            }
        } else if (k != "name" && k != "about") {
            error = file + ": unknown key \"" + k + "\"";
            return std::nullopt;
        }
    }
    if (!j.contains("steps")) {
        error = file + ": a session script needs \"steps\"";
        return std::nullopt;
    }
    const Json& steps = j["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const Json& st = steps[i];
        std::string where = file + ": steps[" + std::to_string(i) + "]";
        if (!st.is_object()) {
            error = where + ": expected an object";
            return std::nullopt;
        }
        std::string kind;
        for (auto it = st.begin(); it != st.end(); ++it) {
            const std::string& k = it.key();
            if (builtin_kinds().count(k) || extra_session_step_kinds().count(k)) {
                if (!kind.empty()) {
                    error = where + ": has two kinds, \"" + kind + "\" and \"" + k + "\"";
                    return std::nullopt;
                }
                kind = k;
            } else if (!kOptionKeys.count(k)) {
                error = where + ": unknown step or option \"" + k + "\"";
                return std::nullopt;
            }
        }
        if (kind.empty()) {
            error = where + ": names no step kind";
            return std::nullopt;
        }
        s.steps.push_back({kind, st, where + " (" + kind + ")"});
    }
    return s;
}

std::optional<SessionScript> load_session_script(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_session_script(ss.str(), path, error);
}

}  // namespace fps
