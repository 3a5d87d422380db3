#include "combat/barrel_explosion.h"

#include "combat/blast_target.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

#include <algorithm>

namespace fps {

void BarrelExplosion::fixed_update() {
    if (BarrelHealth == 2) return;
    if (DoforOneTime1) {
        DoforOneTime1 = false;
        if (GameObject* fire = Fire.get())
            fire->set_active(true);
        else
            warn_missing("Fire");
    }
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
    if (const GameObject* effect = Explosion1.get()) {
        if (GameObject* copy = instantiate(effect, barrel.position(), barrel.rotation())) destroy(copy, 3);
    } else {
        warn_missing("Explosion1");
    }
    if (AudioSource* sound = get_component<AudioSource>())
        sound->play();
    else
        warn_missing("an AudioSource");
    destroy(&barrel, 15);
}

Routine BarrelExplosion::blast_pulse() {
    co_await wait_seconds(0.01f);
    AreaDamageEnemies(game_object().position(), kPulseRadius, kPulseDamage);
}

void BarrelExplosion::AreaDamageEnemies(Vec3 location, float radius, float /*damage*/) {
    const GameObject* point = ExplosionPoint.get();
    if (!point) warn_missing("ExplosionPoint");
    const Vec3 centre = point ? point->position() : game_object().position();
    for (Collider* c : Physics::sphere_overlap(location, radius, Layers::kAll)) {
        GameObject& obj = c->game_object();
        if (auto* enemy = obj.get_component<BlastTarget>()) enemy->take_blast_damage(kEnemyDamage);
        if (auto* body = obj.get_component<Rigidbody>())
            body->add_explosion_force(ExplosionPower, centre, radius * kForceRadiusFactor, Upforce,
                                      ForceMode::Impulse);
    }
}

void BarrelExplosion::warn_missing(const char* what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.emplace_back(what);
    log_warning("{}: the barrel needs {} to burn and explode; going on without it", describe(), what);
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
