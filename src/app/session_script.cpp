/*
 * Turns the text of a session script into a list of steps with checked names, and gives step
 * handlers a checked reader for their options. Loading reads the file under a size limit and
 * passes the text to the parser, which builds the JSON through its own reader, checks the
 * top-level keys, then finds one kind for each step. Two registries of extra kinds and their
 * options are consulted while parsing, so they must be filled before a script that uses them is
 * read. Parsing reports a failure by an empty result and a message. Option values are mostly left
 * to the handler's reader, which throws when it meets a bad one.
 */
#include "app/session_script.h"

#include "platform/core/log.h"
#include "platform/data/build_table.h"
#include "platform/data/text_file.h"

#include "platform/data/json.h"
#include "platform/data/name_suggestion.h"
#include "platform/data/text_position.h"
#include "platform/ui/input.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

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
        "load_scene",  "time_scale", "mark",
    };
    return k;
}

// One list serves all step kinds, so a key found here is accepted beside whichever kind the step
// has. A new option written next to the kind key must be added here, or parsing refuses the step.
const std::set<std::string> kOptionKeys = {"seconds", "timeout", "value",   "button", "equals",   "int",
                                           "float",   "string",  "message", "key",    "at_least", "name"};

// Builds the document like the library's own reader, and besides keeps the path of the value
// being read (for messages about numbers too large for a double) and refuses nesting past
// kMaxSessionScriptDepth before anything deep is built.
class ScriptReader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    // With false the DOM builder reports errors through its return value instead of throwing,
    // which is how the parser gets to write its own messages.
    explicit ScriptReader(Json& out) : dom_(out, false) {}

    // Each value event is counted by value() before it is passed on, so path() already points at
    // the element being read.
    bool null() { return value(), dom_.null(); }
    bool boolean(bool v) { return value(), dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return value(), dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(), dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) {
        return value(), dom_.number_float(v, s);
    }
    bool string(std::string& v) { return value(), dom_.string(v); }
    bool binary(Json::binary_t& v) { return value(), dom_.binary(v); }
    // open() runs first and && stops there, so a level past the limit never reaches the DOM
    // builder, and the false result ends the parse.
    bool start_object(std::size_t n) { return open(false) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return open(true) && dom_.start_array(n); }
    bool end_object() { return levels_.pop_back(), dom_.end_object(); }
    bool end_array() { return levels_.pop_back(), dom_.end_array(); }
    bool key(std::string& k) {
        // The key stays on the innermost level until the next one replaces it; there it names the
        // value that follows.
        levels_.back().key = k;
        return dom_.key(k);
    }
    // A template because the library reports syntax errors and range errors as different exception
    // types. The type tells them apart, and the failing byte is kept for the position in the
    // message.
    template <typename Exception>
    bool parse_error(std::size_t byte, const std::string& token, const Exception& e) {
        error_byte_ = byte;
        // The reader's only range error is a number that does not fit a double.
        if constexpr (std::is_same_v<Exception, Json::out_of_range>) too_large_ = token;
        return dom_.parse_error(byte, token, e);
    }

    bool too_deep() const { return too_deep_; }
    const std::string& too_large() const { return too_large_; }
    std::size_t error_byte() const { return error_byte_; }
    // Where the value being read sits: "steps[2].wait_seconds". `pending` counts the element of
    // a list that has not begun yet (a number that failed to read).
    std::string path(bool pending = false) const {
        // Walks from the outermost level inwards. In {"steps": [a, b, {"wait_seconds": ...}]} the
        // levels hold key "steps", count 3 and key "wait_seconds", giving "steps[2].wait_seconds".
        std::string p;
        for (const auto& l : levels_) {
            if (l.array) {
                p += '[';
                // count includes the element being read, hence the - 1. A number that failed was
                // never counted: in [1, 2, 1e999] the count is still 2, which is already the index
                // wanted. Only the innermost list can be in that state.
                p += std::to_string(pending && &l == &levels_.back() ? l.count : l.count - 1);
                p += ']';
            } else if (!l.key.empty()) {
                if (!p.empty()) p += '.';
                p += l.key;
            }
            // Tested after each level is added, so a long key is appended whole before the path is
            // cut off.
            if (p.size() > 120) return p + "...";
        }
        return p;
    }

