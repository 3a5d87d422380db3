#include "platform/core/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace fps {

namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr double k_deg_to_rad = k_pi / 180.0;
constexpr double k_rad_to_deg = 180.0 / k_pi;

// Shortest lengths treated as "no direction". Anything shorter is below what single-precision
// game positions can resolve anyway.
constexpr float k_min_length = 1e-5f;

// Wraps into [0, 360) after the cast to float, where a tiny negative input would otherwise
// round up to exactly 360.
float wrap_degrees_360(double deg) {
    double w = std::fmod(deg, 360.0);
    if (w < 0.0) w += 360.0;
    float f = static_cast<float>(w);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

Quat normalized_quat(Quat q) {
    float len = glm::length(q);
    if (!(len > 0.0f)) return quat_identity();
    return q / len;
}

// Any unit vector perpendicular to unit vector v.
Vec3 any_perpendicular(Vec3 v) {
    Vec3 p = glm::cross(v, vec3_right());
    if (glm::dot(p, p) < 1e-6f) p = glm::cross(v, vec3_up());
    return glm::normalize(p);
}

}  // namespace

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {lerp_unclamped(a.r, b.r, t), lerp_unclamped(a.g, b.g, t), lerp_unclamped(a.b, b.b, t),
            lerp_unclamped(a.a, b.a, t)};
}

// ---- Scalars -------------------------------------------------------------------------------

float clamp01(float v) {
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

float lerp(float a, float b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

float lerp_unclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (std::fabs(d) <= max_delta) return target;
    return move_towards(current, current + d, max_delta);
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float ping_pong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

bool approximately(float a, float b) {
    // Relative, so it works for world coordinates in the thousands as well as for fractions.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float round_half_even(float v) {
    if (!std::isfinite(v)) return v;
    float r = std::round(v);  // halves away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
    return r == 0.0f ? std::copysign(0.0f, v) : r;
}

int round_to_int(float v) {
    if (std::isnan(v)) return 0;
    float r = round_half_even(v);
    // INT_MAX is not a float; 2^31 is, and anything at or beyond it saturates.
    if (r >= 2147483648.0f) return INT_MAX;
    if (r < -2147483648.0f) return INT_MIN;
    return static_cast<int>(r);
}

int add_saturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed) {
    if (!(smooth_time > 0.0f)) {
        velocity = 0.0f;
        return target;
    }
    if (!(dt > 0.0f)) return current;
    if (std::isnan(max_speed)) max_speed = std::numeric_limits<float>::infinity();
    max_speed = std::max(max_speed, 0.0f);

    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float original_target = target;
    const float max_change = max_speed * smooth_time;
    const float change = std::clamp(current - target, -max_change, max_change);
    target = current - change;

    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // The approximation can step past the target on long frames; stop there instead.
    if ((original_target - current > 0.0f) == (output > original_target)) {
        output = original_target;
        velocity = 0.0f;
    }
    return output;
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt, float max_speed) {
    if (!(smooth_time > 0.0f)) {
        velocity = vec3_zero();
        return target;
    }
    if (!(dt > 0.0f)) return current;
    if (std::isnan(max_speed)) max_speed = std::numeric_limits<float>::infinity();
    max_speed = std::max(max_speed, 0.0f);

    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 original_target = target;
    const float max_change = max_speed * smooth_time;
    Vec3 change = current - target;
    const float change_length = glm::length(change);
    if (change_length > max_change) change *= max_change / change_length;
    target = current - change;

    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;

    if (glm::dot(original_target - current, output - original_target) > 0.0f) {
        output = original_target;
        velocity = vec3_zero();
    }
    return output;
}

// ---- Vectors -------------------------------------------------------------------------------

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 diff = target - current;
    const float dist = glm::length(diff);
    if (dist <= max_delta || dist == 0.0f) return target;
    return current + diff * (max_delta / dist);
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < k_min_length || lb < k_min_length) return lerp_unclamped(a, b, t);
    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    const float length = lerp_unclamped(la, lb, t);
    const float dot = std::clamp(glm::dot(da, db), -1.0f, 1.0f);

    const Vec3 across = db - da * dot;  // component of db perpendicular to da
    const float across_length = glm::length(across);
    if (across_length < 1e-6f) {
        if (dot > 0.0f) return da * length;  // same direction: only the length changes
        const float half_turn = static_cast<float>(k_pi) * t;
        return (da * std::cos(half_turn) + any_perpendicular(da) * std::sin(half_turn)) * length;
    }
    const float theta = std::atan2(across_length, dot) * t;
    return (da * std::cos(theta) + (across / across_length) * std::sin(theta)) * length;
}

