/*
 * Turns one blast pulse into damage, overlay and impulses. Each overlapped collider is first
 * walked up through its parents for zombies and drones, then its own object is checked for a
 * player, a barrel and a rigid body. ZombieBlast drives the pulses from a timed routine that
 * restarts itself. BlastState carries references into the blast component, so what one pulse
 * records about the player is seen by the pulses after it.
 */
#include "zombie/blast_pulse.h"

#include "combat/barrel_explosion.h"
#include "combat/tags.h"
#include "platform/core/find_tagged.h"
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

// A pulse looks at every collider of every body part in range, several lookups each: the
// components the blast acts on are matched by their exact registered type, which is a pointer
// comparison rather than a cast through the class hierarchy.
template <typename T>
T* exact_component(const GameObject& obj) {
    // Exact matching means a class derived from T is not found, and a component already being
    // destroyed counts as absent.
    const TypeInfo* type = &type_info_for<T>();
    for (const auto& c : obj.components())
        if (&c->type_info() == type && !c->is_destroying()) return static_cast<T*>(c.get());
    return nullptr;
}

// Body parts are separate colliders below the zombie or drone root, so the search climbs from the
// collider's object and calls f on every match along the way.
template <typename T, typename F>
void for_each_on_object_or_parents(GameObject& obj, F&& f) {
    const TypeInfo* type = &type_info_for<T>();
    for (GameObject* o = &obj; o; o = o->parent())
        for (const auto& c : o->components())
            if (&c->type_info() == type && !c->is_destroying()) f(*static_cast<T*>(c.get()));
}

// The player is hurt only if the ray's first hit carries the Player tag, so a wall in between
// shelters them. Every early return leaves DoForOnce true, which lets a later pulse of the same
// blast try again.
void hurt_player(const Component& blast, Vec3 c, const BlastRule& rule, const BlastState& state,
                 GameObject& player) {
    const Vec3 to = player.position() - c;
    auto hit = Physics::raycast(c, to, kPlayerRayRange);
    if (!hit) return;
    EndLoseMenu* vitals =
        find_tagged<EndLoseMenu>(tags::EndLoseManager, blast, "the blast spares the player");
    state.EndLoseHealthManager = vitals;
    if (!vitals) return;
    if (!hit->game_object->compare_tag(tags::Player) || vitals->FirstAidInUse) return;
    const float d = distance(c, player.position());
    GameObject* overlay = find_with_tag(tags::BloodScreen);
    state.BloodScreen = overlay;
    // With radius 20, distance 5 and overlay factor 0.8 the overlay rises by 0.75 x 0.8 = 0.6.
    if (overlay)
        raise_blood_overlay(blast, *vitals, *overlay, blast_falloff(d, rule.radius) * rule.overlay_factor);
    state.DoForOnce = false;
}
}  // namespace

float blast_falloff(float distance, float radius) {
    // Guards the division below: a zero or negative radius gives no effect at all.
    if (radius <= 0) return 0;
    return clamp01(1 - distance / radius);
}

void blast_pulse(const Component& blast, Vec3 c, const BlastRule& rule, BlastState state) {
    const float r = rule.radius;
    for (Collider* collider : Physics::sphere_overlap(c, r)) {
        GameObject& obj = collider->game_object();
        for_each_on_object_or_parents<ZombieController>(obj, [&](ZombieController& zombie) {
            // A zombie with several colliders in range is met several times in one pulse;
            // GetGrenadeDamage closes this gate at the first, so the others take nothing more.
            if (!zombie.CanGetGrenadeDamage) return;
            const float d = distance(c, zombie.game_object().position());
            zombie.ZombieHealth -= blast_falloff(d, r) * rule.zombie_damage;
            zombie.ZombieHitReaction();
            zombie.GetGrenadeDamage();
        });
        if (rule.drone_damage) {
            for_each_on_object_or_parents<ZombieDroneController>(obj, [&](ZombieDroneController& drone) {
                if (!drone.CanGetGrenadeDamage) return;
                const float d = distance(c, drone.game_object().position());
                drone.DroneHealth -= blast_falloff(d, r) * *rule.drone_damage;
                drone.GetGrenadeDamage();
            });
        }
        if (state.DoForOnce)
            if (auto* fpc = exact_component<FirstPersonController>(obj))
                hurt_player(blast, c, rule, state, fpc->game_object());
        Rigidbody* body = exact_component<Rigidbody>(obj);
        if (auto* barrel = exact_component<BarrelExplosion>(obj)) {
            // The mass is set before the impulse further down, because the speed an impulse gives
            // depends on the mass.
            if (body) body->set_mass(kBarrelMass);
            barrel->BarrelHealth -= kBarrelDamage;
        }
        // The force spreads from the blast object's own position, not from c, and with radius 20
        // it reaches 100.
        if (body)
            body->add_explosion_force(rule.explosion_power, blast.game_object().position(),
                                      kForceRadiusFactor * r, rule.upforce, ForceMode::Impulse);
    }
}

void ZombieBlast::AreaDamageEnemies(Vec3 location, float radius, float /*damage*/) {
    BlastRule rule = blast_rule();
    rule.radius = radius;
    blast_pulse(*this, location, rule, {DoForOnce, BloodScreen, EndLoseHealthManager});
}

Routine ZombieBlast::ExplosionForceDelay() {
    co_await wait_seconds(kPulseInterval);
    if (CanDoExplosionForce > 0) {
        blast_pulse(*this, game_object().position(), blast_rule(),
                    {DoForOnce, BloodScreen, EndLoseHealthManager});
        // The new routine waits before it reads the counter, so the decrement below is seen in
        // time. Starting from 2, pulses come at 0.02 s and 0.04 s, and a third routine finds 0 and
        // ends the chain.
        start_routine(ExplosionForceDelay());
        CanDoExplosionForce -= 1;
    }
}

void ZombieBlast::show_explosion_effect() {
    if (const GameObject* effect = get_or_report(*this, GrenadeExplosionParticle, "GrenadeExplosionParticle",
                                                 "the explosion shows no effect"))
        if (GameObject* copy = instantiate(effect, game_object().position(), quat_identity()))
            destroy(copy, kEffectLife);
}

}  // namespace fps
