/*
 * Waits out the fuse from creation, then leaves the effect and the pulses to ZombieBlast, which
 * calls blast_rule back for each pulse.
 */
#include "zombie/grenade_explosion.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"

namespace fps {

namespace {
constexpr float kRemoveDelay = 3;
}  // namespace

void GrenadeExplosion::awake() {
    start_routine(ExplosionDelay());
}

Routine GrenadeExplosion::ExplosionDelay() {
    co_await wait_seconds(kFuse);
    GameObject& self = game_object();
    show_explosion_effect();
    start_routine(ExplosionForceDelay());
    if (auto* sound = get_component<AudioSource>())
        sound->play();
    else
        report_missing_component(*this, "AudioSource", "the explosion is silent");
    // Only the mesh goes now: the object must live on, as it carries the sound and the pulse
    // routine.
    if (auto* mesh = self.get_component_in_children<MeshFilter>(true)) mesh->clear_mesh();
    destroy(&self, kRemoveDelay);
}

BlastRule GrenadeExplosion::blast_rule() const {
    // drone_damage stays unset, which makes blast_pulse skip its drone step; the radius is a fixed
    // constant, while damage and forces come from the configured fields.
    BlastRule rule;
    rule.radius = kRadius;
    rule.zombie_damage = GrenadeDamage;
    rule.overlay_factor = kOverlayFactor;
    rule.explosion_power = ExplosionPower;
    rule.upforce = Upforce;
    return rule;
}

void GrenadeExplosion::reflect(TypeBuilder<GrenadeExplosion>& t) {
    reflect_blast(t, [&] { FPS_FIELD(t, GrenadeDamage); });
    FPS_ROUTINE(t, ExplosionDelay);
}
FPS_REGISTER_COMPONENT(GrenadeExplosion)

}  // namespace fps
