#pragma once
// Plays session steps the way the session runner does: a step's handler runs before each frame,
// with the step's checked options and a fresh state of its own, until it stops running.

#include "app/scripted_player.h"
#include "app/session_runner.h"
#include "app/session_script.h"
#include "platform/core/engine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fps {
class InputSource;
}

namespace fps::test {

// Plays one scripted-player step. `next_frame` steps one frame of the test's engine. The
// handler's own option errors propagate as StepArgumentError, as they reach the runner.
StepResult run_session_step(Engine& engine, InputSource& input, const SessionStep& st,
                            const std::function<void()>& next_frame);

// Plays steps one after another: the scripted player's, `press` and `release` of a key, and
// `wait_seconds`, whose game seconds pass here (within 120 s of unscaled time, or the wait fails). Returns ""
// when every step finished, else the first failure as "kind: message".
std::string play(Engine& engine, InputSource& input, const std::vector<SessionStep>& steps,
                 const std::function<void()>& next_frame);
// The same for the steps of a script's list written out, without its brackets:
// R"({"aim_at": "Enemies/Walker"}, {"fire": 3})". A list that does not parse is the failure.
std::string play(Engine& engine, InputSource& input, const std::string& steps,
                 const std::function<void()>& next_frame);

// The session script `name` under the tests' fixtures folder ("combat/combat_session.json"),
// read and parsed under its full path; empty, with `error` set, when it does not parse.
std::optional<SessionScript> read_session_fixture(const std::string& name, std::string& error);

}  // namespace fps::test
