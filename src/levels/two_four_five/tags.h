#pragma once
// Tags that the soldiers, tanks and pieces of levels two, four and five carry and test, spelt as
// the scenes and prefabs write them.

#include "combat/tags.h"
#include "progress/tags.h"

namespace fps::tags {

// The cover-shooter soldier of the ride (the door minigun's and the gunship's target) and of
// the escort (the drone's target); a cover point remembers the escort kind entering it.
inline constexpr char FifthLevelEnemy1[] = "FifthLevelEnemy1";
inline constexpr char FifthLevelEnemy[] = "FifthLevelEnemy";

// Level two's tank battle. The player's tank hull (enemy shells and zones test it; the infantry
// aim at the "Player" box inside it), its shells, the vitals object enemy fire finds, the
// living-tank counter, the rifle soldiers' run points and hit boxes, and the two rocket soldiers
// their zones kill.
inline constexpr char PlayerTank[] = "PlayerTank";
inline constexpr char TankBullet[] = "TankBullet";
inline constexpr char PlayerTankHealth[] = "PlayerTankHealth";
inline constexpr char EnemyTanksManager[] = "EnemyTanksManager";
inline constexpr char SecondLevelEnemyRunPoints[] = "SecondLevelEnemyRunPoints";
inline constexpr char TankLevelEnemySoldiers[] = "TankLevelEnemySoldiers";
inline constexpr char RPGzan[] = "RPGzan";
inline constexpr char RPGzan2[] = "RPGzan2";

}  // namespace fps::tags

namespace fps::tags {

// A barrel the door minigun's bullets dent (its `BarrelExplosion`).
inline constexpr char Barrel[] = "Barrel";

}  // namespace fps::tags
