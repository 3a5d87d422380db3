#pragma once
// Tags of level five's hostage breach, spelt as its scene writes them.

#include "progress/tags.h"

namespace fps::tags {

inline constexpr char C4[] = "C4";  // the charge spot at the door of the hostage room

}  // namespace fps::tags
