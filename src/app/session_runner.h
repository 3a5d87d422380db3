#pragma once
// Runs a play session: builds the start scene, drives the frame loop from a session script,
// prints a status line as it goes and a summary at the end.

#include "app/session_script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace fps {

class Engine;
class InputSource;

struct PlayOptions {
    std::optional<int> scene;       // build index to start from (default: the script's, else 0)
    std::string script;             // session script path; none: just run for `seconds`
    std::optional<double> seconds;  // game-time limit (default: the script's, else 10 s without a script)
    std::optional<uint64_t> seed;
    std::string data_dir;
    bool realtime = false;
    bool open_urls = false;  // hand http(s) addresses to the system opener
    double frame_dt = 1.0 / 60.0;
};

struct StepResult {
    enum Kind { Running, Done, Failed } kind = Done;
    std::string message;
    static StepResult running() { return {Running, {}}; }
    static StepResult done() { return {Done, {}}; }
    static StepResult failed(std::string m) { return {Failed, std::move(m)}; }
};

// What a step sees while it runs. A step is called once per frame (before the frame runs) until
// it is done or fails; `first` is true on its first call.
struct StepContext {
    Engine& engine;
    InputSource& input;
    const SessionStep& step;
    bool first;
    double step_start_time;  // game time when the step began
    double step_start_real;  // unscaled time when the step began
    int64_t step_start_frame;
    Json& scratch;  // per-step state
};

using StepHandler = std::function<StepResult(StepContext&)>;

// Adds a step kind (scripted-player steps of the combat subsystems and the like).
void register_session_step(std::string kind, StepHandler handler);

// Returns the process exit code; messages go to `out`.
int run_play_session(const PlayOptions& options, std::ostream& out);

}  // namespace fps
