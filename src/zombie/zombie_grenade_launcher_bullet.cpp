#include "zombie/zombie_grenade_launcher_bullet.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/end_lose_menu.h"
#include "zombie/blast_pulse.h"

namespace fps {

namespace {
constexpr float kPulseInterval = 0.02f;
constexpr float kEffectLife = 5;
constexpr float kRemoveDelay = 3;
constexpr const char* kExplodingTags[] = {"Untagged", "Zombie", "Head", "ZombieForeArm", "Drone"};
}  // namespace

void ZombieGrenadeLauncherBullet::awake() {
    start_routine(expire_unexploded());
}

// Left alone, a shell that only ever touches the player, water, metal or glass would fly or
// roll about for the rest of the run.
Routine ZombieGrenadeLauncherBullet::expire_unexploded() {
    co_await wait_seconds(kUnexplodedLifetime);
    if (PlayParticleForOnce) destroy(&game_object());
}

void ZombieGrenadeLauncherBullet::on_collision_enter(const Collision& collision) {
    if (!PlayParticleForOnce || !collision.game_object) return;
    for (const char* tag : kExplodingTags)
        if (collision.game_object->compare_tag(tag)) {
            explode();
            return;
        }
}

void ZombieGrenadeLauncherBullet::explode() {
    GameObject& self = game_object();
    if (const GameObject* effect = get_or_report(*this, GrenadeExplosionParticle, "GrenadeExplosionParticle",
                                                 "the explosion shows no effect"))
        if (GameObject* copy = instantiate(effect, self.position(), quat_identity()))
            destroy(copy, kEffectLife);
    start_routine(ExplosionForceDelay());
    if (auto* sound = get_component<AudioSource>(); sound && !ExplosionAudioClips.empty()) {
        RandomExplosionNumber = Random::range(0, static_cast<int>(ExplosionAudioClips.size()));
        if (const auto& clip = ExplosionAudioClips[static_cast<size_t>(RandomExplosionNumber)])
            sound->play_one_shot(clip);
    } else {
        report_missing_once(*this, "ExplosionAudioClips",
                            "no audio source or no explosion clip; the blast is silent");
    }
    if (auto* body = get_component<Rigidbody>()) body->set_is_kinematic(true);
    destroy(&self, kRemoveDelay);
    PlayParticleForOnce = false;
}

Routine ZombieGrenadeLauncherBullet::ExplosionForceDelay() {
    co_await wait_seconds(kPulseInterval);
    if (CanDoExplosionForce > 0) {
        AreaDamageEnemies(game_object().position(), kRadius, kPassedDamage);
        start_routine(ExplosionForceDelay());
        CanDoExplosionForce -= 1;
    }
}

void ZombieGrenadeLauncherBullet::AreaDamageEnemies(Vec3 location, float radius, float /*damage*/) {
    BlastRule rule;
    rule.radius = radius;
    rule.zombie_damage = GrenadeLauncherDamage;
    rule.drone_damage = GrenadeLauncherDroneDamage;
    rule.overlay_factor = kOverlayFactor;
    rule.explosion_power = ExplosionPower;
    rule.upforce = Upforce;
    blast_pulse(*this, location, rule, {DoForOnce, BloodScreen, EndLoseHealthManager});
}

void ZombieGrenadeLauncherBullet::reflect(TypeBuilder<ZombieGrenadeLauncherBullet>& t) {
    FPS_FIELD(t, GrenadeExplosionParticle);
    FPS_FIELD(t, ExplosionPower);
    FPS_FIELD(t, Upforce);
    FPS_FIELD(t, GrenadeLauncherDamage);
    FPS_FIELD(t, GrenadeLauncherDroneDamage);
    FPS_FIELD(t, CanDoExplosionForce);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, PlayParticleForOnce);
    FPS_FIELD(t, ExplosionAudioClips);
    FPS_FIELD(t, RandomExplosionNumber);
    FPS_ROUTINE(t, ExplosionForceDelay);
}
FPS_REGISTER_COMPONENT(ZombieGrenadeLauncherBullet)

}  // namespace fps
