#pragma once
// Leading a moving target with a gun that launches a body (level four's grenade launcher): where
// the target will be, from the motion the scripted player has watched, and which way to point
// the gun so that its projectile meets it there. A person does the same by eye; nothing here
// reads a target's path or speed from the scene.

#include "platform/core/math.h"

#include <deque>
#include <optional>
#include <string>

namespace fps {
class FPSCharacterController;
}

namespace fps::scripted {

// The body a gun launches, as physics will fly it: it leaves `origin` at `speed` along the gun's
// forward and then falls by `gravity` (zero when its body does not use gravity), one physics step
// of `step` seconds at a time.
struct Projectile {
    Vec3 origin{0, 0, 0};
    float speed = 0;
    Vec3 gravity{0, 0, 0};
    float step = 0.02f;

    // Where it is `t` seconds after it left along `direction` (unit): the physics step adds the
    // fall to the velocity before it moves, so it lies half a step's fall below the parabola.
    Vec3 at(Vec3 direction, float t) const;
};

// The projectile of the gun's Bullet template: launch speed BulletSpeed x step / mass (the gun
// pushes it with one step's force), its fall if its body uses gravity. None, saying why in
// `error`, for a gun that launches nothing.
std::optional<Projectile> projectile_of(const FPSCharacterController& gun, std::string& error);

// The motion of a target as watched frame by frame: its position and velocity now and how the
// velocity turns (a jet on a curve), from samples kSpan seconds apart.
class TargetTrack {
public:
    static constexpr double kSpan = 0.2;

    void observe(double time, Vec3 position);
    // Enough has been watched to say how the target moves.
    bool ready() const;
    // Where the target will be at `time` (ready() first).
    Vec3 predict(double time) const;

private:
    struct Sample {
        double time;
        Vec3 position;
    };
    std::deque<Sample> samples_;
    // The fit of the newest samples: position, velocity and acceleration at `now_`.
    double now_ = 0;
    Vec3 p_{0, 0, 0}, v_{0, 0, 0}, a_{0, 0, 0};
    bool fitted_ = false;
};

// A shot that leaves at `launch_time` and meets the target as the track predicts it.
struct Intercept {
    Vec3 direction{0, 0, 1};  // unit: the way to point the gun
    float flight = 0;         // seconds from launch to the meeting
    Vec3 point{0, 0, 0};      // where they meet
};
// None when the projectile cannot catch the target within `longest` seconds of flight.
std::optional<Intercept> intercept(const Projectile& shot, const TargetTrack& track, double launch_time,
                                   float longest = 10);

// How close a shot along `direction` that leaves at `launch_time` passes the predicted target
// (its nearest approach within `longest` seconds of flight), and when.
struct Miss {
    float distance = 0;
    float flight = 0;
};
Miss miss_of(const Projectile& shot, Vec3 direction, const TargetTrack& track, double launch_time,
             float longest = 10);

}  // namespace fps::scripted
