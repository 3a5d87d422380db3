/*
 * Applies one blast to what a sphere query finds, collider by collider: health loss for soldiers,
 * optional mass and damage for barrels, then an impulse for anything with a Rigidbody.
 */
#include "levels/two_four_five/vehicle_rocket.h"

#include "combat/barrel_explosion.h"
#include "combat/zombie_hits.h"
#include "levels/two_four_five/fifth_level_enemy_ai.h"

namespace fps {

void rocket_blast(Vec3 at, float radius, float power, float upforce, const RocketKind& kind,
                  Ref<GameObject>* hit_marker) {
    for (Collider* c : Physics::sphere_overlap(at, radius, Layers::kAll)) {
        GameObject& obj = c->game_object();
        // A soldier with several colliders on its object is hurt once per collider.
        if (auto* soldier = obj.get_component<FifthLevelEnemyAI>()) {
            soldier->EnemyHealth -= kRocketSoldierDamage;
            if (kind.marks_soldier_hits) play_hit_marker(hit_marker);
        }
        auto* body = obj.get_component<Rigidbody>();
        if (kind.dents_barrels) {
            if (auto* barrel = obj.get_component<BarrelExplosion>()) {
                // The mass is set before the impulse further down, so the barrel is pushed at mass
                // 12.
                if (body) body->set_mass(kRocketBarrelMass);
                barrel->BarrelHealth -= kRocketBarrelDamage;
            }
        }
        // With a blast radius of 4, the impulse is worked out over 4 x 5 = 20 around the same
        // centre.
        if (body)
            body->add_explosion_force(power, at, radius * kRocketImpulseRadiusFactor, upforce,
                                      ForceMode::Impulse);
    }
}

}  // namespace fps
