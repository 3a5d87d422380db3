/*
 * Runs the shell from launch to blast. Waking starts the removal timer, the first contact with a
 * listed tag sets the shell off, and the explosion starts the inherited pulse routine, for which
 * blast_rule supplies the numbers. PlayParticleForOnce ties the steps together: it starts true and
 * turns false once the shell has exploded.
 */
#include "zombie/zombie_grenade_launcher_bullet.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/end_lose_menu.h"
#include "zombie/tags.h"

namespace fps {

namespace {
constexpr float kRemoveDelay = 3;
constexpr const char* kExplodingTags[] = {tags::Untagged, tags::Zombie, tags::Head, tags::ZombieForeArm,
                                          tags::Drone};
}  // namespace

void ZombieGrenadeLauncherBullet::awake() {
    start_routine(expire_unexploded());
}

// Left alone, a shell that only ever touches the player, water, metal or glass would fly or
// roll about for the rest of the run.
Routine ZombieGrenadeLauncherBullet::expire_unexploded() {
    co_await wait_seconds(kUnexplodedLifetime);
    // Tested after the wait, because the shell may have exploded meanwhile: one that hits at 9 s
    // is left to its own removal at 12 s instead of vanishing at 10 s.
    if (PlayParticleForOnce) destroy(&game_object());
}

void ZombieGrenadeLauncherBullet::on_collision_enter(const Collision& collision) {
    // The flag keeps further contacts, during the 3 s before removal, from starting a second
    // blast.
    if (!PlayParticleForOnce || !collision.game_object) return;
    for (const char* tag : kExplodingTags)
        if (collision.game_object->compare_tag(tag)) {
            explode();
            return;
        }
}

void ZombieGrenadeLauncherBullet::explode() {
    GameObject& self = game_object();
    show_explosion_effect();
    start_routine(ExplosionForceDelay());
    if (auto* sound = get_component<AudioSource>(); sound && !ExplosionAudioClips.empty()) {
        RandomExplosionNumber = Random::range(0, static_cast<int>(ExplosionAudioClips.size()));
        // An empty slot in the list plays nothing and is not reported; the report covers a missing
        // source or an empty list.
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

BlastRule ZombieGrenadeLauncherBullet::blast_rule() const {
    BlastRule rule;
    rule.radius = kRadius;
    rule.zombie_damage = GrenadeLauncherDamage;
    rule.drone_damage = GrenadeLauncherDroneDamage;
    rule.overlay_factor = kOverlayFactor;
    rule.explosion_power = ExplosionPower;
    rule.upforce = Upforce;
    return rule;
}

void ZombieGrenadeLauncherBullet::reflect(TypeBuilder<ZombieGrenadeLauncherBullet>& t) {
    reflect_blast(t, [&] {
        FPS_FIELD(t, GrenadeLauncherDamage);
        FPS_FIELD(t, GrenadeLauncherDroneDamage);
    });
    FPS_FIELD(t, PlayParticleForOnce);
    FPS_FIELD(t, ExplosionAudioClips);
    FPS_FIELD(t, RandomExplosionNumber);
}
FPS_REGISTER_COMPONENT(ZombieGrenadeLauncherBullet)

}  // namespace fps
