#pragma once
// Tags of the sniper version of level one, spelt as its scene writes them.

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char SniperPlayer[] = "SniperPlayer";  // the sniper (SniperController, its capsule)
inline constexpr char SniperBullet[] = "SniperBullet";  // a sniper bullet in flight (BulletFirstLevel)
inline constexpr char Level1Enemy[] = "Level1Enemy";    // an enemy's colliders (FirstLevelEnemyHealth above)
inline constexpr char Level1EnemySlowMotion[] =
    "Level1EnemySlowMotion";  // the colliders of the enemy whose kill is followed in slow motion
inline constexpr char Health[] = "Health";  // the sniper's health (SniperHealth)

}  // namespace fps::tags
