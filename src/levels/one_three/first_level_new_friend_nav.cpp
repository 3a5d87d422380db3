#include "levels/one_three/first_level_new_friend_nav.h"

namespace fps {

void FirstLevelNewFriendNav::reflect(TypeBuilder<FirstLevelNewFriendNav>& t) {
    t.field("BulletHitPointName", &FirstLevelNewFriendNav::BulletHitPointName);
    t.field("DeadLastEnemiesNumberNearAirplane", &FirstLevelNewFriendNav::DeadLastEnemiesNumberNearAirplane);
}
FPS_REGISTER_COMPONENT(FirstLevelNewFriendNav)

}  // namespace fps
