/*
 * Turns a turret and its barrel step by step towards a stored aim point. awake() keeps the rest
 * rotations, set_aim_point() supplies the target, and update() moves yaw_ and elevation_ and
 * writes both local rotations anew from rest plus angle. on_target() compares the same two angles
 * with the same wanted values.
 */
#include "platform/packages/tank_turret.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace fps {

namespace {

// Angles this close count as reached.
constexpr float kLaid = 0.01f;

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void TankTurret::reflect(TypeBuilder<TankTurret>& t) {
    FPS_FIELD(t, turret);
    FPS_FIELD(t, barrel);
    FPS_FIELD(t, traverse_speed);
    FPS_FIELD(t, elevation_speed);
    FPS_FIELD(t, min_elevation);
    FPS_FIELD(t, max_elevation);
}
FPS_REGISTER_COMPONENT(TankTurret)

void TankTurret::set_aim_point(Vec3 point) {
    // A non-finite point is dropped and the previous aim stays, which keeps NaN out of the
    // accumulated angles.
    if (!is_finite(point)) return;
    aim_point_ = point;
    has_aim_ = true;
}

void TankTurret::awake() {
    if (GameObject* t = turret.get()) turret_rest_ = t->local_rotation();
    if (GameObject* b = barrel.get()) barrel_rest_ = b->local_rotation();
}

// Callers check that the turret exists first. The offset is taken in the unturned rest frame, so
// the result does not depend on yaw_: a local offset of (1, 0, 1) gives 45 degrees to the right.
float TankTurret::wanted_yaw() const {
    const GameObject* t = turret.get();
    const Quat parent_rot = t->parent() ? t->parent()->rotation() : quat_identity();
    const Vec3 local = rotate(glm::inverse(parent_rot * turret_rest_), aim_point_ - t->position());
    return glm::degrees(std::atan2(local.x, local.z));
}

float TankTurret::wanted_elevation(float yaw) const {
    const GameObject* t = turret.get();
    const GameObject* b = barrel.get();
    const Quat parent_rot = t->parent() ? t->parent()->rotation() : quat_identity();
    // The barrel's rest frame with the turret turned to `yaw`.
    const Quat turret_rot = parent_rot * turret_rest_ * angle_axis(yaw, vec3_up());
    const Vec3 pivot = t->position() + rotate(turret_rot, b->local_position());
    const Vec3 d = rotate(glm::inverse(turret_rot * barrel_rest_), aim_point_ - pivot);
    // Sorted because std::clamp needs its low bound first, so swapped limits still work. With the
    // default limits, a point 45 degrees up yields 20.
    const float lo = std::min(min_elevation, max_elevation), hi = std::max(min_elevation, max_elevation);
    return std::clamp(glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))), lo, hi);
}

bool TankTurret::on_target() const {
    if (!has_aim_ || !turret.get()) return false;
    if (std::fabs(delta_angle(yaw_, wanted_yaw())) > kLaid) return false;
    return !barrel.get() || std::fabs(elevation_ - wanted_elevation(yaw_)) <= kLaid;
}

void TankTurret::update() {
    GameObject* t = turret.get();
    if (!has_aim_ || !t) return;
    const float dt = Time::delta_time();
    if (dt <= 0) return;

    // A non-finite or negative speed becomes 0 and holds the turret still. At 45 degrees per
    // second, a 0.02 s frame allows 0.9 degrees.
    const float max_turn = std::max(finite_or(traverse_speed, 0), 0.0f) * dt;
    const float yaw_left = delta_angle(yaw_, wanted_yaw());
    // Wraps so the angle cannot grow without end: 359.5 + 0.9 becomes 0.4. fmod keeps the sign, so
    // yaw_ may be negative.
    yaw_ = std::fmod(yaw_ + std::clamp(yaw_left, -max_turn, max_turn), 360.0f);
    t->set_local_rotation(turret_rest_ * angle_axis(yaw_, vec3_up()));

    if (GameObject* b = barrel.get()) {
        const float max_lift = std::max(finite_or(elevation_speed, 0), 0.0f) * dt;
        // Uses the yaw just reached, since the barrel's pivot and frame turn with the turret.
        elevation_ = move_towards(elevation_, wanted_elevation(yaw_), max_lift);
        // Negated because a positive turn about the right axis tips forward (+z) downwards.
        b->set_local_rotation(barrel_rest_ * angle_axis(-elevation_, vec3_right()));
    }
}

}  // namespace fps
