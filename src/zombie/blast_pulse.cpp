#include "zombie/blast_pulse.h"

#include "combat/barrel_explosion.h"
#include "platform/core/missing_ref.h"
#include "platform/packages/first_person_controller.h"
#include "platform/physics/physics.h"
#include "progress/end_lose_menu.h"
#include "zombie/zombie_controller.h"
#include "zombie/zombie_damage_rule.h"
#include "zombie/zombie_drone_controller.h"

namespace fps {

namespace {
constexpr float kPlayerRayRange = 500;
constexpr float kBarrelMass = 12;
constexpr float kBarrelDamage = 2;
constexpr float kForceRadiusFactor = 5;

template <typename T>
std::vector<T*> on_object_or_parents(GameObject& obj) {
    std::vector<T*> out;
    for (GameObject* o = &obj; o; o = o->parent())
        for (T* t : o->get_components<T>()) out.push_back(t);
    return out;
}

void hurt_player(const Component& blast, Vec3 c, const BlastRule& rule, const BlastState& state,
                 GameObject& player) {
    const Vec3 to = player.position() - c;
    auto hit = Physics::raycast(c, to, kPlayerRayRange);
    if (!hit) return;
    GameObject* vitals_object = find_with_tag("EndLoseManager");
    EndLoseMenu* vitals = vitals_object ? vitals_object->get_component<EndLoseMenu>() : nullptr;
    state.EndLoseHealthManager = vitals;
    if (!vitals) {
        report_missing_once(blast, "EndLoseManager",
                            "no player-vitals object tagged \"EndLoseManager\"; the blast spares the player");
        return;
    }
    if (!hit->game_object->compare_tag("Player") || vitals->FirstAidInUse) return;
    const float d = distance(c, player.position());
    GameObject* overlay = find_with_tag("BloodScreen");
    state.BloodScreen = overlay;
    if (overlay)
        raise_blood_overlay(blast, *vitals, *overlay, blast_falloff(d, rule.radius) * rule.overlay_factor);
    state.DoForOnce = false;
}
}  // namespace

float blast_falloff(float distance, float radius) {
    if (radius <= 0) return 0;
    return clamp01(1 - distance / radius);
}

void blast_pulse(const Component& blast, Vec3 c, const BlastRule& rule, BlastState state) {
    const float r = rule.radius;
    for (Collider* collider : Physics::sphere_overlap(c, r)) {
        GameObject& obj = collider->game_object();
        for (ZombieController* zombie : on_object_or_parents<ZombieController>(obj)) {
            if (!zombie->CanGetGrenadeDamage) continue;
            const float d = distance(c, zombie->game_object().position());
            zombie->ZombieHealth -= blast_falloff(d, r) * rule.zombie_damage;
            zombie->ZombieHitReaction();
            zombie->GetGrenadeDamage();
        }
        if (rule.drone_damage) {
            for (ZombieDroneController* drone : on_object_or_parents<ZombieDroneController>(obj)) {
                if (!drone->CanGetGrenadeDamage) continue;
                const float d = distance(c, drone->game_object().position());
                drone->DroneHealth -= blast_falloff(d, r) * *rule.drone_damage;
                drone->GetGrenadeDamage();
            }
        }
        if (state.DoForOnce)
            if (auto* fpc = obj.get_component<FirstPersonController>())
                hurt_player(blast, c, rule, state, fpc->game_object());
        if (auto* barrel = obj.get_component<BarrelExplosion>()) {
            if (auto* body = obj.get_component<Rigidbody>()) body->set_mass(kBarrelMass);
            barrel->BarrelHealth -= kBarrelDamage;
        }
        if (auto* body = obj.get_component<Rigidbody>())
            body->add_explosion_force(rule.explosion_power, blast.game_object().position(),
                                      kForceRadiusFactor * r, rule.upforce, ForceMode::Impulse);
    }
}

}  // namespace fps
