/*
 * Runs the player's tank: an orbit camera that links itself to one tank, and the cannon that
 * answers while that camera drives it. Each late update the camera turns its orbit from the mouse
 * axes, places itself behind the tank and passes the point under the screen centre to the turret.
 * Linking stores the camera in the tank's drive and gun, which ask it back through drives()
 * whether to obey input. The gun's update fires a copy of the selected shell template and starts
 * the reload.
 */
#include "platform/packages/tank_package.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/packages/tank_drive.h"
#include "platform/packages/tank_shell.h"
#include "platform/packages/tank_turret.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fps {

namespace {

// A non-finite reading counts as no input: added to yaw_ or pitch_, a NaN would stay there in
// every later frame.
float axis(const char* name) {
    const float v = Input::get_axis(name);
    return std::isfinite(v) ? v : 0.0f;
}

bool is_or_under(const GameObject& o, const GameObject& root) {
    return &o == &root || o.is_child_of(&root);
}

// -180..180.
float signed_degrees(float deg) {
    // Euler angles may come as 340 for a view 20 degrees up; this gives -20, which fits the
    // min_pitch..max_pitch range.
    return deg > 180.0f ? deg - 360.0f : deg;
}

}  // namespace

// ---- TankOrbitCamera ----------------------------------------------------------------------------

void TankOrbitCamera::reflect(TypeBuilder<TankOrbitCamera>& t) {
    FPS_FIELD(t, horizontal_orbit_speed);
    FPS_FIELD(t, vertical_orbit_speed);
    FPS_FIELD(t, current_tank);
    FPS_FIELD(t, distance);
    FPS_FIELD(t, height);
    FPS_FIELD(t, min_pitch);
    FPS_FIELD(t, max_pitch);
    FPS_FIELD(t, aim_range);
}
FPS_REGISTER_COMPONENT(TankOrbitCamera)

bool TankOrbitCamera::drives(const GameObject& tank) const {
    // Asked afresh on every call, so a tank that is no longer current stops obeying although its
    // parts still hold this camera as driver.
    return is_active_and_enabled() && current_tank.get() == &tank;
}

void TankOrbitCamera::take_tank(GameObject& tank) {
    linked_tank_ = &tank;
    turret_ = tank.get_component<TankTurret>();
    if (auto* drive = tank.get_component<TankDrive>()) drive->set_driver(*this);
    if (auto* gun = tank.get_component<TankGunController>()) gun->driver_ = this;
    // Read only for the first tank; a later change of tank keeps the orbit's heading.
    if (!angles_taken_) {
        const Vec3 e = game_object().euler_angles();
        yaw_ = e.y;
        pitch_ = signed_degrees(e.x);
        angles_taken_ = true;
    }
}

Vec3 TankOrbitCamera::screen_centre_point(const GameObject& tank) const {
    const Vec3 from = game_object().position();
    const Vec3 dir = game_object().forward();
    const float range = std::isfinite(aim_range) && aim_range > 0 ? aim_range : 1000.0f;
    auto own = [&](const RaycastHit& h) {
        return is_or_under(*h.game_object, tank) || h.game_object->get_component<TankShell>() != nullptr;
    };
    // Most frames the view clears the tank (the pivot is above it): one ray does.
    const std::optional<RaycastHit> hit = Physics::raycast(from, dir, range);
    if (!hit) return from + dir * range;
    if (!own(*hit)) return hit->point;
    // Reached only when the first hit was the tank itself or a shell. Taking the first foreign hit
    // relies on the list running from near to far.
    for (const RaycastHit& h : Physics::raycast_all(from, dir, range))
        if (!own(h)) return h.point;
    return from + dir * range;
}

