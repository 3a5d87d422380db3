/*
 * Pins down the math helpers with numbers: Euler order and turning directions, quaternion building
 * and stepping, interpolation, angle wrapping, rounding, smooth damping and vector angles. Many
 * tests walk a table of worked cases; others reach the same result by two routes, such as three
 * separate axis turns against one Euler conversion. Damping calls take the velocity by reference
 * and update it, so those tests keep one velocity variable per moving value and pass it from step
 * to step. Degenerate input such as zero vectors, zero lengths and zero times is checked alongside
 * the ordinary cases.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace fps {
namespace {

constexpr float k_inf = std::numeric_limits<float>::infinity();

// Compares per component, so a failure shows which axis is off and the context says in which
// check. A tolerance of 0 demands equal values, and a NaN fails at any tolerance because every
// ordered comparison with it is false.
void expect_vec_near(Vec3 expected, Vec3 actual, float tolerance, const char* context) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << context;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << context;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << context;
}

bool is_finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// ---- Axes and Euler angles -----------------------------------------------------------------

TEST(MathTest, PositiveAnglesTurnTheAxesTheAgreedWay) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, vec3_forward(), vec3_right()},  // yaw right
        {{0, -90, 0}, vec3_forward(), vec3_left()},  // yaw left
        {{90, 0, 0}, vec3_forward(), vec3_down()},   // pitch nose down
        {{-90, 0, 0}, vec3_forward(), vec3_up()},    // pitch nose up
        {{0, 0, 90}, vec3_right(), vec3_up()},       // roll
        {{0, 180, 0}, vec3_right(), vec3_left()},
    };
    for (const Case& c : cases) {
        expect_vec_near(c.expected, rotate(euler_to_quat(c.euler), c.input), 1e-5f, "euler case");
    }
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    // All three angles are nonzero on purpose. With one of them at zero, two different orders
    // could give the same rotation and the test would not notice.
    const Vec3 euler(30.0f, 45.0f, 60.0f);
    const Vec3 v(0.3f, -0.5f, 0.8f);
    // Applying the three turns one after another, about the fixed world axes.
    Vec3 step = rotate(angle_axis(euler.z, vec3_forward()), v);
    step = rotate(angle_axis(euler.x, vec3_right()), step);
    step = rotate(angle_axis(euler.y, vec3_up()), step);
    expect_vec_near(step, rotate(euler_to_quat(euler), v), 1e-5f, "Z, X, Y order");
    // Any other order gives a different rotation for these angles, so the check has teeth.
    Vec3 wrong = rotate(angle_axis(euler.y, vec3_up()), v);
    wrong = rotate(angle_axis(euler.x, vec3_right()), wrong);
    wrong = rotate(angle_axis(euler.z, vec3_forward()), wrong);
    EXPECT_GT(distance(wrong, step), 0.1f);
}

TEST(MathTest, QuatToEulerRoundTripsAndWrapsIntoZeroTo360) {
    // Some inputs lie outside one turn to check wrapping: 720 must come back as 0, -370 as 350 and
    // -45 as 315.
    const std::vector<Vec3> cases = {{0, 0, 0},      {10, 20, 30},         {-10, -20, -30}, {45, 270, 5},
                                     {89, 10, 10},   {-89, 350, 359},      {0, 180, 0},     {30, 0, 180},
                                     {60, 123, 321}, {0.5f, 0.25f, 0.75f}, {-45, 720, -370}};
    for (const Vec3& in : cases) {
        const Quat q = euler_to_quat(in);
        const Vec3 out = quat_to_euler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
            // Pitch inside (-90, 90) makes the triple unique, so each angle must come back.
            const float wrapped = repeat(in[i], 360.0f);
            // Compared through delta_angle because the range is circular: 359.999 and 0 are only
            // 0.001 degrees apart, while plain subtraction would report almost 360.
            EXPECT_NEAR(0.0f, delta_angle(wrapped, out[i]), 2e-3f)
                << "angle " << i << " of (" << in.x << ", " << in.y << ", " << in.z << ")";
        }
        EXPECT_LT(quat_angle(q, euler_to_quat(out)), 1e-2f);
    }
}

// At a pitch of 90 or -90 degrees, yaw and roll turn about the same axis, so many triples describe
// one rotation and the original angles cannot be recovered. Only the rotations are compared, with
// a looser limit than in the ordinary round trip.
TEST(MathTest, QuatToEulerAtStraightUpOrDownKeepsTheRotation) {
    for (const Vec3 in : {Vec3(90, 30, 20), Vec3(-90, 30, 20), Vec3(90, 0, 0), Vec3(270, 200, 45)}) {
        const Quat q = euler_to_quat(in);
        const Vec3 out = quat_to_euler(q);
        ASSERT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
        EXPECT_LT(quat_angle(q, euler_to_quat(out)), 0.05f)
            << "(" << in.x << ", " << in.y << ", " << in.z << ") read back as (" << out.x << ", " << out.y
            << ", " << out.z << ")";
    }
}

// ---- Rotations -----------------------------------------------------------------------------

TEST(MathTest, LookRotationFacesForwardWithUpAsRequested) {
    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    // Several directions are deliberately not unit length, such as (0, 0, -5) and an up of (0, 2,
    // 0), and some ups are not perpendicular to forward. The result must depend on direction
    // alone.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},     {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -5}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
        {{3, -2, 0.5f}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{0, 1, 1}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = look_rotation(c.forward, c.up);
        expect_vec_near(normalized(c.forward), rotate(q, vec3_forward()), 1e-5f, "forward");
        const Vec3 up = rotate(q, vec3_up());
        // Up ends in the plane of the requested up and forward, on the requested up's side.
        EXPECT_NEAR(0.0f, glm::dot(up, glm::cross(c.up, c.forward)), 1e-4f);
        // The plane check alone would also accept an upside-down result, whose dot product with
        // the plane's normal is zero as well.
        EXPECT_GT(glm::dot(up, c.up), 0.0f);
        EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
    }
}

TEST(MathTest, LookRotationHandlesDegenerateDirections) {
    // A zero vector gives no direction to face, so the agreed answer is exactly the identity.
    EXPECT_EQ(quat_identity(), look_rotation(vec3_zero()));
    // Forward along up, and a zero up: still faces forward, with no NaN.
    for (const Vec3 up : {vec3_up(), vec3_down(), vec3_zero()}) {
        // In all nine pairings the cross product of up and forward is zero, so it cannot supply a
        // sideways axis and another one has to be found.
        for (const Vec3 forward : {vec3_up(), vec3_down(), Vec3(0, 3, 0)}) {
            const Quat q = look_rotation(forward, up);
            ASSERT_TRUE(is_finite(q));
            expect_vec_near(normalized(forward), rotate(q, vec3_forward()), 1e-5f, "parallel");
        }
    }
}

TEST(MathTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    // Exactly opposite directions have a zero cross product and so no obvious turning axis. The
    // pair that is off by 1e-4 sits right beside that case, where the axis exists but is tiny and
    // easily lost to rounding.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 2}, {0, 5, 0}},      {{1, 2, 3}, {-3, 1, 0.5f}},
        {{1, 0, 0}, {1, 0, 0}},  {{1, 0, 0}, {-1, 0, 0}},     {{0, 1, 0}, {0, -1, 0}},
        {{0, 0, 1}, {0, 0, -1}}, {{1, 1e-4f, 0}, {-1, 0, 0}}, {{0.3f, -0.4f, 0.5f}, {-0.3f, 0.4f, -0.5f}},
    };
    for (const Case& c : cases) {
        const Quat q = from_to_rotation(c.from, c.to);
        ASSERT_TRUE(is_finite(q));
        expect_vec_near(normalized(c.to), rotate(q, normalized(c.from)), 1e-4f, "from-to");
        // Shortest arc: the rotation's own angle equals the angle between the directions.
        EXPECT_NEAR(angle(c.from, c.to), quat_angle(quat_identity(), q), 1e-2f);
    }
    // With either direction missing there is nothing to turn, so both argument positions are
    // checked for the identity.
    EXPECT_EQ(quat_identity(), from_to_rotation(vec3_zero(), vec3_up()));
    EXPECT_EQ(quat_identity(), from_to_rotation(vec3_up(), vec3_zero()));
}

TEST(MathTest, QuatAngleMeasuresTheRelativeTurn) {
    EXPECT_NEAR(30.0f, quat_angle(quat_identity(), angle_axis(30, Vec3(1, 2, 3))), 1e-3f);
    EXPECT_NEAR(90.0f, quat_angle(angle_axis(10, vec3_up()), angle_axis(100, vec3_up())), 1e-3f);
    // The cosine of half this angle differs from 1 by only about 1e-7, close to the resolution of
    // a float. Working from the arc cosine alone would miss the tolerance.
    EXPECT_NEAR(0.05f, quat_angle(quat_identity(), angle_axis(0.05f, vec3_right())), 1e-3f);
    // q and -q are the same rotation; a turn of 350 degrees is a turn of 10 the other way.
    const Quat q = angle_axis(40, Vec3(0, 1, 1));
    EXPECT_NEAR(0.0f, quat_angle(q, -q), 1e-3f);
    EXPECT_NEAR(10.0f, quat_angle(quat_identity(), angle_axis(350, vec3_up())), 1e-3f);
}

TEST(MathTest, RotateTowardsStepsByAtMostTheLimitAndLandsExactly) {
    const Quat from = euler_to_quat(Vec3(0, 10, 0));
    const Quat to = euler_to_quat(Vec3(20, 100, 5));
    const float total = quat_angle(from, to);
    // More than 30 degrees at 7.5 per step guarantees at least five steps, enough for the loop
    // below to test both full steps and the landing.
    ASSERT_GT(total, 30.0f);

    Quat current = from;
    int steps = 0;
    // The exact comparison is intended: the last step must return the target itself, not a value
    // near it. The cap of 100 keeps the loop finite if that never happens.
    while (current != to && steps < 100) {
        const Quat next = rotate_towards(current, to, 7.5f);
        EXPECT_LE(quat_angle(current, next), 7.5f + 1e-3f);
        // Every step closes the gap: it moves along the arc, not off it.
        EXPECT_NEAR(quat_angle(next, to), std::max(0.0f, quat_angle(current, to) - 7.5f), 1e-2f);
        current = next;
        ++steps;
    }
    EXPECT_EQ(to, current);
    // The last step may be a short one, hence rounding up: a gap of 40 degrees would take
    // ceil(5.33) = 6 steps.
    EXPECT_EQ(static_cast<int>(std::ceil(total / 7.5f)), steps);
    EXPECT_EQ(from, rotate_towards(from, to, 0.0f));
    // A negative limit does not turn away from the target, unlike move_towards, which does step
    // backwards.
    EXPECT_EQ(from, rotate_towards(from, to, -5.0f));
}

TEST(MathTest, QuatSlerpClampsAndTakesTheShortWay) {
    const Quat a = angle_axis(0, vec3_up());
    const Quat b = angle_axis(90, vec3_up());
    EXPECT_NEAR(45.0f, quat_angle(a, quat_slerp(a, b, 0.5f)), 1e-3f);
    // Weights outside 0 to 1 stop at the ends, so 2 gives b and -1 gives a.
    EXPECT_NEAR(0.0f, quat_angle(b, quat_slerp(a, b, 2.0f)), 1e-3f);
    EXPECT_NEAR(0.0f, quat_angle(a, quat_slerp(a, b, -1.0f)), 1e-3f);
    // -b is the same rotation as b; the halfway point must not swing the long way round.
    EXPECT_NEAR(45.0f, quat_angle(a, quat_slerp(a, -b, 0.5f)), 1e-3f);
}

TEST(MathTest, AngleAxisIgnoresAxisLengthAndZeroAxis) {
    expect_vec_near(vec3_right(), rotate(angle_axis(90, Vec3(0, 7, 0)), vec3_forward()), 1e-5f,
                    "scaled axis");
    EXPECT_EQ(quat_identity(), angle_axis(45, vec3_zero()));
}

TEST(MathTest, TrsScalesThenRotatesThenTranslates) {
    const Vec3 position(1, 2, 3);
    const Quat rotation = euler_to_quat(Vec3(10, 50, -20));
    // The three factors differ so that order matters; with equal factors, scaling before or after
    // the rotation would give the same point.
    const Vec3 scale(2, 0.5f, 3);
    const Vec3 point(0.4f, -1, 2);
    const glm::mat4 m = trs(position, rotation, scale);
    const Vec4 out = m * Vec4(point, 1);
    expect_vec_near(position + rotate(rotation, scale * point), Vec3(out), 1e-5f, "point");
    EXPECT_FLOAT_EQ(1.0f, out.w);
    // A w of 0 cancels the translation column, so a direction is scaled and rotated but not moved.
    const Vec4 dir = m * Vec4(point, 0);
    expect_vec_near(rotate(rotation, scale * point), Vec3(dir), 1e-5f, "direction");
}

// ---- Scalars -------------------------------------------------------------------------------

TEST(MathTest, ScalarInterpolation) {
    struct Case {
        float a, b, t, clamped, unclamped;
    };
    // The two expected values part only outside 0 to 1: from 0 to 10 at 1.5, the clamped form
    // stops at 10 while the other continues to 15.
    const Case cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, 1.5f, 10, 15}, {0, 10, -0.5f, 0, -5},
        {10, 0, 0.25f, 7.5f, 7.5f}, {-4, 4, 0.5f, 0, 0},   {3, 3, 0.7f, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.clamped, lerp(c.a, c.b, c.t)) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(c.unclamped, lerp_unclamped(c.a, c.b, c.t)) << c.a << " " << c.b << " " << c.t;
    }
    EXPECT_FLOAT_EQ(0.25f, inverse_lerp(0, 8, 2));
    EXPECT_FLOAT_EQ(1.0f, inverse_lerp(0, 8, 20));
    // The range may run downwards: (2 - 8) / (0 - 8) = 0.75.
    EXPECT_FLOAT_EQ(0.75f, inverse_lerp(8, 0, 2));
    EXPECT_FLOAT_EQ(0.0f, inverse_lerp(5, 5, 5));  // no division by zero
    expect_vec_near(Vec3(1, 2, 3), lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), 0, "vec lerp");
    expect_vec_near(Vec3(2, 4, 6), lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), 0, "vec lerp clamped");
    expect_vec_near(Vec3(6, 12, 18), lerp_unclamped(Vec3(0), Vec3(2, 4, 6), 3.0f), 0, "unclamped");
    EXPECT_FLOAT_EQ(0.0f, clamp01(-1));
    EXPECT_FLOAT_EQ(1.0f, clamp01(2));
    EXPECT_FLOAT_EQ(0.3f, clamp01(0.3f));
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, max_delta, expected;
    };
    // The limit is signed: from 0 towards 10 by -2 gives -2, a step away from the target. A limit
    // of exactly the remaining distance lands on the target.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 10, 10}, {0, 10, -2, -2},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, move_towards(c.current, c.target, c.max_delta))
            << c.current << " -> " << c.target << " by " << c.max_delta;
    }
    // The vector limit applies to length, not to each axis: the target is 10 away, so a step of 5
    // covers half of every component.
    expect_vec_near(Vec3(0, 3, 4), move_towards(Vec3(0), Vec3(0, 6, 8), 5), 1e-6f, "partial");
    expect_vec_near(Vec3(0, 6, 8), move_towards(Vec3(0), Vec3(0, 6, 8), 50), 0, "reached");
    // The distance is zero here, so dividing by it to get a direction would produce NaN.
    expect_vec_near(Vec3(1), move_towards(Vec3(1), Vec3(1), 0), 0, "already there");
}

TEST(MathTest, AnglesWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180 inclusive. A half turn counts as positive, 190 becomes
    // 190 - 360 = -170, and whole turns drop out, so -720 to 30 is just 30.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, 190, -170},
        {0, 540, 180},  {-720, 30, 30}, {90, 90, 0},   {0, -181, 179},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.delta, delta_angle(c.current, c.target), 1e-4f) << c.current << " -> " << c.target;
    }
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360, which is returned as it
    // is and not wrapped to 0.
    EXPECT_FLOAT_EQ(360.0f, lerp_angle(350, 10, 0.5f));
    EXPECT_FLOAT_EQ(-10.0f, lerp_angle(10, 350, 2.0f));  // t clamped; result not wrapped
    // Steps across the wrap point: 350 + 5, where a plain numeric move towards 10 would go down to
    // 345.
    EXPECT_FLOAT_EQ(355.0f, move_towards_angle(350, 10, 5));
    EXPECT_FLOAT_EQ(10.0f, move_towards_angle(350, 10, 25));  // lands on target, not 370
    // A limit equal to the gap of 20 also returns the target as given, 10 and not 370.
    EXPECT_FLOAT_EQ(10.0f, move_towards_angle(350, 10, 20));
}

TEST(MathTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, ping_pong;
    };
    // Negative input wraps upwards, so -1 with length 3 repeats to 2. The ping-pong value has
    // twice the period: 5 with length 3 is past the turn at 3, so it has come back to 3 - 2 = 1.
    const Case cases[] = {
        {0, 3, 0, 0}, {1, 3, 1, 1}, {3.5f, 3, 0.5f, 2.5f}, {-1, 3, 2, 1},
        {7, 3, 1, 1}, {5, 3, 2, 1}, {6, 3, 0, 0},          {-0.5f, 2, 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.repeat, repeat(c.t, c.length), 1e-5f) << "repeat " << c.t << " " << c.length;
        EXPECT_NEAR(c.ping_pong, ping_pong(c.t, c.length), 1e-5f) << "ping_pong " << c.t << " " << c.length;
    }
    // A length of zero or less has no period to wrap into; the answer is 0 where a division would
    // give NaN.
    EXPECT_EQ(0.0f, repeat(5, 0));
    EXPECT_EQ(0.0f, ping_pong(5, 0));
    EXPECT_EQ(0.0f, repeat(5, -2));
}

TEST(MathTest, RoundingIsHalfToEven) {
    struct Case {
        float in, out;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last two rows catch
    // rounding done by adding 0.5 and taking the floor: in float, 0.49999997 + 0.5 becomes 1, and
    // 8388609 + 0.5 becomes 8388610.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {7, 7},
        {0.49999997f, 0},
        {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.out, round_half_even(c.in)) << c.in;
        EXPECT_EQ(static_cast<int>(c.out), round_to_int(c.in)) << c.in;
    }
    // Values beyond the int range stop at its limits and NaN becomes 0. A bare cast would be
    // undefined behaviour for all three.
    EXPECT_EQ(std::numeric_limits<int>::max(), round_to_int(1e20f));
    EXPECT_EQ(std::numeric_limits<int>::min(), round_to_int(-1e20f));
    EXPECT_EQ(0, round_to_int(std::nanf("")));
}

// The allowance grows with the values: near 10000 a gap of about 0.001 passes and 0.1 does not,
// while next to zero even 1e-6 counts as different.
TEST(MathTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(10000.0f, 10000.001f));
    EXPECT_TRUE(approximately(0.0f, 0.0f));
    EXPECT_FALSE(approximately(1.0f, 1.0001f));
    EXPECT_FALSE(approximately(0.0f, 1e-6f));
    EXPECT_FALSE(approximately(10000.0f, 10000.1f));
}

// ---- Smooth damp ---------------------------------------------------------------------------

TEST(MathTest, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    // 200 frames at 60 per second are about 3.3 seconds, some eleven smoothing times, which leaves
    // ample time to settle.
    for (int i = 0; i < 200; ++i) {
        current = smooth_damp(current, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(current, previous);  // approaches monotonically from below
        EXPECT_LE(current, 10.0f);
        previous = current;
    }
    EXPECT_NEAR(10.0f, current, 1e-2f);
    // After about one smooth_time it has covered most of the way, not all or hardly any.
    float x = 0.0f;
    float v = 0.0f;
    // 18 frames at 1/60 second add up to 0.3 seconds, exactly the smoothing time.
    for (int i = 0; i < 18; ++i) x = smooth_damp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(x, 5.0f);
    EXPECT_LT(x, 9.5f);
}

TEST(MathTest, SmoothDampStopsOnTargetInsteadOfPassingIt) {
    // Arriving fast on a long frame, the spring formula alone would land past the target.
    float v = 100.0f;
    EXPECT_EQ(10.0f, smooth_damp(0.0f, 10.0f, v, 1.0f, 0.5f));
    // The velocity must be cleared on landing, or the next call would start by carrying the value
    // past the target.
    EXPECT_EQ(0.0f, v);
    // The mirrored case approaches from above, where a check written for one direction only would
    // not trigger.
    v = -100.0f;
    EXPECT_EQ(-10.0f, smooth_damp(0.0f, -10.0f, v, 1.0f, 0.5f));
    Vec3 pv(0, 0, 100);
    expect_vec_near(Vec3(0, 0, 10), smooth_damp(Vec3(0), Vec3(0, 0, 10), pv, 1.0f, 0.5f), 0, "vector");
    expect_vec_near(Vec3(0), pv, 0, "vector velocity");
}

TEST(MathTest, SmoothDampIsCloseToFrameRateIndependent) {
    auto run = [](float dt, int steps) {
        float x = 0.0f;
        float v = 0.0f;
        for (int i = 0; i < steps; ++i) x = smooth_damp(x, 1.0f, v, 0.5f, dt);
        return x;
    };
    // Both runs cover the same half second, as 50 × 0.01 and 10 × 0.05; the next pair does so with
    // 60 / 120 and 15 / 30.
    EXPECT_NEAR(run(0.01f, 50), run(0.05f, 10), 0.01f);
    EXPECT_NEAR(run(1.0f / 120.0f, 60), run(1.0f / 30.0f, 15), 0.01f);
}

TEST(MathTest, SmoothDampRespectsMaxSpeed) {
    float x = 0.0f;
    float v = 0.0f;
    const float dt = 0.02f;
    for (int i = 0; i < 100; ++i) {
        const float before = x;
        // The target is so far away that the limit of 5 governs the motion; the extra one percent
        // below allows for rounding.
        x = smooth_damp(x, 1000.0f, v, 0.2f, dt, 5.0f);
        EXPECT_LE((x - before) / dt, 5.0f * 1.01f);
    }
    // 100 steps of 0.02 are 2 seconds, so 10 is the most that a speed of 5 allows.
    EXPECT_GT(x, 9.0f);  // it does move, at about the limit
    Vec3 p(0);
    Vec3 pv(0);
    for (int i = 0; i < 100; ++i) {
        const Vec3 before = p;
        // The diagonal target shows that the limit is on the total speed. Limiting each axis to 5
        // separately would allow about 7.07 along the diagonal.
        p = smooth_damp(p, Vec3(1000, 1000, 0), pv, 0.2f, dt, 5.0f);
        EXPECT_LE(distance(before, p) / dt, 5.0f * 1.01f);
    }
    EXPECT_GT(glm::length(p), 9.0f);
}

TEST(MathTest, SmoothDampDegenerateTimes) {
    float v = 3.0f;
    // No smoothing time means jumping straight to the target at rest, whatever the velocity was.
    EXPECT_EQ(7.0f, smooth_damp(1.0f, 7.0f, v, 0.0f, 0.02f));
    EXPECT_EQ(0.0f, v);
    v = 3.0f;
    // No elapsed time means nothing changes: both the value and the velocity are kept, and no
    // speed is worked out by dividing by a zero step.
    EXPECT_EQ(1.0f, smooth_damp(1.0f, 7.0f, v, 0.5f, 0.0f));
    EXPECT_EQ(3.0f, v);
    Vec3 vv(1, 2, 3);
    expect_vec_near(Vec3(4, 5, 6), smooth_damp(Vec3(0), Vec3(4, 5, 6), vv, 0.0f, 0.02f), 0, "snap");
    expect_vec_near(Vec3(0), vv, 0, "velocity");
    vv = Vec3(0);
    // Start and target coincide with no velocity, so no vector here has a direction to normalize.
    const Vec3 out = smooth_damp(Vec3(1), Vec3(1), vv, 0.3f, 0.02f);
    expect_vec_near(Vec3(1), out, 0, "at rest on target");
    EXPECT_TRUE(std::isfinite(vv.x) && std::isfinite(vv.y) && std::isfinite(vv.z));
}

TEST(MathTest, SmoothDampVectorMatchesScalarAlongALine) {
    // Along one axis the vector version must behave exactly like the scalar one.
    float x = 0.0f;
    float v = 0.0f;
    Vec3 p(0);
    Vec3 pv(0);
    for (int i = 0; i < 40; ++i) {
        x = smooth_damp(x, 5.0f, v, 0.4f, 0.03f, 8.0f);
        p = smooth_damp(p, Vec3(0, 0, 5), pv, 0.4f, 0.03f, 8.0f);
        // Stops at the first mismatch, because each step builds on the one before and later
        // differences would only repeat it.
        ASSERT_NEAR(x, p.z, 1e-4f) << "step " << i;
        ASSERT_NEAR(v, pv.z, 1e-3f) << "step " << i;
    }
}

// ---- Vectors -------------------------------------------------------------------------------

TEST(MathTest, UnsignedAndSignedAngles) {
    struct Case {
        Vec3 from, to, axis;
        float unsigned_deg, signed_deg;
    };
    // Swapping the two directions or flipping the axis reverses the sign, and a half turn counts
    // as positive. The last row is a tiny angle whose cosine rounds to exactly 1 in float, so an
    // arc cosine would return 0 and fail.
    const Case cases[] = {
        {vec3_forward(), vec3_right(), vec3_up(), 90, 90},
        {vec3_right(), vec3_forward(), vec3_up(), 90, -90},
        {vec3_forward(), vec3_back(), vec3_up(), 180, 180},
        {vec3_forward(), Vec3(0, 0, 5), vec3_up(), 0, 0},
        {vec3_forward(), Vec3(1, 0, 1), vec3_up(), 45, 45},
        {vec3_forward(), Vec3(1, 0, 1), vec3_down(), 45, -45},
        {vec3_forward(), vec3_down(), vec3_right(), 90, 90},
        {vec3_zero(), vec3_right(), vec3_up(), 0, 0},
        {vec3_forward(), Vec3(1e-4f, 0, 1), vec3_up(), 0.0057296f, 0.0057296f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.unsigned_deg, angle(c.from, c.to), 1e-4f);
        EXPECT_NEAR(c.signed_deg, signed_angle(c.from, c.to, c.axis), 1e-4f);
    }
    // The sign matches angle_axis: turning by the signed angle about the axis lands on `to`.
    const Vec3 from(1, 0, 0.3f);
    const Vec3 to(-0.2f, 0, -1);
    const float s = signed_angle(from, to, vec3_up());
    expect_vec_near(normalized(to), normalized(rotate(angle_axis(s, vec3_up()), from)), 1e-5f,
                    "signed angle sense");
}

TEST(MathTest, VectorSlerpTurnsDirectionAndBlendsLength) {
    // Length and direction blend separately: lengths 1 and 3 meet at 2, while the direction turns
    // half of 90 degrees. A straight blend would give (1.5, 0, 0.5), which is shorter and points
    // elsewhere.
    const Vec3 mid = slerp(Vec3(0, 0, 1), Vec3(3, 0, 0), 0.5f);
    EXPECT_NEAR(2.0f, glm::length(mid), 1e-5f);
    EXPECT_NEAR(45.0f, angle(vec3_forward(), mid), 1e-3f);
    EXPECT_NEAR(0.0f, mid.y, 1e-6f);

    const Vec3 third = slerp(vec3_forward(), vec3_right(), 1.0f / 3.0f);
    EXPECT_NEAR(30.0f, angle(vec3_forward(), third), 1e-3f);
    expect_vec_near(vec3_right(), slerp(vec3_forward(), vec3_right(), 5.0f), 1e-6f, "clamped high");
    expect_vec_near(vec3_forward(), slerp(vec3_forward(), vec3_right(), -1.0f), 1e-6f, "clamped low");

    // Opposite directions: some perpendicular halfway, still unit length.
    const Vec3 half = slerp(vec3_forward(), vec3_back(), 0.5f);
    EXPECT_NEAR(1.0f, glm::length(half), 1e-5f);
    EXPECT_NEAR(90.0f, angle(vec3_forward(), half), 1e-3f);
    // A zero end falls back to a straight blend.
    expect_vec_near(Vec3(0, 1, 0), slerp(vec3_zero(), Vec3(0, 2, 0), 0.5f), 1e-6f, "zero start");
    expect_vec_near(Vec3(0, 0, 2), slerp(Vec3(0, 0, 2), Vec3(0, 0, 4), 0.0f), 1e-6f, "same dir");
    // With no angle between the ends, the sine used in a spherical blend would be zero; only the
    // length changes, from 2 to 3.
    expect_vec_near(Vec3(0, 0, 3), slerp(Vec3(0, 0, 2), Vec3(0, 0, 4), 0.5f), 1e-6f, "same dir");
}

TEST(MathTest, NormalizedAndDistance) {
    expect_vec_near(Vec3(0.6f, 0, 0.8f), normalized(Vec3(3, 0, 4)), 1e-6f, "normalized");
    EXPECT_EQ(vec3_zero(), normalized(vec3_zero()));
    // A length this small counts as zero, so rounding noise is not blown up into a unit direction.
    EXPECT_EQ(vec3_zero(), normalized(Vec3(1e-7f, 0, 0)));
    EXPECT_FLOAT_EQ(5.0f, distance(Vec3(1, 1, 1), Vec3(4, 1, 5)));
    EXPECT_FLOAT_EQ(0.0f, distance(Vec3(2), Vec3(2)));
}

TEST(MathTest, ColorLerpIsClampedPerChannel) {
    const Color mid = lerp(Color::black(), Color::white(), 0.5f);
    EXPECT_EQ((Color{0.5f, 0.5f, 0.5f, 1.0f}), mid);
    EXPECT_EQ(Color::red(), lerp(Color::clear(), Color::red(), 4.0f));
    EXPECT_EQ(Color::clear(), lerp(Color::clear(), Color::red(), -1.0f));
    // Alpha is blended like the colour channels: from 0 to 1 at a quarter gives 0.25.
    EXPECT_FLOAT_EQ(0.25f, lerp(Color::clear(), Color::white(), 0.25f).a);
    EXPECT_FALSE(Color::white() == Color::black());
}

}  // namespace
}  // namespace fps
