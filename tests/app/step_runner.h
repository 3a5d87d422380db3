#pragma once
// Plays one session step the way the session runner does: the step's handler runs before each
// frame, with the step's checked options, until it stops running.

#include "app/scripted_player.h"
#include "app/session_runner.h"
#include "app/session_script.h"
#include "platform/core/engine.h"
#include "platform/data/json.h"

#include <functional>

namespace fps::test {

// `next_frame` steps one frame of the test's engine. The handler's own option errors propagate
// as StepArgumentError, as they reach the runner.
inline StepResult run_session_step(Engine& engine, InputSource& input, const SessionStep& st,
                                   const std::function<void()>& next_frame) {
    StepHandler handler = scripted_player_step(st.kind);
    if (!handler) return StepResult::failed("no scripted-player step \"" + st.kind + "\"");
    StepState state;
    const StepArgs args(st.args);
    const double t0 = engine.time(), r0 = engine.unscaled_time();
    const int64_t f0 = engine.frame_count();
    for (bool first = true;; first = false) {
        StepContext ctx{engine, input, st, args, first, t0, r0, f0, state};
        StepResult r = handler(ctx);
        if (r.kind != StepResult::Running) return r;
        next_frame();
    }
}

}  // namespace fps::test
