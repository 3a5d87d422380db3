#include "levels/two_four_five/fifth_level_gerogan_friend.h"

namespace fps {

void FifthLevelGeroganFriend::reflect(TypeBuilder<FifthLevelGeroganFriend>& t) {
    t.field("FriendHealth", &FifthLevelGeroganFriend::FriendHealth);
    t.field("DoForOnce", &FifthLevelGeroganFriend::DoForOnce);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganFriend)

}  // namespace fps
