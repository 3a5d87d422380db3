/*
 * Registers the ally's marker component, which has no fields to bind.
 */
#include "levels/one_three/first_level_friend.h"

namespace fps {

void FirstLevelFriend::reflect(TypeBuilder<FirstLevelFriend>&) {}
FPS_REGISTER_COMPONENT(FirstLevelFriend)

}  // namespace fps
