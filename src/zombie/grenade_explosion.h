#pragma once
// The hand grenade the grenade hands throw. It goes off 3 s after it is created: the explosion
// effect, its own sound, the grenade's mesh cleared, and a blast of radius 20 that pulses every
// 0.02 s while `CanDoExplosionForce` pulses are left (zombies, the player's overlay at factor
// 0.8, barrels and loose bodies; never drones). The object is removed 3 s after the explosion.

#include "platform/core/core.h"

namespace fps {

class EndLoseMenu;

class GrenadeExplosion : public Component {
public:
    static constexpr float kFuse = 3;
    static constexpr float kRadius = 20;
    static constexpr float kOverlayFactor = 0.8f;

    Ref<GameObject> GrenadeExplosionParticle;
    float ExplosionPower = 0;
    float Upforce = 0;
    float GrenadeDamage = 0;
    int CanDoExplosionForce = 0;
    Ref<GameObject> BloodScreen;
    Ref<EndLoseMenu> EndLoseHealthManager;
    bool DoForOnce = true;

    void awake() override;

    // One pulse; the damage dealt is always `GrenadeDamage`, whatever `damage` says.
    void AreaDamageEnemies(Vec3 location, float radius, float damage);
    Routine ExplosionForceDelay();
    Routine ExplosionDelay();

    static void reflect(TypeBuilder<GrenadeExplosion>& t);
};

}  // namespace fps