private:
    struct Level {
        bool array;
        // Elements begun so far; it moves only in lists, while key is set only in objects.
        std::size_t count = 0;
        std::string key;
    };
    // The top-level value has no enclosing level, and object members are located by key, so
    // neither is counted.
    void value() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
    }
    bool open(bool array) {
        // The new list or object is itself an element of its parent, so it must be counted before
        // its own level is pushed; afterwards the count would go to the wrong level.
        value();
        // With a limit of 200, the 200th nested level still opens and the 201st is refused. The
        // refused level is not pushed, so path() ends at the place where it would have begun.
        if (static_cast<int>(levels_.size()) >= kMaxSessionScriptDepth) {
            too_deep_ = true;
            return false;
        }
        levels_.push_back({array, 0, {}});
        return true;
    }

    Dom dom_;
    std::vector<Level> levels_;
    bool too_deep_ = false;
    std::string too_large_;
    std::size_t error_byte_ = 0;
};

}  // namespace

std::set<std::string>& extra_session_step_kinds() {
    // Being local to the function, the set is built on first use, so code running during static
    // initialisation can already add to it.
    static std::set<std::string> k;
    return k;
}

std::map<std::string, std::vector<std::string>, std::less<>>& session_step_option_keys() {
    // A kind without an entry here gets no check of the options inside its object.
    static std::map<std::string, std::vector<std::string>, std::less<>> k;
    return k;
}

namespace {

// What is wrong with the names a step holds (its object's options, the key or axis it names), or
// "" when it names only what exists.
std::string misnamed(const std::string& kind, const Json& step) {
    auto shown = [](const std::string& name) { return name.size() > 40 ? name.substr(0, 40) + "..." : name; };
    // Reading a const object with [] needs the key to exist; the caller passes a kind it has just
    // found in this step.
    const Json& v = step[kind];
    const auto options = session_step_option_keys().find(kind);
    if (options != session_step_option_keys().end() && v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (std::find(options->second.begin(), options->second.end(), it.key()) == options->second.end())
                return kind + "." + shown(it.key()) + ": unknown option" +
                       suggestion(it.key(), options->second);
    }
    // A value that is not a text passes here; its type is left for the step's handler to check.
    if (!v.is_string()) return "";
    const std::string name = v.get<std::string>();
    if (kind == "press" || kind == "release" || kind == "hold") {
        if (!InputState::is_known_key(name))
            return kind + ": unknown key \"" + shown(name) + "\"" +
                   suggestion(name, InputState::known_key_names());
    } else if (kind == "axis") {
        if (!InputState::is_known_axis(name))
            return kind + ": unknown axis \"" + shown(name) + "\"" +
                   suggestion(name, InputState::known_axis_names());
    }
    return "";
}

}  // namespace

