/*
 * Reads a step's options and refuses bad values through wrong(), so that handlers share one set of
 * rules and message texts. Timeouts run on unscaled time and game_elapsed() on game time, so the
 * two part when game time is scaled.
 */
#include "app/scripted_player/step_options.h"

#include "platform/core/core.h"

#include <fmt/format.h>
#include <cmath>

namespace fps::scripted {

StepArgs options(const StepContext& c) {
    return c.args.nested(c.step.kind);
}

void only_true(const StepContext& c) {
    const Json& v = c.args.raw(c.step.kind);
    if (!v.is_boolean() || !v.get<bool>()) c.args.wrong(c.step.kind, "true");
}

int count_of(const StepContext& c, int most) {
    const Json& v = c.args.raw(c.step.kind);
    if (v.is_boolean() && v.get<bool>()) return 1;
    if (!v.is_number()) c.args.wrong(c.step.kind, fmt::format("a count 1 to {} (or true for one)", most));
    return c.args.index(c.step.kind, 1, most);
}

double timeout(const StepContext& c, double fallback) {
    return c.args.number_or("timeout", fallback, 0, 24 * 3600);
}

double real_elapsed(const StepContext& c) {
    return c.engine.unscaled_time() - c.step_start_real;
}

bool timed_out(const StepContext& c, double fallback) {
    // The comparison is strict, so a timeout of 0 still lets a step run while no time has passed.
    return real_elapsed(c) > timeout(c, fallback);
}

double game_elapsed(const StepContext& c) {
    return c.engine.time() - c.step_start_time;
}

std::optional<Vec3> point_of(const StepArgs& a, std::string_view key) {
    const Json& j = a.raw(key);
    if (!j.is_array()) return std::nullopt;
    constexpr double kFar = 1e6;
    auto coordinate = [&](size_t i) {
        // Written as a negated `<=` so that NaN is refused as well; `> kFar` would let it through.
        if (!j[i].is_number() || !(std::fabs(j[i].get<double>()) <= kFar))
            a.wrong(key, "a point [x, y, z] of numbers within 1e6");
        return j[i].get<float>();
    };
    // Must come before the coordinates are read, because the lambda indexes the list without
    // checking its size.
    if (j.size() != 3) a.wrong(key, "a point [x, y, z]");
    return Vec3(coordinate(0), coordinate(1), coordinate(2));
}

std::string seconds_text(double s) {
    return fmt::format("{} s", s);
}

std::string where_is(Vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

std::string name_of(const GameObject* o) {
    return o ? fmt::format("\"{}\"", o->path()) : std::string("nothing");
}

}  // namespace fps::scripted
