#pragma once
// The bullet the sniper version's enemies fire. It looks 10000 m ahead every frame: the sniper's
// capsule ("SniperPlayer") takes one health from the sniper and ends the bullet; any other
// surface schedules its removal three seconds later, and a plain one ("Untagged") besides gets an
// impact, in every frame the ray meets it. It is removed four seconds after it is made.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class SniperHealth;

class EnemyBullet : public FrameRayBody<EnemyBullet> {
public:
    static constexpr float kLifetime = 4;
    static constexpr float kRayLength = 10000;
    static constexpr float kImpactLifetime = 0.4f;
    static constexpr float kRemovalAfterSurface = 3;

    Ref<SniperHealth> SniperHealthBar;
    Ref<GameObject> EnemyImpact;

    static std::span<const RayReaction<EnemyBullet>> reactions();
    static void reflect(TypeBuilder<EnemyBullet>& t);

private:
    void hit_sniper(const RaycastHit& hit);
    void hit_surface(const RaycastHit& hit);
};

}  // namespace fps
