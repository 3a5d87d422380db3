#pragma once
// What every scripted-player step reads the same way: its own options, its timeout against the
// step's real clock, and the texts its messages are made of.

#include "app/session_runner.h"
#include "platform/core/math.h"

#include <optional>
#include <string>
#include <string_view>

namespace fps {
class GameObject;
}

namespace fps::scripted {

constexpr double kDefaultTimeout = 10;

// The step's own options: the value of its kind key when that is an object.
StepArgs options(const StepContext& c);

// Refuses the step's own value unless it is `true` (steps that only say "do it": reload, swap_weapon).
void only_true(const StepContext& c);
// The step's count: its own value when a number (1 to `most`), 1 when it is `true`.
int count_of(const StepContext& c, int most);

// The step's "timeout" option in real seconds, `fallback` when it has none.
double timeout(const StepContext& c, double fallback = kDefaultTimeout);
double real_elapsed(const StepContext& c);
bool timed_out(const StepContext& c, double fallback = kDefaultTimeout);
// Game seconds since the step began.
double game_elapsed(const StepContext& c);

// A point [x, y, z] held by option `key`; none when the option holds no list.
std::optional<Vec3> point_of(const StepArgs& a, std::string_view key);

std::string seconds_text(double s);
std::string where_is(Vec3 p);
// The object's path in quotes, or "nothing".
std::string name_of(const GameObject* o);

}  // namespace fps::scripted
