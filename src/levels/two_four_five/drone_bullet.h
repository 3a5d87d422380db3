#pragma once
// The drone gun's bullet. Its 1000-m ray every fixed step acts at once on whatever lies ahead:
// blood, the hit marker and 1 damage on a hunting soldier ("ThirdLevelEnemy",
// "ThirdLevelEnemySM": `FifthLevelEnemy`) or a cover shooter ("FifthLevelEnemy":
// `FifthLevelEnemyAI`), an impact on scenery; any other tag lets it fly on. A bullet that never
// meets one of the four is removed after `kLifetime`, far beyond any flight of the levels.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class DroneBullet : public StepRayBody<DroneBullet> {
public:
    static constexpr float kRayLength = 1000;
    static constexpr float kLifetime = 120;

    Ref<GameObject> Blood;
    Ref<GameObject> Impact;
    Ref<GameObject> HitRawImage;

    static std::span<const RayReaction<DroneBullet>> reactions();
    static void reflect(TypeBuilder<DroneBullet>& t);

private:
    void hit_hunter(const RaycastHit& hit);
    void hit_cover_shooter(const RaycastHit& hit);
    void hit_scenery(const RaycastHit& hit);
};

}  // namespace fps
