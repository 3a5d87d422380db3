#pragma once
// What the player's gun needs of the shot targets that live above combat: the level classes
// implement these, and the gun finds them by walking up from the hit collider.

#include "platform/core/math.h"

#include <string>

namespace fps {

class GameObject;
class Rigidbody;

// A body that falls as a ragdoll when shot: the animator goes off, every body becomes
// non-kinematic with interpolation, and `shotRB` (if any) is pushed with normalize(d) x 100.
// Health and death stay with the target.
class RagdollShotTarget {
public:
    virtual ~RagdollShotTarget() = default;
    virtual void on_enemy_shot(Vec3 shoot_direction, Rigidbody* shot_rb) = 0;
};

// Level one's hostage. The gun decides what a hit costs (one hit point) and calls the fall
// first; the hostage lowers its own health.
class HostageShotTarget : public RagdollShotTarget {
public:
    virtual void take_hit(int damage) = 0;
};

// Level five's soldier: its life and its once-only latches (the kill camera by chance on the
// first resolved hit, the head shot counted once, the slow-motion bullet's short-range reaction).
// The weapons decide how much a hit costs and when a latch is spent; the soldier keeps the
// values, and its own physics step handles its death.
class FifthLevelSoldierShotTarget : public RagdollShotTarget {
public:
    // The soldier's health as it stands (the weapons test a living or a lethal hit on it).
    virtual float soldier_health() const = 0;
    // Lowers the health by `damage`.
    virtual void take_hit(float damage) = 0;
    // Whether the kill camera may still start by chance on this soldier; spent by the first hit
    // the gun resolves, whether or not the kill camera starts.
    virtual bool can_go_slow_motion() const = 0;
    virtual void spend_slow_motion_chance() = 0;
    // Whether a head shot on this soldier still counts; spent once the gun counted one.
    virtual bool can_increase_head_shot_number() const = 0;
    virtual void spend_head_shot_count() = 0;
    // Whether the slow-motion bullet's short-range reaction is still to come; spent by that
    // reaction, before its damage.
    virtual bool can_sm2() const = 0;
    virtual void spend_sm2() = 0;
};

// Level one's ally, told which body part of a soldier the gun hit last.
class AllyHitReport {
public:
    virtual ~AllyHitReport() = default;
    virtual void report_bullet_hit_point(const std::string& part_name) = 0;
};

// Level five's commander: one hit point per gun hit, falling on every hit. The weapons decide
// the cost (the gun and the slow-motion bullet, one each); the commander lowers its own health
// and its own poll handles its death.
class CommanderShotTarget : public RagdollShotTarget {
public:
    virtual void take_hit(float damage) = 0;
};

// Level five's captive friend: one hit point per gun hit, no ragdoll and no hit marker. The gun
// decides the cost; the friend lowers its own health.
class CaptiveShotTarget {
public:
    virtual ~CaptiveShotTarget() = default;
    virtual void take_hit(int damage) = 0;
};

// The kill camera, on the gun's `bulletTimeController`: it launches the bullet copy at the hit
// with `shooting_force` and runs the slow-motion sequence towards the hit point. The bullet
// deals the damage when it arrives. False when the copy is no kill-camera bullet: the gun then
// deals the hit at once (and removes the copy).
class KillCameraStarter {
public:
    virtual ~KillCameraStarter() = default;
    virtual bool start_kill_camera(GameObject& bullet, float shooting_force, GameObject& hit_object,
                                   Vec3 hit_point) = 0;
};

// Level three's cinematic manager, told by the slow-motion bullets that their long ray met the
// captor's "CinematicCube".
class CinematicDeathTrigger {
public:
    virtual ~CinematicDeathTrigger() = default;
    virtual void trigger_die_cinematic_enemy() = 0;
};

}  // namespace fps
