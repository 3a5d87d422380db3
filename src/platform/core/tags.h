#pragma once
// The tags the engine itself gives meaning to. Game tags live in a tags.h of the game layer that
// owns them (progress/tags.h, combat/tags.h, ...), spelt exactly as the scenes write them.

namespace fps::tags {

inline constexpr char Untagged[] = "Untagged";      // every object's tag until a scene sets one
inline constexpr char MainCamera[] = "MainCamera";  // Camera::main() looks it up
inline constexpr char EnemyTank[] = "EnemyTank";    // the tank shell's destroy hook acts on it

}  // namespace fps::tags
