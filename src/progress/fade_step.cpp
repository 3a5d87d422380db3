#include "progress/fade_step.h"

#include <algorithm>

namespace fps {

float clamped_lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

float fade_step(float& progress, float advance, float from, float to) {
    progress += advance;
    return clamped_lerp(from, to, progress);
}

}  // namespace fps
