// {"follow": {"object": path, "until": COND}}: walks after an object (a friend who leads the way)
// by the movement stick, as a player keeping up would: it sets off when the object is more than
// `far` metres away on the ground plane and stands once it is nearer than `near` (default 3 to
// 5 m; in between it keeps doing what it did), until the condition holds. It only walks straight
// at the object; an object it cannot reach shows in the failure, which says where the player
// stood and how far the object was.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "platform/packages/first_person_controller.h"

#include <fmt/format.h>
#include <optional>
#include <string>

namespace fps::scripted {

namespace {

constexpr double kFollowTimeout = 300;
constexpr double kDefaultNear = 3;
constexpr double kDefaultFar = 5;

struct FollowState {
    float near = 0;
    float far = 0;
    Json until;
    bool walking = false;
};

}  // namespace

StepResult follow(StepContext& c) {
    FollowState& s = c.state.get<FollowState>();
    if (c.first) {
        if (!c.args.raw("follow").is_object())
            c.args.wrong("follow", "an object such as {\"object\": path, \"until\": COND}");
        const StepArgs o = options(c);
        if (!o.has("until")) o.wrong("until", "the condition that ends the walk (as for wait_until)");
        s.until = o.raw("until");
        s.near = static_cast<float>(o.number_or("near", kDefaultNear, 0, 1e6));
        s.far = static_cast<float>(o.number_or("far", kDefaultFar, s.near, 1e6));
    }
    std::string found;
    if (session_condition_holds(s.until, "follow.until", found)) {
        stop_walking(c);
        return StepResult::done();
    }
    FirstPersonController* p = player();
    if (!p) {
        stop_walking(c);
        return StepResult::failed("no player in the scene");
    }
    const GameObject& body = p->game_object();
    std::string what;
    GameObject* leader = find_target(c, body.position(), what);
    if (!leader) {
        stop_walking(c);
        return StepResult::failed(fmt::format("found no {}; player at {}", what, where_is(body.position())));
    }
    const float away = flat_distance(body.position(), leader->position());
    if (timed_out(c, kFollowTimeout)) {
        stop_walking(c);
        return StepResult::failed(
            fmt::format("the condition did not hold after {} ({}); player at {}, {} at {}, "
                        "{:.2f} m away",
                        seconds_text(timeout(c, kFollowTimeout)), found, where_is(body.position()),
                        name_of(leader), where_is(leader->position()), away));
    }
    if (away > s.far) s.walking = true;
    if (away < s.near) s.walking = false;
    if (!s.walking) {
        stop_walking(c);
        return StepResult::running();
    }
    if (auto wait = wait_for_control(c, "Vertical", "W", kFollowTimeout)) {
        stop_walking(c);
        return *wait;
    }
    Vec3 to = leader->position() - body.position();
    to.y = 0;
    walk_along(c, body, to / away);
    return StepResult::running();
}

}  // namespace fps::scripted
