#include "zombie/grenade_explosion.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"
#include "zombie/blast_pulse.h"

namespace fps {

namespace {
constexpr float kPulseInterval = 0.02f;
constexpr float kEffectLife = 5;
constexpr float kRemoveDelay = 3;
}  // namespace

void GrenadeExplosion::awake() {
    start_routine(ExplosionDelay());
}

Routine GrenadeExplosion::ExplosionDelay() {
    co_await wait_seconds(kFuse);
    GameObject& self = game_object();
    if (const GameObject* effect = get_or_report(*this, GrenadeExplosionParticle, "GrenadeExplosionParticle",
                                                 "the explosion shows no effect"))
        if (GameObject* copy = instantiate(effect, self.position(), quat_identity()))
            destroy(copy, kEffectLife);
    start_routine(ExplosionForceDelay());
    if (auto* sound = get_component<AudioSource>())
        sound->play();
    else
        report_missing_component(*this, "AudioSource", "the explosion is silent");
    if (auto* mesh = self.get_component_in_children<MeshFilter>(true)) mesh->clear_mesh();
    destroy(&self, kRemoveDelay);
}

Routine GrenadeExplosion::ExplosionForceDelay() {
    co_await wait_seconds(kPulseInterval);
    if (CanDoExplosionForce > 0) {
        AreaDamageEnemies(game_object().position(), kRadius, GrenadeDamage);
        start_routine(ExplosionForceDelay());
        CanDoExplosionForce -= 1;
    }
}

void GrenadeExplosion::AreaDamageEnemies(Vec3 location, float radius, float /*damage*/) {
    BlastRule rule;
    rule.radius = radius;
    rule.zombie_damage = GrenadeDamage;
    rule.overlay_factor = kOverlayFactor;
    rule.explosion_power = ExplosionPower;
    rule.upforce = Upforce;
    blast_pulse(*this, location, rule, {DoForOnce, BloodScreen, EndLoseHealthManager});
}

void GrenadeExplosion::reflect(TypeBuilder<GrenadeExplosion>& t) {
    FPS_FIELD(t, GrenadeExplosionParticle);
    FPS_FIELD(t, ExplosionPower);
    FPS_FIELD(t, Upforce);
    FPS_FIELD(t, GrenadeDamage);
    FPS_FIELD(t, CanDoExplosionForce);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, DoForOnce);
    FPS_ROUTINE(t, ExplosionForceDelay);
    FPS_ROUTINE(t, ExplosionDelay);
}
FPS_REGISTER_COMPONENT(GrenadeExplosion)

}  // namespace fps
