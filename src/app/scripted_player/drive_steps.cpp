// Steps that drive the tank the player sits in: driving to a point or an object by the movement
// axes, as a player pushes the on-screen stick.

#include "app/scripted_player/player_inputs.h"
#include "app/scripted_player/scene_probes.h"
#include "app/scripted_player/step_options.h"
#include "app/scripted_player/steps.h"
#include "platform/packages/tank_drive.h"
#include "platform/packages/tank_package.h"
#include "platform/ui/input.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace fps::scripted {

namespace {

constexpr double kDriveTimeout = 30;
// The stick is pushed fully to the side at this heading error (degrees) and beyond.
constexpr float kFullSteer = 20;
// Beyond this heading error the tank turns where it stands.
constexpr float kTurnInPlace = 75;

void let_go_of_stick(StepContext& c) {
    c.input.set_axis("Horizontal", 0);
    c.input.set_axis("Vertical", 0);
}

}  // namespace

StepResult drive_to(StepContext& c) {
    TankOrbitCamera* orbit = driving();
    GameObject* tank = orbit ? orbit->current_tank.get() : nullptr;
    if (!tank) return StepResult::failed("the player drives no tank (no orbit camera with a current tank)");
    const StepArgs o = options(c);
    const Json& where = c.args.raw("drive_to");
    if (!where.is_array() && !where.is_string() && !where.is_object())
        c.args.wrong("drive_to", "a point [x, y, z], an object's path or {\"point\": [x, y, z]}");
    std::optional<Vec3> goal = point_of(c.args, "drive_to");
    std::string what = goal ? where_is(*goal) : std::string();
    if (!goal && o.has("point")) {
        goal = point_of(o, "point");
        if (!goal) o.wrong("point", "a point [x, y, z]");
        what = where_is(*goal);
    }
    if (!goal)
        if (GameObject* t = find_target(c, tank->position(), what)) goal = t->position();
    if (!goal) return StepResult::failed("found no " + (what.empty() ? "point [x, y, z] or object" : what));
    const float within = static_cast<float>(o.number_or("within", 2, 0, 1e6));

    const TankDrive* drive = tank->get_component<TankDrive>();
    const float speed = drive ? drive->speed() : 0.0f;
    Vec3 flat = *goal - tank->position();
    flat.y = 0;
    const float distance = glm::length(flat);
    if (distance <= within) {
        let_go_of_stick(c);
        // Arrived once the tank has braked to a stand there.
        if (std::fabs(speed) < 0.5f) return StepResult::done();
        return StepResult::running();
    }
    if (auto wait = wait_for_control(c, "Vertical", kDriveTimeout)) {
        let_go_of_stick(c);
        return *wait;
    }
    if (timed_out(c, kDriveTimeout)) {
        let_go_of_stick(c);
        return StepResult::failed(fmt::format("the tank got to {}, {:.2f} m short of {} after {}",
                                              where_is(tank->position()), distance, what,
                                              seconds_text(timeout(c, kDriveTimeout))));
    }
    // Steer the heading onto the goal; ahead at the speed from which the brakes still stop the
    // tank at the goal, slower while the heading is far off, and turning in place beyond that.
    Vec3 heading = tank->forward();
    heading.y = 0;
    const float off = glm::degrees(
        std::atan2(heading.z * flat.x - heading.x * flat.z, heading.x * flat.x + heading.z * flat.z));
    c.input.set_axis("Horizontal", std::clamp(off / kFullSteer, -1.0f, 1.0f));
    float throttle = 0;
    if (std::fabs(off) < kTurnInPlace && drive && drive->top_speed > 0) {
        const float room = std::max(distance - within * 0.5f, 0.0f);
        const float can_stop_from = std::sqrt(2 * std::max(drive->braking, 0.1f) * room);
        throttle = std::min(can_stop_from / drive->top_speed, 1.0f) * std::cos(glm::radians(off));
    } else if (std::fabs(off) < kTurnInPlace) {
        throttle = 1;
    }
    c.input.set_axis("Vertical", throttle);
    return StepResult::running();
}

}  // namespace fps::scripted
