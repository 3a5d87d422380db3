#pragma once
// The door minigun's bullet. Its 1000-m ray every fixed step acts at once on whatever lies ahead:
// blood and 1 damage on a ride soldier ("FifthLevelEnemy1", and the hit marker for the player's
// own bullets), impacts on scenery, barrels (1 damage) and water; any other tag lets it fly on.
// It is removed 2 s after it is made.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class HelicopterMiniGunBullet : public StepRayBody<HelicopterMiniGunBullet> {
public:
    static constexpr float kRayLength = 1000;
    static constexpr float kLifetime = 2;

    Ref<GameObject> Blood;
    Ref<GameObject> Impact;
    Ref<GameObject> MetalImpact;
    Ref<GameObject> WaterParticle;
    Ref<GameObject> FifthlvlEnemy;
    Ref<GameObject> HitRawImage;
    bool IsPlayerHelicopterBullet = false;

    static std::span<const RayReaction<HelicopterMiniGunBullet>> reactions();
    static void reflect(TypeBuilder<HelicopterMiniGunBullet>& t);

private:
    void hit_soldier(const RaycastHit& hit);
    void hit_scenery(const RaycastHit& hit);
    void hit_barrel(const RaycastHit& hit);
    void hit_water(const RaycastHit& hit);
};

}  // namespace fps
