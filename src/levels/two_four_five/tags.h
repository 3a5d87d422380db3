#pragma once
// Tags that level five's soldiers carry and its pieces test, spelt as the scenes and prefabs
// write them.

#include "combat/tags.h"

namespace fps::tags {

// The cover-shooter soldier of the ride (the door minigun's and the gunship's target) and of
// the escort (the drone's target); a cover point remembers the escort kind entering it.
inline constexpr char FifthLevelEnemy1[] = "FifthLevelEnemy1";
inline constexpr char FifthLevelEnemy[] = "FifthLevelEnemy";

}  // namespace fps::tags

namespace fps::tags {

// A barrel the door minigun's bullets dent (its `BarrelExplosion`).
inline constexpr char Barrel[] = "Barrel";

}  // namespace fps::tags
