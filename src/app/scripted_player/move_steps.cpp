// Steps that move the player on foot: sprinting and walking to a point or an object.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "platform/packages/first_person_controller.h"
#include "platform/ui/input.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>

namespace fps::scripted {

namespace {

struct SprintState {
    bool pressed = false;
};

}  // namespace

// With true the step ends at once and leaves LeftShift held for the steps that follow, until a
// later sprint releases it. With a number the step itself holds the key and lets it go when the
// time is up.
StepResult sprint(StepContext& c) {
    if (c.args.raw("sprint").is_boolean()) {
        if (!c.args.flag("sprint"))
            c.input.release_key("LeftShift");
        else if (auto wait = wait_for_control(c, "LeftShift", kDefaultTimeout))
            return *wait;
        else
            c.input.press_key("LeftShift");
        return StepResult::done();
    }
    if (!c.args.is_number("sprint")) c.args.wrong("sprint", "true, false or the seconds to sprint");
    const double seconds = c.args.number("sprint", 0, 24 * 3600);
    SprintState& s = c.state.get<SprintState>();
    if (!s.pressed) {
        if (auto wait = wait_for_control(c, "LeftShift", seconds + kDefaultTimeout)) return *wait;
        c.input.press_key("LeftShift");
        // Kept between frames so that the control is looked at and the key pressed once; later
        // frames only watch the clock.
        s.pressed = true;
    }
    if (game_elapsed(c) + 1e-9 < seconds) return StepResult::running();
    c.input.release_key("LeftShift");
    return StepResult::done();
}

StepResult walk_to(StepContext& c) {
    FirstPersonController* p = player();
    if (!p) return StepResult::failed("no player in the scene");
    GameObject& body = p->game_object();
    const StepArgs o = options(c);
    const Json& where = c.args.raw("walk_to");
    if (!where.is_array() && !where.is_string() && !where.is_object())
        c.args.wrong("walk_to", "a point [x, y, z], an object's path or {\"point\": [x, y, z]}");
    // The goal is worked out again on each call, so an object that moves is followed. A point
    // given directly comes first, then the "point" option, then a target found by find_target.
    std::optional<Vec3> goal = point_of(c.args, "walk_to");
    std::string what = goal ? where_is(*goal) : std::string();
    if (!goal && o.has("point")) {
        goal = point_of(o, "point");
        if (!goal) o.wrong("point", "a point [x, y, z]");
        what = where_is(*goal);
    }
    if (!goal) {
        if (GameObject* t = find_target(c, body.position(), what)) goal = t->position();
    }
    if (!goal) return StepResult::failed("found no " + (what.empty() ? "point [x, y, z] or object" : what));
    const float within = static_cast<float>(o.number_or("within", 0.5, 0, 1e6));

    // Height is left out: a goal 3 m to the side, 4 m ahead and 2 m up is 5 m away.
    Vec3 flat = *goal - body.position();
    flat.y = 0;
    const float distance = glm::length(flat);
    // Arrival is tested before the hidden control and the timeout, so a player who is already
    // there succeeds whatever those say. It also keeps the division by distance below from meeting
    // 0, as `within` is at least 0.
    if (distance <= within) {
        stop_walking(c);
        return StepResult::done();
    }
    // Walking takes the movement stick or the walk key.
    if (auto wait = wait_for_control(c, "Vertical", "W", 20)) {
        stop_walking(c);
        return *wait;
    }
    if (timed_out(c, 20)) {
        stop_walking(c);
        return StepResult::failed(fmt::format("got to {}, {:.2f} m short of {} after {}",
                                              where_is(body.position()), distance, what,
                                              seconds_text(timeout(c, 20))));
    }
    // The movement stick, pushed towards the goal in the player's own frame; eased near it so a
    // step does not overshoot.
    Vec3 local = body.inverse_transform_direction(flat / distance);
    // The push is full from 1 m outwards, 0.6 at 0.6 m and never under 0.2, so a small `within`
    // can still be reached.
    const float push = std::clamp(distance, 0.2f, 1.0f);
    c.input.set_axis("Horizontal", local.x * push);
    c.input.set_axis("Vertical", local.z * push);
    c.input.press_key("W");
    return StepResult::running();
}

}  // namespace fps::scripted
