#pragma once
// The rifle soldiers' bullet. Every frame while the game runs it looks 1000 m ahead: the tank's
// "Player" box loses a random health between MinBulletDamage and MaxBulletDamage on the vitals
// object, whose bar then follows, and the bullet ends. Other hits change nothing; the soldier
// that fired it removes it after its flight time.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class PlayerTankHealth;

class TankLevelEnemyBullet : public RunningFrameRayBody<TankLevelEnemyBullet> {
public:
    static constexpr float kLifetime = 0;
    static constexpr float kRayLength = 1000;

    Ref<PlayerTankHealth> Player_tank;
    float MinBulletDamage = 1;
    float MaxBulletDamage = 2;

    static std::span<const RayReaction<TankLevelEnemyBullet>> reactions();
    static void reflect(TypeBuilder<TankLevelEnemyBullet>& t);

private:
    void hit_tank(const RaycastHit& hit);
};

}  // namespace fps
