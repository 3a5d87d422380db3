// Steps that turn the look: onto an object, or by degrees, through whichever look the player has (on
// foot, or a MouseRotator view such as the manned gun post).

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "combat/mouse_rotator.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace fps::scripted {

namespace {

// The turn a look step has still to make.
struct LookState {
    Vec2 left{0, 0};
};

}  // namespace

StepResult aim_at(StepContext& c) {
    const Look look = current_look();
    Camera* cam = view_camera();
    if (!look || !cam) return StepResult::failed("no player with a camera in the scene");
    std::string what;
    GameObject* target = find_target(c, cam->game_object().position(), what);
    if (!target) return StepResult::failed("found no " + what + " to aim at");

    const Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
    const std::optional<RaycastHit> hit = Physics::raycast(ray.origin, ray.direction);
    if (hit && is_or_under(hit->game_object, target)) {
        // Driving, the turret has to catch up with the view before a shot goes there.
        if (!look.orbit || gun_laid(*look.orbit)) return StepResult::done();
        if (timed_out(c, 5))
            return StepResult::failed(fmt::format("the tank's gun was not laid on {} within {}",
                                                  name_of(target), seconds_text(timeout(c, 5))));
        return StepResult::running();
    }

    const Vec3 to = aim_point(*target) - ray.origin;
    const Vec2 turn = turn_between(ray.direction, to);
    if (timed_out(c, 5))
        return StepResult::failed(fmt::format(
            "the screen centre did not meet {} within {}; it meets {}{}, {:.1f} deg of yaw "
            "and {:.1f} of pitch away",
            name_of(target), seconds_text(timeout(c, 5)), name_of(hit ? hit->game_object : nullptr),
            hit ? " at " + where_is(hit->point) : std::string(), turn.x, turn.y));
    if (auto wait = wait_for_control(c, "Mouse X", 5)) return *wait;
    std::string error;
    if (!swipe(c, look, turn, error)) return StepResult::failed(error);
    return StepResult::running();
}

StepResult look(StepContext& c) {
    const Look view = current_look();
    if (!view) return StepResult::failed("no player in the scene");
    LookState& s = c.state.get<LookState>();
    if (c.first) {
        const StepArgs o = options(c);
        const double yaw = o.number_or("yaw", 0, -3600, 3600);
        const double pitch = o.number_or("pitch", 0, -3600, 3600);
        s.left = Vec2(static_cast<float>(yaw), static_cast<float>(pitch));
    }
    if (std::fabs(s.left.x) < 1e-4f && std::fabs(s.left.y) < 1e-4f) return StepResult::done();
    const Vec2 now(std::clamp(s.left.x, -kMaxTurnPerFrame, kMaxTurnPerFrame),
                   std::clamp(s.left.y, -kMaxTurnPerFrame, kMaxTurnPerFrame));
    if (auto wait = wait_for_control(c, "Mouse X", kDefaultTimeout)) return *wait;
    std::string error;
    if (!swipe(c, view, now, error)) return StepResult::failed(error);
    s.left -= now;
    return StepResult::running();
}

}  // namespace fps::scripted
