/*
 * Drives session steps against an engine living in the test process, with the caller's next_frame
 * as the only thing that moves time. The list form of play sends each step to a key change, the
 * game-time wait or a scripted-player handler, and stops at the first failure. The text form
 * parses its steps and hands them to the list form.
 */
#include "support/step_runner.h"

#include "platform/data/json.h"
#include "platform/ui/input.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace fps::test {

StepResult run_session_step(Engine& engine, InputSource& input, const SessionStep& st,
                            const std::function<void()>& next_frame) {
    StepHandler handler = scripted_player_step(st.kind);
    if (!handler) return StepResult::failed("no scripted-player step \"" + st.kind + "\"");
    // Lives outside the loop, so what the handler stores in one frame is there in the next.
    StepState state;
    const StepArgs args(st.args);
    // The start times and frame are taken once, before the first call, and passed unchanged each
    // frame so a handler can measure how long its step has run.
    const double t0 = engine.time(), r0 = engine.unscaled_time();
    const int64_t f0 = engine.frame_count();
    for (bool first = true;; first = false) {
        StepContext ctx{engine, input, st, args, first, t0, r0, f0, state};
        StepResult r = handler(ctx);
        // The result is checked before the frame is stepped, so a step that finishes on its first
        // call uses no frame.
        if (r.kind != StepResult::Running) return r;
        next_frame();
    }
}

namespace {

// The session runner's wait in game seconds, bounded in unscaled time so a stopped clock fails
// the wait instead of hanging the test.
StepResult wait_game_seconds(Engine& engine, const SessionStep& st, const std::function<void()>& next_frame) {
    constexpr double kLimit = 120;
    const double seconds = StepArgs(st.args).number("wait_seconds", 0);
    const double t0 = engine.time(), r0 = engine.unscaled_time();
    // The small tolerance absorbs rounding in summed frame times: sixty frames of 1/60 s may add
    // up to just under 1 and would otherwise cost an extra frame. A wait of 0 returns at once.
    while (engine.time() - t0 + 1e-9 < seconds) {
        if (engine.unscaled_time() - r0 > kLimit)
            return StepResult::failed(
                fmt::format("{} game second(s) did not pass within {} s", seconds, kLimit));
        next_frame();
    }
    return StepResult::done();
}

}  // namespace

std::string play(Engine& engine, InputSource& input, const std::vector<SessionStep>& steps,
                 const std::function<void()>& next_frame) {
    for (const SessionStep& st : steps) {
        // A key held or let go, as the session runner's own steps do (the tank's cannon is X).
        if (st.kind == "press" || st.kind == "release") {
            // The key's name is stored under the step's own kind, as in {"press": "X"}. No frame
            // passes here, so the key stays down through the following steps until a release.
            const std::string key = StepArgs(st.args).text(st.kind);
            st.kind == "press" ? input.press_key(key) : input.release_key(key);
            continue;
        }
        const StepResult r = st.kind == "wait_seconds" ? wait_game_seconds(engine, st, next_frame)
                                                       : run_session_step(engine, input, st, next_frame);
        if (r.kind == StepResult::Failed) return st.kind + ": " + r.message;
    }
    return {};
}

std::string play(Engine& engine, InputSource& input, const std::string& steps,
                 const std::function<void()>& next_frame) {
    std::string error;
    // The wrapping makes a whole script of the list: {"fire": 3} becomes {"steps": [{"fire": 3}]}.
    // The name steps.json only labels it for the parser.
    const auto script = parse_session_script("{\"steps\": [" + steps + "]}", "steps.json", error);
    if (!script) return "the steps do not parse: " + error;
    return play(engine, input, script->steps, next_frame);
}

// A file that cannot be opened reaches the parser as empty text.
std::optional<SessionScript> read_session_fixture(const std::string& name, std::string& error) {
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/" + name;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return parse_session_script(text.str(), file, error);
}

}  // namespace fps::test
