#pragma once
// Tags of the tutorial's objects, spelt as its scene writes them (its bottles carry the shot's
// "Bottle", in combat/tags.h).

#include "combat/tags.h"

namespace fps::tags {

inline constexpr char Car[] = "Car";  // the car the grenade launcher blows up

}  // namespace fps::tags
