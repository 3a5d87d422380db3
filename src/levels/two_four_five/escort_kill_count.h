#pragma once
// The escort's kill count as level five's soldiers raise it at their death.

#include "platform/core/core.h"

namespace fps {

// Adds `soldier`'s death to the `DroneCinematicManager` on `escort` (the soldier's
// DroneManagerCinematic) when that object is active. A missing escort or director is said for
// `soldier`. Returns whether the escort was active, director or not.
bool count_escort_death(const Component& soldier, GameObject* escort);

}  // namespace fps
