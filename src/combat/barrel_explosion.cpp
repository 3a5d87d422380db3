/*
 * Takes a barrel from its first damage to its last blast pulse, driven by the physics step.
 * fixed_update() decides from the health, two one-time flags and a pulse counter what happens in a
 * step. Each pulse runs as its own routine, which waits briefly and then hands the barrel's
 * position to AreaDamageEnemies().
 */
#include "combat/barrel_explosion.h"

#include "combat/blast_target.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"

namespace fps {

void BarrelExplosion::fixed_update() {
    // Anything but exactly 2 counts as damage: 1.5 only lights the fire, while a drop straight to
    // 0 lights it and can explode in the same step.
    if (BarrelHealth == 2) return;
    if (DoforOneTime1) {
        DoforOneTime1 = false;
        if (GameObject* fire = get_or_report(*this, Fire, "Fire", "the barrel does not burn"))
            fire->set_active(true);
    }
    // The explosion itself also needs a pulse left. With 3 pulses, the first step explodes and
    // starts one, and the next two steps start one each.
    if (BarrelHealth <= 0 && CanDoExplosionForce >= 1) {
        if (DoforOneTime2) {
            DoforOneTime2 = false;
            explode();
        }
        start_routine(blast_pulse());
        CanDoExplosionForce -= 1;
    }
}

void BarrelExplosion::explode() {
    GameObject& barrel = game_object();
    if (const GameObject* effect =
            get_or_report(*this, Explosion1, "Explosion1", "the explosion has no effect")) {
        if (GameObject* copy = instantiate(effect, barrel.position(), barrel.rotation())) destroy(copy, 3);
    }
    if (AudioSource* sound = get_component<AudioSource>())
        sound->play();
    else
        report_missing_component(*this, "AudioSource", "the explosion is silent");
    // The delay keeps the barrel alive for its sound and for pulses that start in later steps.
    destroy(&barrel, 15);
}

Routine BarrelExplosion::blast_pulse() {
    co_await wait_seconds(0.01f);
    AreaDamageEnemies(game_object().position(), kPulseRadius, kPulseDamage);
}

void BarrelExplosion::AreaDamageEnemies(Vec3 location, float radius, float /*damage*/) {
    const GameObject* point = get_or_report(*this, ExplosionPoint, "ExplosionPoint",
                                            "the blast pushes away from the barrel itself");
    const Vec3 centre = point ? point->position() : game_object().position();
    for (Collider* c : Physics::sphere_overlap(location, radius, Layers::kAll)) {
        GameObject& obj = c->game_object();
        if (auto* enemy = obj.get_component<BlastTarget>()) enemy->take_blast_damage(kEnemyDamage);
        // Bodies are found within `radius` of `location`, but pushed from `centre` with five times
        // that radius: 50 for a pulse of 10.
        if (auto* body = obj.get_component<Rigidbody>())
            body->add_explosion_force(ExplosionPower, centre, radius * kForceRadiusFactor, Upforce,
                                      ForceMode::Impulse);
    }
}

void BarrelExplosion::reflect(TypeBuilder<BarrelExplosion>& t) {
    FPS_FIELD(t, BarrelHealth);
    FPS_FIELD(t, Explosion1);
    FPS_FIELD(t, Fire);
    FPS_FIELD(t, ExplosionPoint);
    FPS_FIELD(t, ExplosionPower);
    FPS_FIELD(t, Upforce);
    FPS_FIELD(t, CanDoExplosionForce);
    FPS_FIELD(t, DoforOneTime1);
    FPS_FIELD(t, DoforOneTime2);
}
FPS_REGISTER_COMPONENT(BarrelExplosion)

}  // namespace fps
