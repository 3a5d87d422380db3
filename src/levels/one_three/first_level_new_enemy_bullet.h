#pragma once
// The bullet level one's and level three's soldiers fire at the player. Its hit is decided by one
// ray along its line of flight in every physics step: the first collider the ray meets, if
// tagged "Player", raises the blood overlay of the player-vitals object by a random amount and
// ends the bullet; one tagged "Untagged" ends it; any other tag lets it fly on. It is removed
// three seconds after it is made.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class EndLoseMenu;

class FirstLevelNewEnemyBullet : public StepRayBody<FirstLevelNewEnemyBullet> {
public:
    static constexpr float kLifetime = 3;
    static constexpr float kRayLength = 1000;

    Ref<EndLoseMenu> EndLoseHealthManager;  // looked up at hit time
    Ref<GameObject> BloodScreen;            // looked up at hit time
    float MinBloodScreenHitAmount = 0;
    float MaxBloodScreenHitAmount = 0;

    static std::span<const RayReaction<FirstLevelNewEnemyBullet>> reactions();
    static void reflect(TypeBuilder<FirstLevelNewEnemyBullet>& t);

private:
    void hit_player(const RaycastHit& hit);
    void hit_scenery(const RaycastHit& hit);
};

}  // namespace fps