std::optional<SessionScript> parse_session_script(const std::string& text, const std::string& file,
                                                  std::string& error) {
    Json j;
    ScriptReader reader(j);
    // The last two arguments make trailing text after the document an error and let the script
    // contain comments.
    const bool parsed = Json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, true);
    if (!parsed || reader.too_deep()) {
        // Depth comes first because that refusal comes from the reader's own callback, not from a
        // parse error, so no error byte was recorded for it.
        if (reader.too_deep()) {
            error = file + ": " + reader.path() + ": lists and objects are nested more than " +
                    std::to_string(kMaxSessionScriptDepth) + " deep";
        } else if (!reader.too_large().empty()) {
            // The parser rejects an oversized number before delivering it as a value, so the list
            // element is still pending.
            const std::string field = reader.path(true);
            error = file + ": " + parse_error_position(text, reader.error_byte()) + ": " +
                    (field.empty() ? "" : field + ": ") + "the number " + reader.too_large() +
                    " is too large";
        } else {
            error = file + ": " + parse_error_position(text, reader.error_byte()) + ": not valid JSON";
        }
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = file + ": a session script is an object with \"steps\"";
        return std::nullopt;
    }
    SessionScript s;
    s.file = file;
    // A key written twice in the script appears once here, with its last value.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "seed") {
            // A negative number is stored as signed and 1.0 as floating point, so both are refused
            // along with other types.
            if (!v.is_number_unsigned()) {
                error = file + ": seed: expected a whole number >= 0, got " + describe_json_value(v);
                return std::nullopt;
            }
            s.seed = v.get<uint64_t>();
        } else if (k == "scene") {
            // The range is tested on the 64-bit value before the cast; 3000000000 would not fit an
            // int.
            if (!v.is_number_unsigned() ||
                v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
                error = file + ": scene: expected a build index (0 to " +
                        std::to_string(std::numeric_limits<int>::max()) + "), got " + describe_json_value(v);
                return std::nullopt;
            }
            s.scene = static_cast<int>(v.get<uint64_t>());
        } else if (k == "scene_file") {
            std::string why;
            if (!v.is_string()) {
                error =
                    file +
                    ": scene_file: expected a scene file such as \"scenes/first_level_sniper.json\", got " +
                    describe_json_value(v);
                return std::nullopt;
            }
            if (!check_unlisted_scene_path(v.get<std::string>(), why)) {
                error = file + ": scene_file: " + why;
                return std::nullopt;
            }
            s.scene_file = v.get<std::string>();
        } else if (k == "seconds") {
            if (!v.is_number() || v.get<double>() < 0) {
                error = file + ": seconds: expected a number >= 0, got " + describe_json_value(v);
                return std::nullopt;
            }
            s.seconds = v.get<double>();
        } else if (k == "steps") {
            // Only the type is checked here. The elements are read after the loop, once the other
            // keys have been accepted.
            if (!v.is_array()) {
                error = file + ": steps: expected a list, got " + describe_json_value(v);
                return std::nullopt;
            }
        } else if (k != "name" && k != "about") {
            error = file + ": unknown key \"" + k + "\"";
            return std::nullopt;
        }
    }
    // Has to wait until the loop ends, since the two keys may come in either order.
    if (s.scene && s.scene_file) {
        error = file + ": scene and scene_file both name a start scene; keep one";
        return std::nullopt;
    }
    if (!j.contains("steps")) {
        error = file + ": a session script needs \"steps\"";
        return std::nullopt;
    }
    // An empty list is accepted and gives a script with no steps.
    const Json& steps = j["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const Json& st = steps[i];
        std::string where = file + ": steps[" + std::to_string(i) + "]";
        if (!st.is_object()) {
            error = where + ": expected an object, got " + describe_json_value(st);
            return std::nullopt;
        }
        std::string kind;
        for (auto it = st.begin(); it != st.end(); ++it) {
            const std::string& k = it.key();
            // Kinds are looked up before options, so a registered kind that shares its name with
            // an option counts as the kind.
            if (builtin_kinds().count(k) || extra_session_step_kinds().count(k)) {
                if (!kind.empty()) {
                    error = where + ": has two kinds, \"" + kind + "\" and \"" + k + "\"";
                    return std::nullopt;
                }
                kind = k;
            } else if (!kOptionKeys.count(k)) {
                // Options and kinds are pooled because a misspelt key could have been meant as
                // either.
                std::vector<std::string> names(kOptionKeys.begin(), kOptionKeys.end());
                names.insert(names.end(), builtin_kinds().begin(), builtin_kinds().end());
                names.insert(names.end(), extra_session_step_kinds().begin(),
                             extra_session_step_kinds().end());
                error = where + ": unknown step or option \"" + k + "\"" + suggestion(k, names);
                return std::nullopt;
            }
        }
        if (kind.empty()) {
            error = where + ": names no step kind";
            return std::nullopt;
        }
        if (const std::string wrong = misnamed(kind, st); !wrong.empty()) {
            error = where + " (" + kind + "): " + wrong;
            return std::nullopt;
        }
        // The whole object is copied, kind key included, so the step does not depend on the parsed
        // document, and a handler can read the main value under the kind's own name.
        s.steps.push_back({kind, st, where + " (" + kind + ")"});
    }
    return s;
}

std::optional<SessionScript> load_session_script(const std::string& path, std::string& error) {
    TextFileError read_error;
    // The size limit is given to the read itself, so a larger file is refused before any parsing.
    const std::optional<std::string> text = read_text_file(path, kMaxSessionScriptBytes, read_error);
    if (!text) {
        error = path + ": " + read_error.message;
        return std::nullopt;
    }
    return parse_session_script(*text, path, error);
}

// ---- the option reader ---------------------------------------------------------------------------------

std::string describe_json_value(const Json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        // Cutting at 40 bytes can split a multi-byte character. The replace handler substitutes
        // the broken part, where the default handler would throw while a message is being built.
        return "the text " + Json(s).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "null";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    if (v.is_number()) return "the number " + v.dump();
    return "a value of another kind";
}

// Only a reference to the JSON is kept, so the step's object must outlive this reader.
StepArgs::StepArgs(const Json& args, std::string context) : args_(args), context_(std::move(context)) {}

std::string StepArgs::name(std::string_view key) const {
    return printable(context_.empty() ? std::string(key) : context_ + "." + std::string(key));
}

void StepArgs::wrong(std::string_view key, std::string_view expected) const {
    std::string got = has(key) ? describe_json_value(raw(key)) : "nothing";
    throw StepArgumentError(name(key) + ": expected " + std::string(expected) + ", got " + got);
}

bool StepArgs::has(std::string_view key) const {
    // Arguments that are not an object count as having no options, so lookups on them report the
    // option as missing.
    return args_.is_object() && args_.contains(key);
}

bool StepArgs::is_text(std::string_view key) const {
    return has(key) && raw(key).is_string();
}

bool StepArgs::is_number(std::string_view key) const {
    return has(key) && raw(key).is_number();
}

