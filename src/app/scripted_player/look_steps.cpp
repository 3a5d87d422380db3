// Steps that turn the look: onto an object, or by degrees, through whichever look the player has (on
// foot, or a MouseRotator view such as the manned gun post).

#include "app/scripted_player/lead_aim.h"
#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "combat/fps_character_controller.h"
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

// ---- aim_at with "lead": a moving target and a gun that launches a body ---------------------------

// What a leading aim has watched of its target.
struct LeadState {
    Ref<GameObject> target;
    TargetTrack track;
};

// A shot is good enough when it passes the target's middle within a quarter of the smallest side
// of its collider (half a metre for a target without one).
float lead_tolerance(const GameObject& target) {
    if (const auto* collider = target.get_component<Collider>()) {
        const Vec3 size = collider->bounds().size();
        return 0.25f * std::min({size.x, size.y, size.z});
    }
    return 0.5f;
}

// Turns the gun in hand onto the point where its projectile, fired on the next frame, meets the
// target as watched so far; done once such a shot would pass within lead_tolerance of it.
StepResult aim_at_lead(StepContext& c) {
    LeadState& s = c.state.get<LeadState>();
    const Look look = current_look();
    Camera* cam = view_camera();
    if (!look || !cam) return StepResult::failed("no player with a camera in the scene");
    if (c.first) {
        std::string what;
        s.target = find_target(c, cam->game_object().position(), what);
        if (!s.target) return StepResult::failed("found no " + what + " to aim at");
    }
    GameObject* target = s.target.get();
    if (!target) return StepResult::failed("the target is gone");
    const HandsInHand hands = hands_in_hand();
    auto* gun = hands ? hands.object->get_component<FPSCharacterController>() : nullptr;
    if (!gun) return StepResult::failed("a leading aim needs a gun in hand that launches a projectile");
    std::string error;
    const std::optional<Projectile> shot = projectile_of(*gun, error);
    if (!shot) return StepResult::failed(error);

    const double now = c.engine.time();
    s.track.observe(now, aim_point(*target));
    const Vec3 forward = gun->game_object().forward();
    Vec2 turn = turn_between(forward, aim_point(*target) - shot->origin);
    std::string miss_text = "it has not watched the target move yet";
    if (s.track.ready() && c.engine.time_scale() > 0) {
        const double frame = c.engine.delta_time();
        const Miss miss = miss_of(*shot, forward, s.track, now + frame);
        if (miss.distance <= lead_tolerance(*target)) return StepResult::done();
        miss_text = fmt::format("a shot now would pass {:.2f} m from it after {:.2f} s of flight",
                                miss.distance, miss.flight);
        // The look turns during the next frame: aim for a shot that leaves one frame later.
        // A target that jumped (placed on its path, say) is followed until the watch settles.
        if (const std::optional<Intercept> meet = intercept(*shot, s.track, now + 2 * frame))
            turn = turn_between(forward, meet->direction);
        else
            miss_text +=
                fmt::format(", and the projectile ({:.1f} m/s) cannot catch it as it moves now", shot->speed);
    }
    if (timed_out(c, 5))
        return StepResult::failed(
            fmt::format("the lead on {} did not settle within {}; {}, {:.1f} deg of yaw and "
                        "{:.1f} of pitch away",
                        name_of(target), seconds_text(timeout(c, 5)), miss_text, turn.x, turn.y));
    if (auto wait = wait_for_control(c, "Mouse X", 5)) return *wait;
    if (!swipe(c, look, turn, error)) return StepResult::failed(error);
    return StepResult::running();
}

}  // namespace

StepResult aim_at(StepContext& c) {
    if (options(c).flag_or("lead", false)) return aim_at_lead(c);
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
