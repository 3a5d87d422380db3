#pragma once
// The bullet level one's soldiers fire at the ally. Its hit is decided by one ray along its line
// of flight in every physics step: the first collider the ray meets, if tagged "First Level
// Friend", lowers the ally's Friend_Health by 10 to 19, keeps the ally's health bar refreshing
// and ends the bullet; any other tag, or no hit, lets it fly on. A bullet that never meets the
// ally is removed 30 s after it is made, far beyond any flight, so that missed shots do not pile
// up for the rest of the level.

#include "combat/ray_body.h"
#include "platform/core/core.h"

#include <span>

namespace fps {

class FirstLevelNewFriendNav;

class FirstLevelNewEnemyBulletForFriend : public StepRayBody<FirstLevelNewEnemyBulletForFriend> {
public:
    static constexpr float kLifetime = 30;
    static constexpr float kRayLength = 1000;
    static constexpr int kMinDamage = 10;
    static constexpr int kMaxDamage = 20;  // excluded

    Ref<FirstLevelNewFriendNav> FriendSoldier;  // found at hit time

    static std::span<const RayReaction<FirstLevelNewEnemyBulletForFriend>> reactions();
    static void reflect(TypeBuilder<FirstLevelNewEnemyBulletForFriend>& t);

private:
    void hit_friend(const RaycastHit& hit);
};

}  // namespace fps
