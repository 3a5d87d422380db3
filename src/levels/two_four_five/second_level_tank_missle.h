#pragma once
// The enemy tanks' shell. Every frame while the game runs it looks 60 m ahead: the player's tank
// hull ("PlayerTank") gets a hit flash and loses 8 to 11 health on the vitals object, whose bar
// then follows; plain ground ("Untagged") gets an upright burst; either ends the shell. Any other
// tag lets it fly on. Its life is its flight: it has no timer of its own.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class PlayerTankHealth;

class SecondLevelTankMissle : public RunningFrameRayBody<SecondLevelTankMissle> {
public:
    static constexpr float kLifetime = 0;
    static constexpr float kRayLength = 60;
    static constexpr float kHitFlashLifetime = 3;
    static constexpr float kGroundHitLifetime = 5;

    Ref<GameObject> EnemyMissleHitMuzzle;
    Ref<GameObject> MuzzleGroundHit;
    Ref<PlayerTankHealth> Player_tank;

    static std::span<const RayReaction<SecondLevelTankMissle>> reactions();
    static void reflect(TypeBuilder<SecondLevelTankMissle>& t);

private:
    void hit_tank(const RaycastHit& hit);
    void hit_ground(const RaycastHit& hit);
};

}  // namespace fps
