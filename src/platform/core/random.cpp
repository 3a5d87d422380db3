#include "platform/core/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fps {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct Xoshiro256 {
    std::array<uint64_t, 4> s;

    explicit Xoshiro256(uint64_t seed) { reseed(seed); }

    void reseed(uint64_t seed) {
        // SplitMix64 never yields four zero words in a row, so the state is never all zero.
        for (uint64_t& word : s) word = splitmix64(seed);
    }

    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Xoshiro256& stream() {
    static Xoshiro256 generator(0);
    return generator;
}

// Uniform in [0, span) without modulo bias (multiply-shift with rejection of the short tail).
uint32_t below(uint32_t span) {
    uint64_t m = (stream().next() >> 32) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            m = (stream().next() >> 32) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// Uniform on the grid k / (2^24 - 1), k in [0, 2^24 - 1]: exactly 0 and exactly 1 are both
// reachable, and the grid is as fine as a float's precision near 1.
double unit_inclusive() {
    constexpr double k_top = 16777215.0;  // 2^24 - 1
    return static_cast<double>(stream().next() >> 40) / k_top;
}

// In [-1, 1].
double signed_unit() {
    return unit_inclusive() * 2.0 - 1.0;
}

}  // namespace

void Random::seed(uint64_t seed) {
    stream().reseed(seed);
}

uint64_t Random::next_u64() {
    return stream().next();
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + below(span));
}

float Random::range(float a, float b) {
    // In double so that a span such as -FLT_MAX..FLT_MAX does not overflow; the clamp keeps
    // the final rounding to float inside the bounds.
    const double t = unit_inclusive();
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    return std::clamp(static_cast<float>(v), std::min(a, b), std::max(a, b));
}

float Random::value() {
    return static_cast<float>(unit_inclusive());
}

Vec3 Random::inside_unit_sphere() {
    // Rejection from the cube: about half of the draws land in the ball, and unlike a
    // trigonometric mapping it needs only exactly rounded operations.
    // The test runs on the float result so that rounding cannot push a point outside.
    // Draws are separate statements: argument evaluation order is unspecified in C++.
    for (;;) {
        const float x = static_cast<float>(signed_unit());
        const float y = static_cast<float>(signed_unit());
        const float z = static_cast<float>(signed_unit());
        const Vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        const float x = static_cast<float>(signed_unit());
        const float y = static_cast<float>(signed_unit());
        const Vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::on_unit_sphere() {
    for (;;) {
        const double x = signed_unit();
        const double y = signed_unit();
        const double z = signed_unit();
        const double len2 = x * x + y * y + z * z;
        // Points very near the centre have a poorly defined direction.
        if (len2 <= 1.0 && len2 > 1e-6) {
            const double len = std::sqrt(len2);
            return Vec3(static_cast<float>(x / len), static_cast<float>(y / len),
                        static_cast<float>(z / len));
        }
    }
}

bool Random::chance(float p) {
    if (!(p > 0.0f)) return false;
    if (p >= 1.0f) return true;
    // Half-open draw here, so that p is exactly the probability.
    return static_cast<double>(stream().next() >> 40) * (1.0 / 16777216.0) < p;
}

}  // namespace fps