void TankOrbitCamera::late_update() {
    GameObject* tank = current_tank.get();
    if (!tank) return;
    if (linked_tank_.get() != tank) take_tank(*tank);

    // std::clamp needs its bounds in order, so swapped pitch limits are sorted first.
    const float lo = std::min(min_pitch, max_pitch), hi = std::max(min_pitch, max_pitch);
    // Wrapping keeps yaw_ small over a long session: 350 plus a turn of 20 becomes 10. Negative
    // angles keep their sign.
    yaw_ = std::fmod(yaw_ + axis("Mouse X") * horizontal_orbit_speed, 360.0f);
    pitch_ = std::clamp(pitch_ - axis("Mouse Y") * vertical_orbit_speed, lo, hi);

    GameObject& self = game_object();
    const Quat view = euler_to_quat({pitch_, yaw_, 0});
    const Vec3 pivot = tank->position() + Vec3(0, height, 0);
    // With yaw and pitch 0, height 4 and distance 8, a tank at the origin puts the camera at (0,
    // 4, -8).
    self.set_position(pivot - rotate(view, vec3_forward()) * distance);
    self.set_rotation(view);

    // Must follow the new position and rotation, because the ray starts from the camera's current
    // pose.
    aim_point_ = screen_centre_point(*tank);
    if (TankTurret* t = turret_.get()) t->set_aim_point(aim_point_);
}

// ---- TankGunController --------------------------------------------------------------------------

void TankGunController::reflect(TypeBuilder<TankGunController>& t) {
    FPS_FIELD(t, ammunition_count);
    FPS_FIELD(t, selected_ammunition);
    FPS_FIELD(t, shells);
    FPS_FIELD(t, muzzle);
    FPS_FIELD(t, shell_speed);
    FPS_FIELD(t, reload_time);
}
FPS_REGISTER_COMPONENT(TankGunController)

namespace {
// At play time a missing template or muzzle only keeps the cannon silent (reported once); the
// content check names it.
[[maybe_unused]] const bool content_checks_registered = register_content_check<TankGunController>(
    [](const TankGunController& gun, std::vector<std::string>& broken) {
        for (int i = 0; i < gun.ammunition_count; ++i)
            if (i >= static_cast<int>(gun.shells.size()) || !gun.shells[static_cast<size_t>(i)])
                broken.push_back(fmt::format("shells: no shell template for ammunition {}", i));
        if (!gun.muzzle) broken.emplace_back("muzzle: is not set; the cannon cannot fire");
    });
}  // namespace

void TankGunController::select_ammunition(int index) {
    if (index < 0 || index >= ammunition_count) {
        log_error("{}: ammunition {} is outside 0..{}; kept {}", describe(), index, ammunition_count - 1,
                  selected_ammunition);
        return;
    }
    selected_ammunition = index;
}

bool TankGunController::driven() const {
    const TankOrbitCamera* c = driver_.get();
    return c && c->drives(game_object());
}

float TankGunController::reload_remaining() const {
    if (!fired_) return 0;
    return static_cast<float>(std::max(0.0, ready_at_ - Time::time()));
}

GameObject* TankGunController::fire() {
    if (Time::time_scale() <= 0 || reload_remaining() > 0) return nullptr;
    static constexpr const char* kSkipped = "the cannon does not fire";
    const int index = selected_ammunition;
    // Checked again here because selected_ammunition is a public field and ammunition_count may
    // exceed the number of templates.
    if (index < 0 || index >= static_cast<int>(shells.size())) {
        report_missing_once(*this, fmt::format("shells[{}]", index),
                            fmt::format("shells has no template for ammunition {} (it holds {}); {}", index,
                                        shells.size(), kSkipped));
        return nullptr;
    }
    const GameObject* shell =
        get_or_report(*this, shells[static_cast<size_t>(index)], fmt::format("shells[{}]", index), kSkipped);
    GameObject* tip = get_or_report(*this, muzzle, "muzzle", kSkipped);
    // Tested after both lookups, so a missing template and a missing muzzle are both reported by
    // the same call.
    if (!shell || !tip) return nullptr;

    GameObject* copy = instantiate(shell, tip->position(), tip->rotation());
    if (!copy) return nullptr;
    if (auto* body = copy->get_component<Rigidbody>()) body->set_velocity(tip->forward() * shell_speed);
    // The reload starts only once a copy exists; a failed attempt costs no waiting time.
    fired_ = true;
    // A shot at 12 s with reload_time 3 gives 15, so at 13.5 s reload_remaining() returns 1.5. A
    // negative reload_time counts as 0.
    ready_at_ = Time::time() + std::max(0.0f, reload_time);
    return copy;
}

void TankGunController::update() {
    if (Input::get_key_down("X") && driven()) fire();
}

}  // namespace fps