float angle(Vec3 from, Vec3 to) {
    // atan2 of |cross| and dot keeps precision near 0 and 180 where acos loses it, and gives 0
    // for zero vectors without a division.
    const float s = glm::length(glm::cross(from, to));
    const float c = glm::dot(from, to);
    return static_cast<float>(std::atan2(s, c) * k_rad_to_deg);
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    const float a = angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

float distance(Vec3 a, Vec3 b) {
    return glm::length(b - a);
}

Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    if (!(len >= k_min_length)) return vec3_zero();
    return v / len;
}

// ---- Rotations -----------------------------------------------------------------------------

Quat angle_axis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (!(len > 0.0f)) return quat_identity();
    return glm::angleAxis(static_cast<float>(degrees * k_deg_to_rad), axis / len);
}

Quat euler_to_quat(Vec3 degrees) {
    return angle_axis(degrees.y, vec3_up()) * angle_axis(degrees.x, vec3_right()) *
           angle_axis(degrees.z, vec3_forward());
}

Vec3 quat_to_euler(Quat q) {
    q = normalized_quat(q);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Rotation matrix entries (row, column) of R = Ry * Rx * Rz:
    //   m02 = sy cx, m22 = cy cx, m12 = -sx, m10 = cx sz, m11 = cx cz.
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double cos_x = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cos_x);
    double yaw = 0.0;
    double roll = 0.0;
    // Below this cos(pitch) the yaw/roll split drowns in float noise, while folding roll into
    // yaw costs only about cos(pitch)^2.
    if (cos_x > 5e-4) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // With cos(pitch) = 0: m00 = cos(yaw - sx*roll), m20 = -sin(yaw - sx*roll).
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
    }
    return Vec3(wrap_degrees_360(pitch * k_rad_to_deg), wrap_degrees_360(yaw * k_rad_to_deg),
                wrap_degrees_360(roll * k_rad_to_deg));
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalized(forward);
    if (f == vec3_zero()) return quat_identity();
    const Vec3 side = glm::cross(up, f);
    const float side_length = glm::length(side);
    if (side_length < 1e-6f * std::max(glm::length(up), 1.0f)) {
        return from_to_rotation(vec3_forward(), f);
    }
    const Vec3 r = side / side_length;
    const Vec3 u = glm::cross(f, r);
    return normalized_quat(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    const Vec3 a = normalized(from);
    const Vec3 b = normalized(to);
    if (a == vec3_zero() || b == vec3_zero()) return quat_identity();
    const float d = glm::dot(a, b);
    const Vec3 c = glm::cross(a, b);
    const float s = glm::length(c);
    if (s < 1e-7f) {
        if (d > 0.0f) return quat_identity();
        return angle_axis(180.0f, any_perpendicular(a));
    }
    // The angle from atan2 stays exact near 180 degrees, where 1 + dot would cancel to zero.
    return glm::angleAxis(std::atan2(s, d), c / s);
}

float quat_angle(Quat a, Quat b) {
    // Angle of the relative rotation from its vector part and scalar part; atan2 stays precise
    // for small angles where acos(dot) would read 0.
    const Quat rel = glm::conjugate(normalized_quat(a)) * normalized_quat(b);
    const double s = glm::length(Vec3(rel.x, rel.y, rel.z));
    const double c = std::fabs(rel.w);
    return static_cast<float>(2.0 * std::atan2(s, c) * k_rad_to_deg);
}

Quat quat_slerp(Quat a, Quat b, float t) {
    return normalized_quat(glm::slerp(normalized_quat(a), normalized_quat(b), clamp01(t)));
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float total = quat_angle(from, to);
    if (total == 0.0f) return to;
    const float step = std::max(max_degrees, 0.0f);
    if (step >= total) return to;
    return quat_slerp(from, to, step / total);
}

Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

glm::mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    glm::mat4 m = glm::mat4_cast(normalized_quat(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace fps
