#pragma once
// Tags of the zombie mode's objects, spelt as its scene and prefabs write them (the zombies' head
// and fore-arm tags are the shot's, in combat/tags.h).

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char MoneyText[] = "MoneyText";                // the run money's pop-up (an Animator)
inline constexpr char MachineGunPlayer[] = "MachineGunPlayer";  // the player seated at the gun post
inline constexpr char Zombie[] = "Zombie";                      // a zombie's body collider

}  // namespace fps::tags
