#pragma once
// Tags of level four's objects, spelt as its scene and prefabs write them.

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char SU27[] = "SU27";                                  // a jet's trigger collider
inline constexpr char GrenadeLuncherBullet[] = "GrenadeLuncherBullet";  // the launcher grenade's collider

}  // namespace fps::tags
