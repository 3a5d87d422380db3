#pragma once
// Resolution of one shot of the player's gun, done at once in the frame it is fired: a ray from
// the centre of the main camera's view (the engine's query rules apply: triggers are skipped and
// a collider the ray starts inside is ignored), then, for the collider hit:
//   - surfaces by tag: "Untagged" ground impact, "Water", "Bottle" (the prop breaks), "Drone"
//     (the drone loses the gun's damage, with the metal impact when the gun has one), "Metal", "Glass"
//     (impact, the pane's object goes off and the breaking sound on it or a parent plays);
//   - the level blocks, each when its flag is set: level one's soldier and hostage, level three's
//     soldier, level five's soldier, level five's commander and captive friend, the zombie hit.
// Each target is found by walking up from the hit collider's object to the first object that
// carries the target's component. A soldier hit either goes to the kill camera (by distance or by
// one random draw D in 0..99 per shot) or is dealt at once with blood and the hit marker.

#include "platform/physics/physics.h"

#include <functional>

namespace fps {

class FPSCharacterController;

// The shot's random draw D; empty: the game's random stream.
using ShotDraw = std::function<int()>;

// Casts the ray from the main camera and resolves what it hits. Returns whether anything was hit.
bool resolve_shot(FPSCharacterController& gun, const ShotDraw& draw = {});

// Resolves a hit already found.
void resolve_shot_hit(FPSCharacterController& gun, const RaycastHit& hit, const ShotDraw& draw = {});

// The kill-camera bullet's force for a shot of `distance` metres: the square root rounded to the
// nearest whole number (halves to even), then at least 5 and at most 15.
float kill_camera_shooting_force(float distance);

}  // namespace fps