const Json& StepArgs::raw(std::string_view key) const {
    // A missing option yields this shared null, whose reference stays valid after the call. An
    // option written as null looks the same, so callers that care must ask has() first.
    static const Json none;
    if (!has(key)) return none;
    return *args_.find(key);
}

std::string StepArgs::text(std::string_view key) const {
    if (!is_text(key)) wrong(key, "a text");
    return raw(key).get<std::string>();
}

std::string StepArgs::text_or(std::string_view key, std::string fallback) const {
    // The fallback covers only a missing option; one that is present with the wrong type still
    // throws. The other _or readers follow the same rule.
    return has(key) ? text(key) : fallback;
}

namespace {
std::string range_text(double lo, double hi) {
    // Limits at kNoLimit are left out of the text: 0.5 with no upper limit gives ">= 0.5", while
    // 0.5 and 2.5 give "0.5 to 2.5".
    if (lo == -StepArgs::kNoLimit) return "at most " + fmt::format("{}", hi);
    if (hi == StepArgs::kNoLimit) return ">= " + fmt::format("{}", lo);
    return fmt::format("{} to {}", lo, hi);
}
}  // namespace

double StepArgs::number(std::string_view key, double lo, double hi) const {
    const bool bounded = lo != -kNoLimit || hi != kNoLimit;
    if (!is_number(key)) wrong(key, bounded ? "a number " + range_text(lo, hi) : "a number");
    double v = raw(key).get<double>();
    // A NaN would pass both comparisons, so finiteness is tested separately.
    if (!std::isfinite(v) || v < lo || v > hi) wrong(key, "a number " + range_text(lo, hi));
    return v;
}

double StepArgs::number_or(std::string_view key, double fallback, double lo, double hi) const {
    return has(key) ? number(key, lo, hi) : fallback;
}

float StepArgs::single(std::string_view key, double lo, double hi) const {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Caller limits are narrowed to the float range before the cast: with lo 0 and the default hi,
    // 1e39 is refused instead of overflowing. Default limits take the path below, which has a
    // shorter message.
    if (lo != -kFloatMax || hi != kFloatMax)
        return static_cast<float>(number(key, std::max(lo, -kFloatMax), std::min(hi, kFloatMax)));
    if (!is_number(key)) wrong(key, "a number");
    double v = raw(key).get<double>();
    // Written as a negated <= so that a NaN is refused too.
    if (!(std::fabs(v) <= kFloatMax)) wrong(key, "a number no larger than 3.4e38");
    return static_cast<float>(v);
}

int64_t StepArgs::whole(std::string_view key, int64_t lo, int64_t hi) const {
    const std::string expected =
        lo == std::numeric_limits<int64_t>::min() && hi == std::numeric_limits<int64_t>::max()
            ? std::string("a whole number")
        : hi == std::numeric_limits<int64_t>::max() ? fmt::format("a whole number >= {}", lo)
                                                    : fmt::format("a whole number {} to {}", lo, hi);
    // The type decides, not the value: 3.0 is stored as floating point and is refused.
    if (!has(key) || !raw(key).is_number_integer()) wrong(key, expected);
    const Json& v = raw(key);
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        // The first test must precede the casts: 18446744073709551615 would turn into -1 and could
        // pass a range that allows negatives.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) || static_cast<int64_t>(u) > hi ||
            static_cast<int64_t>(u) < lo)
            wrong(key, expected);
        return static_cast<int64_t>(u);
    }
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) wrong(key, expected);
    return i;
}

int64_t StepArgs::whole_or(std::string_view key, int64_t fallback, int64_t lo, int64_t hi) const {
    return has(key) ? whole(key, lo, hi) : fallback;
}

int StepArgs::index(std::string_view key, int lo, int hi) const {
    // Both limits are ints, so a value that whole() accepts fits the cast.
    return static_cast<int>(whole(key, lo, hi));
}

bool StepArgs::flag(std::string_view key) const {
    if (!has(key) || !raw(key).is_boolean()) wrong(key, "true or false");
    return raw(key).get<bool>();
}

bool StepArgs::flag_or(std::string_view key, bool fallback) const {
    return has(key) ? flag(key) : fallback;
}

StepArgs StepArgs::nested(std::string_view key) const {
    // Static because the returned reader keeps a reference to it.
    static const Json no_options = Json::object();
    const Json& v = raw(key);
    // Both branches are existing objects, so no temporary is made and the reader refers to the
    // original JSON. The full name becomes the new context, so "shots" inside "fire" of step "x"
    // is reported as "x.fire.shots".
    return StepArgs(v.is_object() ? v : no_options, name(key));
}

}  // namespace fps
