#pragma once
// The grenade launcher's shell. It goes off at its first contact with an object tagged
// "Untagged", "Zombie", "Head", "ZombieForeArm" or "Drone" (other tags: it bounces on): the
// explosion effect, a random explosion clip, the shell held where it hit, and a blast of radius
// 12 that pulses every 0.02 s while `CanDoExplosionForce` pulses are left (zombies, drones, the
// player's overlay at factor 0.5, barrels and loose bodies). The object is removed 3 s after the
// explosion; a shell that has found nothing to go off on after 10 s is removed unexploded.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <vector>

namespace fps {

class AudioClip;
class EndLoseMenu;

class ZombieGrenadeLauncherBullet : public Component {
public:
    static constexpr float kRadius = 12;
    static constexpr float kPassedDamage = 5;  // passed along; the damage fields decide
    static constexpr float kOverlayFactor = 0.5f;
    static constexpr float kUnexplodedLifetime = 10;

    Ref<GameObject> GrenadeExplosionParticle;
    float ExplosionPower = 0;
    float Upforce = 0;
    float GrenadeLauncherDamage = 0;
    float GrenadeLauncherDroneDamage = 0;
    int CanDoExplosionForce = 0;
    Ref<GameObject> BloodScreen;
    Ref<EndLoseMenu> EndLoseHealthManager;
    bool DoForOnce = true;
    bool PlayParticleForOnce = true;
    std::vector<AssetRef<AudioClip>> ExplosionAudioClips;
    int RandomExplosionNumber = 0;

    void awake() override;
    void on_collision_enter(const Collision& collision) override;

    // One pulse; the damage dealt always comes from the damage fields, whatever `damage` says.
    void AreaDamageEnemies(Vec3 location, float radius, float damage);
    Routine ExplosionForceDelay();

    static void reflect(TypeBuilder<ZombieGrenadeLauncherBullet>& t);

private:
    void explode();
    Routine expire_unexploded();
};

}  // namespace fps
