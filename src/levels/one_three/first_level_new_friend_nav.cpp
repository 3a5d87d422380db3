/*
 * Lists the ally's two stored values for reflection; the header's inline overrides write them.
 */
#include "levels/one_three/first_level_new_friend_nav.h"

namespace fps {

void FirstLevelNewFriendNav::reflect(TypeBuilder<FirstLevelNewFriendNav>& t) {
    FPS_FIELD(t, BulletHitPointName);
    FPS_FIELD(t, DeadLastEnemiesNumberNearAirplane);
}
FPS_REGISTER_COMPONENT(FirstLevelNewFriendNav)

}  // namespace fps
