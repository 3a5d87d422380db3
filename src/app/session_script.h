#pragma once
// Session scripts: the JSON files that drive `fpsgame play`. A script is a list of steps run one
// after another on the frame loop; see docs/session-scripts.md for the format.

#include "platform/data/json.h"
#include "platform/data/reflection.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fps {

struct SessionStep {
    std::string kind;   // "tap", "press", "wait_seconds", ...
    Json args;          // the step's object as written
    std::string where;  // "file: steps[3] (tap)" for messages
};

struct SessionScript {
    std::string file;
    std::optional<uint64_t> seed;
    std::optional<int> scene;
    std::optional<double> seconds;  // a limit on game time for the whole session
    std::vector<SessionStep> steps;
};

// Parses a script; on failure returns nullopt and fills `error` with the file and place.
std::optional<SessionScript> parse_session_script(const std::string& text, const std::string& file,
                                                  std::string& error);
std::optional<SessionScript> load_session_script(const std::string& path, std::string& error);

// Step kinds that later subsystems add (scripted-player steps); the runner registers them.
std::set<std::string>& extra_session_step_kinds();

}  // namespace fps
