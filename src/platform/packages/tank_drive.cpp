#include "platform/packages/tank_drive.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/packages/tank_package.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>

namespace fps {

namespace {

float axis(const char* name) {
    const float v = Input::get_axis(name);
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Keeps a tank on the ground it stands on; a step down by more than this makes it fall.
constexpr float kStickToGround = 4.0f;

}  // namespace

void TankDrive::reflect(TypeBuilder<TankDrive>& t) {
    FPS_FIELD(t, top_speed);
    FPS_FIELD(t, reverse_speed);
    FPS_FIELD(t, acceleration);
    FPS_FIELD(t, braking);
    FPS_FIELD(t, turn_rate);
    FPS_FIELD(t, brake_sound_speed);
    FPS_FIELD(t, min_engine_pitch);
    FPS_FIELD(t, max_engine_pitch);
    FPS_FIELD(t, engine_idle);
    FPS_FIELD(t, engine_running);
    FPS_FIELD(t, brake_sound);
    FPS_FIELD(t, engine_start);
}
FPS_REGISTER_COMPONENT(TankDrive)

bool TankDrive::driven() const {
    const TankOrbitCamera* c = driver_.get();
    return c && c->drives(game_object());
}

void TankDrive::set_driver(TankOrbitCamera& camera) {
    driver_ = &camera;
    start_due_ = true;
}

void TankDrive::fixed_update() {
    auto* cc = get_component<CharacterController>();
    if (!cc || !cc->is_active_and_enabled()) {
        if (!reported_no_controller_)
            log_error("{} has no enabled CharacterController on its object; the tank cannot move",
                      describe());
        reported_no_controller_ = true;
        return;
    }
    reported_no_controller_ = false;
    const float dt = Time::fixed_delta_time();
    const bool drive = driven();
    const float throttle = drive ? axis("Vertical") : 0.0f;
    const float steer = drive ? axis("Horizontal") : 0.0f;

    const float ahead = std::max(finite_or(top_speed, 0), 0.0f);
    const float back = std::max(finite_or(reverse_speed, 0), 0.0f);
    const float target = throttle >= 0 ? throttle * ahead : throttle * back;
    // Heading for a lower speed, or the other way, is braking.
    const bool slowing = std::fabs(target) < std::fabs(speed_) || target * speed_ < 0;
    const float rate = std::max(finite_or(slowing ? braking : acceleration, 0), 0.0f);
    if (slowing && !braking_ && std::fabs(speed_) > brake_sound_speed)
        if (AudioSource* s = brake_sound.get(); s && s->is_active_and_enabled()) s->play();
    braking_ = slowing;
    speed_ = move_towards(speed_, target, rate * dt);

    GameObject& hull = game_object();
    const float turn = steer * finite_or(turn_rate, 0) * dt;
    if (turn != 0) hull.set_rotation(angle_axis(turn, vec3_up()) * hull.rotation());

    Vec3 forward = hull.forward();
    forward.y = 0;
    forward = normalized(forward);
    Vec3 motion(0);
    if (cc->is_grounded() && speed_ == 0) {
        // A tank standing on the ground only checks that the ground is still there.
        fall_speed_ = 0;
    } else {
        if (cc->is_grounded())
            fall_speed_ = -kStickToGround;
        else
            fall_speed_ += PhysicsWorld::active().gravity().y * dt;
        motion = forward * (speed_ * dt) + Vec3(0, fall_speed_ * dt, 0);
    }
    uint32_t flags = move_hull(*cc, motion);
    if (flags & kCollisionSides) {
        // Whatever stopped the hull took the speed it could not keep.
        const float achieved = glm::dot(cc->velocity(), forward);
        if (std::fabs(achieved) < std::fabs(speed_)) speed_ = achieved;
    }
}

uint32_t TankDrive::move_hull(CharacterController& cc, Vec3 motion) {
    // Open ground needs no step: the move without one is tried first, and only a move that
    // something blocked is made again from the same place with the controller's step offset, to
    // climb a kerb or a low edge. (The controller's own step costs twice the sweeps on every move.)
    const float step = cc.step_offset();
    if (step <= 0 || motion.x * motion.x + motion.z * motion.z == 0) return cc.move(motion);
    GameObject& hull = game_object();
    const Vec3 from = hull.position();
    cc.set_step_offset(0);
    uint32_t flags = cc.move(motion);
    cc.set_step_offset(step);
    if (flags & kCollisionSides) {
        hull.set_position(from);
        flags = cc.move(motion);
    }
    return flags;
}

void TankDrive::update() {
    const bool drive = driven();
    AudioSource* idle = engine_idle.get();
    AudioSource* running = engine_running.get();
    auto usable = [](AudioSource* s) { return s && s->is_active_and_enabled(); };
    if (!drive) {
        if (engine_on_) {
            if (usable(idle)) idle->stop();
            if (usable(running)) running->stop();
        }
        engine_on_ = false;
        return;
    }
    if (start_due_ || !engine_on_) {
        if (AudioSource* s = engine_start.get(); usable(s)) s->play();
        start_due_ = false;
    }
    engine_on_ = true;
    const float top = std::max(finite_or(top_speed, 0), 1e-3f);
    const float s = std::clamp(std::fabs(speed_) / top, 0.0f, 1.0f);
    if (usable(idle)) {
        if (!idle->is_playing()) idle->play();
        idle->set_volume(1 - s);
    }
    if (usable(running)) {
        if (!running->is_playing()) running->play();
        running->set_volume(s);
        running->set_pitch(lerp(min_engine_pitch, max_engine_pitch, s));
    }
}

}  // namespace fps
