/*
 * Predicts where a watched target will be and finds the direction in which a launched body meets
 * it. Positions go in through TargetTrack::observe, which refits a parabola to them; intercept and
 * miss_of read that fit through predict and set it against the flight of the Projectile that
 * projectile_of builds from the gun. Launch times must be on the same clock as the times given to
 * observe, and flight times count from the launch.
 */
#include "app/scripted_player/lead_aim.h"

#include "combat/fps_character_controller.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace fps::scripted {

namespace {

using D3 = glm::dvec3;

D3 wide(Vec3 v) {
    return D3(v.x, v.y, v.z);
}

// Flights are scanned for their nearest approach at this step (seconds).
constexpr float kScanStep = 0.002f;

}  // namespace

// With a step of 0.02 and a gravity of -10, two steps (t = 0.04) fall by 0.004 and then 0.008. The
// formula gives the same 0.012 (0.5 x 0.04 x 0.06 x 10), where the plain parabola gives 0.008.
Vec3 Projectile::at(Vec3 direction, float t) const {
    return origin + direction * (speed * t) + gravity * (0.5f * t * (t + step));
}

std::optional<Projectile> projectile_of(const FPSCharacterController& gun, std::string& error) {
    const GameObject* bullet = gun.Bullet.get();
    if (!gun.Level_FourthLevel || !bullet) {
        error = "the gun in hand launches no projectile (it needs Level_FourthLevel and a Bullet template)";
        return std::nullopt;
    }
    const Rigidbody* body = bullet->get_component_in_children<Rigidbody>(true);
    if (!body || !(body->mass() > 0) || !(gun.BulletSpeed > 0)) {
        error =
            "the gun's Bullet template has no rigid body with a mass above 0, or BulletSpeed is not above 0";
        return std::nullopt;
    }
    Projectile p;
    p.step = Time::fixed_delta_time();
    p.origin = gun.game_object().position();
    p.speed = gun.BulletSpeed * p.step / body->mass();
    if (body->use_gravity()) p.gravity = Physics::gravity();
    return p;
}

void TargetTrack::observe(double time, Vec3 position) {
    if (!samples_.empty() && time <= samples_.back().time) return;  // the clock stands still
    // Old samples are dropped only while the second one is itself at least 2 kSpan old, so the
    // front one stays old enough for ready().
    samples_.push_back({time, position});
    while (samples_.size() > 2 && samples_[1].time <= time - 2 * kSpan) samples_.pop_front();
    fitted_ = false;
    if (!ready()) return;

    // The newest sample, the one nearest kSpan before it and the oldest (2 kSpan before): a
    // parabola through the three gives the velocity and how it turns.
    const Sample& s2 = samples_.back();
    const Sample& s0 = samples_.front();
    const Sample* s1 = &samples_[samples_.size() / 2];
    for (const Sample& s : samples_)
        if (std::fabs(s.time - (s2.time - kSpan)) < std::fabs(s1->time - (s2.time - kSpan))) s1 = &s;
    // Without a distinct middle sample a division below would be by zero. The track then stays
    // unfitted and predict gives the newest position, although ready() holds.
    if (s1 == &s0 || s1 == &s2) return;
    const D3 f01 = (wide(s1->position) - wide(s0.position)) / (s1->time - s0.time);
    const D3 f12 = (wide(s2.position) - wide(s1->position)) / (s2.time - s1->time);
    const D3 f012 = (f12 - f01) / (s2.time - s0.time);
    now_ = s2.time;
    p_ = s2.position;
    // For x = t x t seen at 0, 0.2 and 0.4, f01 is 0.2, f12 is 0.6 and f012 is 1: the velocity at
    // 0.4 is 0.6 + 0.2 = 0.8 and the acceleration 2.
    v_ = Vec3(f12 + f012 * (s2.time - s1->time));
    a_ = Vec3(2.0 * f012);
    fitted_ = true;
}

bool TargetTrack::ready() const {
    return samples_.size() >= 3 && samples_.back().time - samples_.front().time >= 2 * kSpan - 1e-6;
}

Vec3 TargetTrack::predict(double time) const {
    if (!fitted_) return samples_.empty() ? Vec3(0, 0, 0) : samples_.back().position;
    const double t = time - now_;
    return Vec3(wide(p_) + wide(v_) * t + wide(a_) * (0.5 * t * t));
}

std::optional<Intercept> intercept(const Projectile& shot, const TargetTrack& track, double launch_time,
                                   float longest) {
    if (!(shot.speed > 0)) return std::nullopt;
    const Vec3 no_turn(0, 0, 0);
    // The flight time solves speed x t = |target(t) - origin - fall(t)|; the fixed point converges
    // while the target is slower than the shot.
    float t = glm::length(track.predict(launch_time) - shot.origin) / shot.speed;
    for (int i = 0; i < 100; ++i) {
        // A zero direction leaves just the origin and the fall. For a target 100 m off that
        // recedes at 10 m/s, a 50 m/s shot without fall gives 2, 2.4, 2.48 and so on towards 2.5
        // s.
        const Vec3 along = track.predict(launch_time + t) - shot.at(no_turn, t);
        const float next = glm::length(along) / shot.speed;
        const bool settled = std::fabs(next - t) < 1e-6f;
        t = next;
        if (!(t <= longest)) return std::nullopt;
        if (settled) break;
    }
    const Vec3 along = track.predict(launch_time + t) - shot.at(no_turn, t);
    const float length = glm::length(along);
    if (!(length > 1e-6f)) return std::nullopt;
    return Intercept{along / length, t, track.predict(launch_time + t)};
}

Miss miss_of(const Projectile& shot, Vec3 direction, const TargetTrack& track, double launch_time,
             float longest) {
    Miss best{glm::length(track.predict(launch_time) - shot.origin), 0};
    // At a closing speed of 50 m/s the samples lie 0.1 m apart, so the distance found can be
    // slightly above the true nearest approach.
    for (float t = kScanStep; t <= longest; t += kScanStep) {
        const float d = glm::length(track.predict(launch_time + t) - shot.at(direction, t));
        if (d < best.distance) best = {d, t};
    }
    return best;
}

}  // namespace fps::scripted
