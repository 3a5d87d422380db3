#pragma once
// Tags of objects that level one's components find or test, spelt as the scenes write them.

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char FirstLevelFriend[] = "First Level Friend";  // the ally's body (FirstLevelNewFriendNav)
// One word: the tag the water mark waits for, which the ally does not carry.
inline constexpr char FirstLevelFriendOneWord[] = "FirstLevelFriend";

}  // namespace fps::tags
