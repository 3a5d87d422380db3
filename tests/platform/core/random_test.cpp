/*
 * Checks the static Random generator in two ways: exact outputs for fixed seeds, and bounds or
 * statistical limits over many draws. The fixture reseeds before each test, so what a test draws
 * does not depend on the tests that ran before it, and a tolerance is met or missed the same way
 * on each run. Whole numbers, reals, points and chances all come from one sequence, so adding or
 * removing a draw inside a test shifts the results of the draws after it.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace fps {
namespace {

class RandomTest : public ::testing::Test {
protected:
    // The statistical limits below are met by this fixed sequence. Another seed gives other
    // counts, which may fall outside the narrower limits.
    void SetUp() override { Random::seed(1234); }
};

TEST_F(RandomTest, GeneratorMatchesItsPublishedDefinition) {
    // xoshiro256** with SplitMix64 seeding, checked against an independent implementation.
    // If these change, every seeded session in the game plays differently.
    Random::seed(0);
    EXPECT_EQ(0x99ec5f36cb75f2b4ULL, Random::next_u64());
    EXPECT_EQ(0xbf6e1f784956452aULL, Random::next_u64());
    EXPECT_EQ(0x1a5f849d4933e6e0ULL, Random::next_u64());
    EXPECT_EQ(0x6aa594f1262d2d2cULL, Random::next_u64());
    // The mapping from bits to whole numbers is fixed too.
    Random::seed(42);
    std::vector<int> draws;
    // The raw checks above would still pass if range() turned bits into whole numbers differently;
    // this list would not.
    for (int i = 0; i < 12; ++i) draws.push_back(Random::range(3, 6));
    EXPECT_EQ((std::vector<int>{3, 4, 5, 5, 5, 5, 5, 5, 5, 4, 5, 3}), draws);
}

TEST_F(RandomTest, WholeNumberRangeExcludesTheUpperBound) {
    std::map<int, int> seen;
    // Indexing the map creates a missing key with count zero, so a value outside 3 to 5 adds a key
    // of its own and the size check fails.
    for (int i = 0; i < 3000; ++i) ++seen[Random::range(3, 6)];
    ASSERT_EQ(3u, seen.size()) << "expected exactly 3, 4 and 5";
    for (int v : {3, 4, 5}) {
        // The standard deviation of a count is sqrt(3000 * 1/3 * 2/3), about 26, so 150 either way
        // is nearly six deviations.
        EXPECT_GT(seen[v], 850) << v;  // about 1000 each
        EXPECT_LT(seen[v], 1150) << v;
    }

    std::set<int> negative;
    // The bounds straddle zero, where rounding towards zero instead of down would draw the wrong
    // values. Comparing sets finds missing values as well as extra ones.
    for (int i = 0; i < 1000; ++i) negative.insert(Random::range(-2, 1));
    EXPECT_EQ((std::set<int>{-2, -1, 0}), negative);
}

TEST_F(RandomTest, WholeNumberRangeDegenerateBounds) {
    struct Case {
        int a, b, expected;
    };
    // An empty range (5, 5) or a reversed one (7, 3) gives back the first bound, and a range one
    // wide has a single answer. In the last pair, b - a does not fit in an int.
    const Case cases[] = {{2, 3, 2}, {5, 5, 5}, {7, 3, 7}, {-1, 0, -1}, {INT_MAX, INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        for (int i = 0; i < 100; ++i) ASSERT_EQ(c.expected, Random::range(c.a, c.b)) << c.a << ", " << c.b;
    }
}

TEST_F(RandomTest, WholeNumberRangeSpanningEveryIntStaysInside) {
    bool saw_negative = false;
    bool saw_positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, too large for an int. No lower check is needed, since no int
        // is below INT_MIN.
        const int v = Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        saw_negative |= v < 0;
        saw_positive |= v > 0;
    }
    EXPECT_TRUE(saw_negative && saw_positive);
}

TEST_F(RandomTest, RealRangeIncludesBothBoundsAndWorksBackwards) {
    struct Case {
        float a, b;
    };
    // One pair is reversed. The width of -FLT_MAX to FLT_MAX overflows a float to infinity, which
    // is why each draw is also tested for being finite.
    const Case cases[] = {{0, 1}, {-5, 5}, {2, -3}, {10, 10.5f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f}};
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        // Worked out in double because the widest span is twice FLT_MAX. For -5 to 5 it is 0.1, so
        // the 2000 draws must reach below -4.9 and above 4.9.
        const double one_percent = (static_cast<double>(hi) - lo) * 0.01;
        // Each extreme starts at the opposite bound, so the first draw can move both.
        float min_seen = hi;
        float max_seen = lo;
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            min_seen = std::min(min_seen, v);
            max_seen = std::max(max_seen, v);
        }
        // Spread over the whole interval, not bunched at one end.
        EXPECT_LT(min_seen, lo + one_percent) << c.a << ".." << c.b;
        EXPECT_GT(max_seen, hi - one_percent) << c.a << ".." << c.b;
    }
    EXPECT_EQ(4.0f, Random::range(4.0f, 4.0f));
}

TEST_F(RandomTest, ValueIsUniformOnZeroToOne) {
    double sum = 0.0;
    int low_quarter = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        low_quarter += v < 0.25f;
    }
    // The mean of 20000 uniform draws has a deviation of about 0.002, and the quarter count one of
    // about 61, so both limits are close to five deviations.
    EXPECT_NEAR(0.5, sum / 20000.0, 0.01);
    EXPECT_NEAR(5000, low_quarter, 300);
}

TEST_F(RandomTest, SameSeedRepeatsTheSequenceAndOtherSeedsDiffer) {
    // Reseeds, then mixes every kind of draw, so a value left over from an earlier sample would
    // show up as a difference in the second run with seed 7.
    auto sample = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 10; ++i) {
            out.push_back(static_cast<float>(Random::range(0, 1000)));
            out.push_back(Random::value());
            out.push_back(Random::range(-2.0f, 2.0f));
            const Vec3 p = Random::inside_unit_sphere();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const std::vector<float> first = sample(7);
    EXPECT_EQ(first, sample(7));
    EXPECT_NE(first, sample(8));
    EXPECT_NE(first, sample(0));
}

TEST_F(RandomTest, PointsInAndOnTheUnitSphereAndCircle) {
    Vec3 sum_in(0);
    Vec3 sum_on(0);
    int octants[8] = {};
    int outer_shell = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const Vec3 in = Random::inside_unit_sphere();
        ASSERT_LE(glm::length(in), 1.0f);
        sum_in += in;
        // Each negative axis sets one bit of the index: x adds 1, y adds 2 and z adds 4, so signs
        // (-, +, -) count in octant 5.
        ++octants[(in.x < 0) + 2 * (in.y < 0) + 4 * (in.z < 0)];
        outer_shell += glm::length(in) > 0.7937f;  // the outer half of the ball's volume

        const Vec3 on = Random::on_unit_sphere();
        ASSERT_NEAR(1.0f, glm::length(on), 1e-6f);
        sum_on += on;

        const Vec2 c = Random::inside_unit_circle();
        ASSERT_LE(glm::length(c), 1.0f);
    }
    // Points spread evenly around the centre cancel out, so a mean far from zero would reveal a
    // favoured direction.
    EXPECT_LT(glm::length(sum_in / float(n)), 0.05f);
    EXPECT_LT(glm::length(sum_on / float(n)), 0.05f);
    for (int count : octants) EXPECT_NEAR(n / 8, count, 120);
    // Uniform in volume, not in radius: half the points lie beyond the cube root of 1/2.
    EXPECT_NEAR(n / 2, outer_shell, 150);
}

TEST_F(RandomTest, ChanceHonoursItsProbability) {
    for (int i = 0; i < 500; ++i) {
        ASSERT_FALSE(Random::chance(0.0f));
        ASSERT_FALSE(Random::chance(-1.0f));
        ASSERT_TRUE(Random::chance(1.0f));
    }
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Random::chance(0.25f);
    // The deviation is sqrt(10000 * 0.25 * 0.75), about 43, so 150 is about three and a half
    // deviations.
    EXPECT_NEAR(2500, hits, 150);
}

}  // namespace
}  // namespace fps
