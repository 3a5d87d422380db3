#pragma once
// The hand grenade the grenade hands throw. It goes off 3 s after it is created: the explosion
// effect, its own sound, the grenade's mesh cleared, and a blast of radius 20 that pulses every
// 0.02 s while `CanDoExplosionForce` pulses are left (zombies, the player's overlay at factor
// 0.8, barrels and loose bodies; never drones). The object is removed 3 s after the explosion.

#include "zombie/blast_pulse.h"

namespace fps {

class GrenadeExplosion : public ZombieBlast {
public:
    static constexpr float kFuse = 3;
    static constexpr float kRadius = 20;
    static constexpr float kOverlayFactor = 0.8f;

    float GrenadeDamage = 0;

    void awake() override;

    Routine ExplosionDelay();

    static void reflect(TypeBuilder<GrenadeExplosion>& t);

protected:
    // Zombies take `GrenadeDamage`; drones are never hurt.
    BlastRule blast_rule() const override;
};

}  // namespace fps
