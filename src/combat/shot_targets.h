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

// Level one's hostage: loses one hit point per gun hit.
class HostageShotTarget : public RagdollShotTarget {
public:
    virtual int& hostage_health() = 0;
};

// Level five's soldier: its life and its once-only latches (the kill camera by chance on the
// first resolved hit, the head shot counted once, the slow-motion bullet's short-range reaction).
class FifthLevelSoldierShotTarget : public RagdollShotTarget {
public:
    virtual float& soldier_health() = 0;
    virtual bool& can_go_slow_motion() = 0;
    virtual bool& can_increase_head_shot_number() = 0;
    virtual bool& can_sm2() = 0;
};

// Level one's ally, told which body part of a soldier the gun hit last.
class AllyHitReport {
public:
    virtual ~AllyHitReport() = default;
    virtual void report_bullet_hit_point(const std::string& part_name) = 0;
};

// Level five's commander: one hit point per gun hit, falling on every hit.
class CommanderShotTarget : public RagdollShotTarget {
public:
    virtual float& commander_health() = 0;
};

// Level five's captive friend: one hit point per gun hit, no ragdoll and no hit marker.
class CaptiveShotTarget {
public:
    virtual ~CaptiveShotTarget() = default;
    virtual int& captive_health() = 0;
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
