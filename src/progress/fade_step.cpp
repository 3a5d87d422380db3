/*
 * Advances the caller's progress first, so the returned volume includes this step.
 */
#include "progress/fade_step.h"

#include "platform/core/math.h"

namespace fps {

float fade_step(float& progress, float advance, float from, float to) {
    progress += advance;
    return lerp(from, to, progress);
}

}  // namespace fps
