#pragma once
// The bullet of the player's tank machine gun. Every frame it looks 1000 m ahead: a rifle
// soldier's hit box ("TankLevelEnemySoldiers") gets blood and costs the soldier one of its hits;
// plain ground ("Untagged") gets an impact; either ends the bullet. Nothing else stops it; the gun
// removes it 0.3 s after the shot.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class TankMachineGunBullet : public FrameRayBody<TankMachineGunBullet> {
public:
    static constexpr float kLifetime = 0;
    static constexpr float kRayLength = 1000;
    static constexpr float kBloodLifetime = 2;
    static constexpr float kImpactLifetime = 1.5f;

    Ref<GameObject> Blood;
    Ref<GameObject> Impact;
    Ref<GameObject> TankLvlEnemySoldier;  // kept for the scenes that set it; not used

    static std::span<const RayReaction<TankMachineGunBullet>> reactions();
    static void reflect(TypeBuilder<TankMachineGunBullet>& t);

private:
    void hit_soldier(const RaycastHit& hit);
    void hit_ground(const RaycastHit& hit);
};

}  // namespace fps
