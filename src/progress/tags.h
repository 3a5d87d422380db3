#pragma once
// Tags of objects that the progress layer and the layers above find or test in a scene, spelt as
// the scenes write them.

#include "platform/core/tags.h"

namespace fps::tags {

inline constexpr char EndLoseManager[] = "EndLoseManager";  // the player-vitals object (EndLoseMenu)
inline constexpr char SceneManager[] = "SceneManager";  // a level's director (the zombie run's wave director)
inline constexpr char Player[] = "Player";              // the player's body collider

}  // namespace fps::tags
