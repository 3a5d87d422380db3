#pragma once
// Runs a play session: builds the start scene, drives the frame loop from a session script,
// prints a status line as it goes and a summary at the end.

#include "app/session_script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace fps {

class Engine;
class InputSource;
class LogFold;

// About 4.6 hours of 60 Hz frames.
constexpr int64_t kDefaultMaxFrames = 1'000'000;

struct PlayOptions {
    std::optional<int> scene;  // build index to start from (default: the script's, else 0)
    std::string script;        // session script path; none: just run for `seconds`
    // A start scene outside the build table, by its file ("scenes/x.json"); not with `scene`.
    std::optional<std::string> scene_file;
    // Game-time limit (default: the script's, else 10 s without a script). Frames that pass while
    // the time scale is 0 count against it too, so a game that stops its clock still ends.
    std::optional<double> seconds;
    // A bound on frames whatever the clocks do; reaching it fails the session.
    int64_t max_frames = kDefaultMaxFrames;
    std::optional<uint64_t> seed;
    std::string data_dir;
    bool realtime = false;
    bool open_urls = false;  // hand http(s) addresses to the system opener
    // The terminal's fold of repeated log lines, if the log goes to one: told of each frame's
    // time and flushed before anything ends the session's output.
    LogFold* terminal_log = nullptr;
    double frame_dt = 1.0 / 60.0;
    // Where the errors that stop a session before its first frame go (a script that cannot be
    // read, a data dir in use by another game, a start scene that cannot be built); default: the
    // standard error stream, as the command line's own errors.
    std::ostream* err = nullptr;
};

struct StepResult {
    enum Kind { Running, Done, Failed } kind = Done;
    std::string message;
    static StepResult running() { return {Running, {}}; }
    static StepResult done() { return {Done, {}}; }
    static StepResult failed(std::string m) { return {Failed, std::move(m)}; }
};

// What a step keeps between its calls, in a type of its own (a small struct): `get<T>()` makes a T
// on the step's first use and hands back the same one on every later call of that step; the next
// step starts with none. A step keeps one type; asking for another is a programming error.
class StepState {
public:
    template <typename T>
    T& get() {
        if (!held_) held_ = std::make_unique<Held<T>>();
        auto* held = dynamic_cast<Held<T>*>(held_.get());
        if (!held) throw std::logic_error("a step asked for its state as a second type");
        return held->value;
    }
    void reset() { held_.reset(); }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <typename T>
    struct Held final : Base {
        T value{};
    };
    std::unique_ptr<Base> held_;
};

// What a step sees while it runs. A step is called once per frame (before the frame runs) until
// it is done or fails; `first` is true on its first call.
struct StepContext {
    Engine& engine;
    InputSource& input;
    const SessionStep& step;
    const StepArgs& args;  // the step's options, read with checks (see StepArgs)
    bool first;
    double step_start_time;  // game time when the step began
    double step_start_real;  // unscaled time when the step began
    int64_t step_start_frame;
    StepState& state;  // the step's own state
};

using StepHandler = std::function<StepResult(StepContext&)>;

// Adds a step kind (scripted-player steps of the combat subsystems and the like). The handler
// reads its options through `args`; an option of the wrong kind fails the step (exit 1).
void register_session_step(std::string kind, StepHandler handler);

// Whether a condition of wait_until / expect holds now ({"scene": 3}, {"active": path}, ...);
// `found` says what was found for the first key that does not hold. A malformed condition throws
// StepArgumentError naming `step`.
bool session_condition_holds(const Json& condition, const char* step, std::string& found);

// Asks a running session to stop at the next frame: it saves the preference store, prints the
// summary and returns 128 + `signal`. Safe to call from a signal handler (it only sets a flag).
void request_session_stop(int signal);

// The exit code of a script that a limit (--seconds, --max-frames or the script's "seconds")
// ended before its steps did.
inline constexpr int kExitCutShort = 3;

// Returns the process exit code; messages go to `out`.
int run_play_session(const PlayOptions& options, std::ostream& out);

}  // namespace fps
