#pragma once
// Tags of objects that level one's components find or test, spelt as the scenes write them.

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char FirstLevelFriend[] = "First Level Friend";  // the ally's body (FirstLevelNewFriendNav)

}  // namespace fps::tags
