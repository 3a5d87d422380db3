#pragma once
// Vector, rotation and scalar helpers for game code.
//
// Space: Y up, +Z forward, +X right. Angles are degrees everywhere in this interface. Euler
// angles apply Z first, then X, then Y, i.e. q = qY * qX * qZ: yaw about Y is the outermost
// rotation, so changing x (pitch) never tips the yaw axis. A positive angle about +Y turns
// +Z towards +X; a positive angle about +X turns +Z towards -Y (nose down).
//
// Every function here returns a finite, sensible value for degenerate input (zero vectors,
// zero durations, equal bounds) instead of dividing by zero; NaN in still means NaN out.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace fps {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// No component is NaN or infinite.
inline bool is_finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Identity rotation. glm's quat constructor takes w first, which is easy to get wrong.
inline Quat quat_identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

constexpr Vec3 vec3_zero() {
    return Vec3(0.0f, 0.0f, 0.0f);
}
constexpr Vec3 vec3_one() {
    return Vec3(1.0f, 1.0f, 1.0f);
}
constexpr Vec3 vec3_forward() {
    return Vec3(0.0f, 0.0f, 1.0f);
}
constexpr Vec3 vec3_back() {
    return Vec3(0.0f, 0.0f, -1.0f);
}
constexpr Vec3 vec3_up() {
    return Vec3(0.0f, 1.0f, 0.0f);
}
constexpr Vec3 vec3_down() {
    return Vec3(0.0f, -1.0f, 0.0f);
}
constexpr Vec3 vec3_right() {
    return Vec3(1.0f, 0.0f, 0.0f);
}
constexpr Vec3 vec3_left() {
    return Vec3(-1.0f, 0.0f, 0.0f);
}

// Linear RGBA colour, channels nominally 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
};

// Per-channel interpolation, t clamped to 0..1.
Color lerp(Color a, Color b, float t);

// ---- Scalars -------------------------------------------------------------------------------

float clamp01(float v);
// t clamped to 0..1.
float lerp(float a, float b, float t);
float lerp_unclamped(float a, float b, float t);
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float inverse_lerp(float a, float b, float v);
// Steps current towards target by at most max_delta without passing it. A negative max_delta
// steps away.
float move_towards(float current, float target, float max_delta);
// Shortest signed difference target - current, wrapped to (-180, 180].
float delta_angle(float current, float target);
// move_towards for angles: takes the short way round and lands exactly on target.
float move_towards_angle(float current, float target, float max_delta);
// Lerp along the short way round; t clamped. The result is not wrapped (350 -> 10 passes 360).
float lerp_angle(float a, float b, float t);
// t wrapped into [0, length]; 0 when length <= 0.
float repeat(float t, float length);
// t bounced back and forth between 0 and length; 0 when length <= 0.
float ping_pong(float t, float length);
// Equal within a relative tolerance of 1e-6 (and a tiny absolute floor near zero).
bool approximately(float a, float b);
// Half-to-even ("banker's") rounding: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float round_half_even(float v);
// Half-to-even rounding to int; saturates at the int range, NaN gives 0.
int round_to_int(float v);
// a + b held at the int range instead of wrapping: 2147483547 + 200 is 2147483647.
int add_saturated(int a, int b);

// Critically damped spring towards target (the usual cubic approximation of the exponential).
// `velocity` carries state between calls. smooth_time is roughly the time to reach the target.
// smooth_time <= 0 snaps to target (velocity 0); dt <= 0 leaves current and velocity alone.
// max_speed limits how fast the spring may move; a negative max_speed counts as 0.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = std::numeric_limits<float>::infinity());
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = std::numeric_limits<float>::infinity());

// ---- Vectors -------------------------------------------------------------------------------

// t clamped to 0..1.
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);
// Steps current towards target by at most max_delta (straight-line distance); a negative
// max_delta steps away.
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
// Spherical interpolation of vectors: the direction turns at constant angular speed and the
// length changes linearly. t clamped. Falls back to lerp when either vector is zero; opposite
// vectors turn about an arbitrary perpendicular axis.
Vec3 slerp(Vec3 a, Vec3 b, float t);
// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float angle(Vec3 from, Vec3 to);
// Angle in degrees, -180..180, positive when turning from -> to is a positive rotation about
// `axis` (so signed_angle(forward, right, up) == 90).
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);
float distance(Vec3 a, Vec3 b);
// Unit vector in the direction of v; vectors shorter than 1e-5 give zero.
Vec3 normalized(Vec3 v);

// ---- Rotations -----------------------------------------------------------------------------

// Euler angles in degrees, applied Z, then X, then Y.
Quat euler_to_quat(Vec3 degrees);
// Inverse of euler_to_quat; each angle in [0, 360). Pitch x comes back in [0, 90] or
// [270, 360). Within a hair of +-90 pitch, yaw and roll are one degree of freedom, so roll is
// reported as 0 and folded into yaw.
Vec3 quat_to_euler(Quat q);
// Rotation of `degrees` about `axis` (any length); identity for a zero axis.
Quat angle_axis(float degrees, Vec3 axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// Identity for a zero forward; when forward is parallel to up (or up is zero) the result turns
// +Z straight onto forward by the shortest arc.
Quat look_rotation(Vec3 forward, Vec3 up = vec3_up());
// Shortest-arc rotation turning direction `from` onto direction `to`; identity if either is
// zero. Opposite directions turn 180 degrees about an arbitrary perpendicular axis.
Quat from_to_rotation(Vec3 from, Vec3 to);
// Turns from towards to by at most max_degrees; returns `to` exactly once within reach. A
// negative max_degrees counts as 0.
Quat rotate_towards(Quat from, Quat to, float max_degrees);
// Angle in degrees (0..180) of the rotation taking a to b; q and -q count as equal.
float quat_angle(Quat a, Quat b);
// Shortest-path spherical interpolation, t clamped to 0..1. Result is normalised.
Quat quat_slerp(Quat a, Quat b, float t);
Vec3 rotate(Quat q, Vec3 v);

// Translation * rotation * scale: scale is applied first, translation last.
glm::mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace fps
