#pragma once
// Session scripts: the JSON files that drive `fpsgame play`. A script is a list of steps run one
// after another on the frame loop; see docs/session-scripts.md for the format.

#include "platform/core/reflection.h"
#include "platform/data/json.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

// The largest session script read, and how deep its lists and objects may be nested.
constexpr std::size_t kMaxSessionScriptBytes = 1 << 20;
constexpr int kMaxSessionScriptDepth = 200;

struct SessionStep {
    std::string kind;   // "tap", "press", "wait_seconds", ...
    Json args;          // the step's object as written
    std::string where;  // "file: steps[3] (tap)" for messages
};

struct SessionScript {
    std::string file;
    std::optional<uint64_t> seed;
    std::optional<int> scene;
    // A start scene outside the build table ("scenes/x.json"), instead of `scene`.
    std::optional<std::string> scene_file;
    std::optional<double> seconds;  // a limit on game time for the whole session
    std::vector<SessionStep> steps;
};

// Parses a script; on failure returns nullopt and fills `error` with the file and place.
std::optional<SessionScript> parse_session_script(const std::string& text, const std::string& file,
                                                  std::string& error);
std::optional<SessionScript> load_session_script(const std::string& path, std::string& error);

// Step kinds that later subsystems add (scripted-player steps); the runner registers them.
std::set<std::string>& extra_session_step_kinds();

// The options each step kind may hold in its object ({"fight_waves": {"through": 3}}), for the
// kinds that take one; a script giving such a step any other option is refused when it is read.
std::map<std::string, std::vector<std::string>, std::less<>>& session_step_option_keys();

// An option of a step that is missing, of the wrong kind or out of range. The runner catches it
// and fails the step with the message.
class StepArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one reader of a step's options (and of a condition's keys). Every accessor checks the kind
// and the range of what it reads and throws StepArgumentError naming the option and what was
// found, so nothing of the wrong kind is taken as 0 and nothing out of range is wrapped.
class StepArgs {
public:
    // `context` prefixes the option names in messages ("wait_until" gives "wait_until.scene").
    explicit StepArgs(const Json& args, std::string context = {});

    bool has(std::string_view key) const;
    bool is_text(std::string_view key) const;
    bool is_number(std::string_view key) const;
    // The option as written, unchecked (conditions, values compared as JSON).
    const Json& raw(std::string_view key) const;

    std::string text(std::string_view key) const;
    std::string text_or(std::string_view key, std::string fallback) const;

    static constexpr double kNoLimit = std::numeric_limits<double>::max();
    double number(std::string_view key, double lo = -kNoLimit, double hi = kNoLimit) const;
    double number_or(std::string_view key, double fallback, double lo = -kNoLimit,
                     double hi = kNoLimit) const;
    // A number that fits a float.
    float single(std::string_view key, double lo = -std::numeric_limits<float>::max(),
                 double hi = std::numeric_limits<float>::max()) const;

    int64_t whole(std::string_view key, int64_t lo = std::numeric_limits<int64_t>::min(),
                  int64_t hi = std::numeric_limits<int64_t>::max()) const;
    int64_t whole_or(std::string_view key, int64_t fallback, int64_t lo = std::numeric_limits<int64_t>::min(),
                     int64_t hi = std::numeric_limits<int64_t>::max()) const;
    // A whole number that fits an int (build indices, mouse buttons).
    int index(std::string_view key, int lo = 0, int hi = std::numeric_limits<int>::max()) const;
    bool flag(std::string_view key) const;
    bool flag_or(std::string_view key, bool fallback) const;
    // The options of an option that holds an object ({"fire": {"shots": 3}}), named
    // "<context>.<key>.<option>" in messages; no options when it holds anything else.
    StepArgs nested(std::string_view key) const;

    // Throws StepArgumentError for `key` with "expected <what>, got <what was there>".
    [[noreturn]] void wrong(std::string_view key, std::string_view expected) const;
    std::string name(std::string_view key) const;

private:
    const Json& args_;
    std::string context_;
};

// "a string \"abc\"", "true", "null", "a list", "an object", "the number 1.5" for messages.
std::string describe_json_value(const Json& v);

}  // namespace fps
