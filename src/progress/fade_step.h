#pragma once
// The music fades of the story levels. A fade keeps its own progress (a "lerptime" field of its
// director) and, on each fixed step on which it runs, advances it and sets the volume from it.
// Everything is in single precision and the progress is clamped to 0..1 before use, so a
// finished fade lands exactly on its end value and then holds it, whatever the progress has
// grown to.

namespace fps {

// One step of a fade: `progress` grows by `advance` (the caller's own step, such as
// dt / 12 or dt * 0.25), and the volume for the new progress is returned (the engine's `lerp`,
// whose factor is clamped to [0, 1]).
float fade_step(float& progress, float advance, float from, float to);

}  // namespace fps
