#pragma once
// The game's one random stream, shared by the whole process and seeded once per session (from
// settings or --seed) and by every test that draws from it.
//
// The generator is fixed and written out here rather than taken from <random>: xoshiro256**
// with its state filled by SplitMix64 from the 64-bit seed. Every mapping from raw bits to
// numbers is ours too, so one seed gives one sequence on every machine and library version.
// Until seed() is called the stream behaves as if seeded with 0.
//
// Not thread-safe: game code draws from the frame loop only.

#include "platform/core/math.h"

#include <cstdint>

namespace fps {

class Random {
public:
    Random() = delete;

    static void seed(uint64_t seed);

    // Whole number in [a, b): the upper bound is never drawn. Returns a when b <= a.
    static int range(int a, int b);
    // Real number between a and b, both included; a > b works and still lands between them.
    static float range(float a, float b);
    // Real number in [0, 1], both ends included.
    static float value();
    // Uniform point in the unit ball (length <= 1).
    static Vec3 inside_unit_sphere();
    // Uniform point in the unit disc (length <= 1).
    static Vec2 inside_unit_circle();
    // Uniform unit-length direction.
    static Vec3 on_unit_sphere();
    // True with probability p: never for p <= 0, always for p >= 1.
    static bool chance(float p);

    // Next raw 64-bit output of the generator.
    static uint64_t next_u64();
};

}  // namespace fps
