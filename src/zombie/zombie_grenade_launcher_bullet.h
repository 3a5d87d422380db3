#pragma once
// The grenade launcher's shell. It goes off at its first contact with an object tagged
// "Untagged", "Zombie", "Head", "ZombieForeArm" or "Drone" (other tags: it bounces on): the
// explosion effect, a random explosion clip, the shell held where it hit, and a blast of radius
// 12 that pulses every 0.02 s while `CanDoExplosionForce` pulses are left (zombies, drones, the
// player's overlay at factor 0.5, barrels and loose bodies). The object is removed 3 s after the
// explosion; a shell that has found nothing to go off on after 10 s is removed unexploded.

#include "platform/data/asset.h"
#include "zombie/blast_pulse.h"

#include <vector>

namespace fps {

class AudioClip;

class ZombieGrenadeLauncherBullet : public ZombieBlast {
public:
    static constexpr float kRadius = 12;
    static constexpr float kOverlayFactor = 0.5f;
    static constexpr float kUnexplodedLifetime = 10;

    float GrenadeLauncherDamage = 0;
    float GrenadeLauncherDroneDamage = 0;
    bool PlayParticleForOnce = true;
    std::vector<AssetRef<AudioClip>> ExplosionAudioClips;
    int RandomExplosionNumber = 0;

    void awake() override;
    void on_collision_enter(const Collision& collision) override;

    static void reflect(TypeBuilder<ZombieGrenadeLauncherBullet>& t);

protected:
    // Zombies take `GrenadeLauncherDamage`, drones `GrenadeLauncherDroneDamage`.
    BlastRule blast_rule() const override;

private:
    void explode();
    Routine expire_unexploded();
};

}  // namespace fps
