#pragma once
// Implemented by the zombie-mode enemies that the player's ray weapons hurt: the zombie and the
// enemy drone. The hit rule (combat/zombie_hits.h) decides how much, in what order and with which
// reactions; the enemy keeps its own health, reactions and death. Found with
// get_component_in_parent on the hit collider's object.

#include "platform/core/math.h"

namespace fps {

class GameObject;
class Rigidbody;

class ZombieHitTarget {
public:
    virtual ~ZombieHitTarget() = default;

    // The zombie's health as it stands; the rule reads it to tell a lethal hit before it lands.
    virtual float zombie_health() const = 0;
    // Lowers the zombie's health by `damage` (the rule's amount for the body part hit; a head shot
    // is two calls). Nothing else happens here: the zombie's own update sees the health and
    // handles death, removal, counters and money.
    virtual void take_hit(float damage) = 0;
    // Kind flags as they stand at the moment of the hit.
    virtual bool is_simple_zombie() const = 0;
    virtual bool is_police_zombie() const = 0;
    virtual bool is_butcher_zombie() const = 0;
    // The loose head shown after a head dismemberment; null when the zombie has none.
    virtual GameObject* dismembered_head() const = 0;
    // Switches the zombie's animator off (a lethal hit).
    virtual void stop_animator() = 0;
    // The lethal-hit ragdoll contract: ragdoll on, `shot_body` (may be null) pushed along the
    // normalised direction.
    virtual void on_enemy_shot(Vec3 shoot_direction, Rigidbody* shot_body) = 0;
    virtual void hit_reaction() = 0;
    virtual void fore_arm_hit_reaction() = 0;
    virtual void head_dismemberment() = 0;
    virtual void fore_arm_dismemberment() = 0;
};

class DroneHitTarget {
public:
    virtual ~DroneHitTarget() = default;
    // Lowers the drone's health by `damage`, the weapon's damage per hit; the drone's own update
    // handles its destruction.
    virtual void take_hit(float damage) = 0;
};

}  // namespace fps
