/*
 * Registers the captive's health and loss-check latch with the reflection system by name.
 */
#include "levels/two_four_five/fifth_level_gerogan_friend.h"

namespace fps {

void FifthLevelGeroganFriend::reflect(TypeBuilder<FifthLevelGeroganFriend>& t) {
    FPS_FIELD(t, FriendHealth);
    FPS_FIELD(t, DoForOnce);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganFriend)

}  // namespace fps
