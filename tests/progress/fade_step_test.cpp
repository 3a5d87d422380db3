// The music fades: a fade run at the 0.02-s fixed step lands exactly on its end value and holds it.

#include <gtest/gtest.h>

#include "progress/fade_step.h"

#include "platform/core/math.h"

#include <cmath>

namespace fps {
namespace {

constexpr float kStep = 0.02f;

TEST(FadeStepTest, FadesAtTheFixedStepEndExactlyOnTheirEndValueAndHoldIt) {
    struct Case {
        const char* name;
        float seconds;
        float from, to;
        bool by_division;  // dt / seconds, else dt * rate
    };
    const Case cases[] = {
        {"10 s in to 0.6", 10, 0, 0.6f, true},   {"12 s out from 0.4", 12, 0.4f, 0, true},
        {"12 s in to 0.6", 12, 0, 0.6f, true},   {"8 s in to 1", 8, 0, 1, false},
        {"8 s in to 0.75", 8, 0, 0.75f, false},  {"8 s in to 0.8", 8, 0, 0.8f, false},
        {"4 s out from 0.6", 4, 0.6f, 0, false}, {"4 s out from 1", 4, 1, 0, false},
        {"4 s out from 0.8", 4, 0.8f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float rate = 1 / c.seconds;
        const float advance = c.by_division ? kStep / c.seconds : kStep * rate;
        const int steps = static_cast<int>(std::lround(c.seconds / kStep));
        float progress = 0;
        float volume = c.from;
        float before_end = c.from;
        for (int i = 0; i < steps - 2; ++i) volume = fade_step(progress, advance, c.from, c.to);
        before_end = volume;
        EXPECT_NE(before_end, c.to) << "still short of the end two steps before its time";
        // Accumulated steps may fall a hair short of 1; a step or two more ends it.
        for (int i = 0; i < 4; ++i) volume = fade_step(progress, advance, c.from, c.to);
        EXPECT_EQ(volume, c.to);
        for (int i = 0; i < 100; ++i) volume = fade_step(progress, advance, c.from, c.to);
        EXPECT_EQ(volume, c.to) << "held once over";
        EXPECT_GT(progress, 1) << "the progress itself keeps growing";
    }
}

TEST(FadeStepTest, TheFactorIsClampedAtBothEnds) {
    EXPECT_EQ(lerp(0.6f, 0, 2.5f), 0.0f);
    EXPECT_EQ(lerp(0, 0.6f, -1), 0.0f);
    EXPECT_FLOAT_EQ(lerp(0, 0.6f, 0.5f), 0.3f);
    // A fade-out whose progress starts at 0.6 drops at once to about 0.24.
    float progress = 0.6f;
    EXPECT_NEAR(fade_step(progress, kStep * 0.25f, 0.6f, 0), 0.2370f, 1e-4);
}

}  // namespace
}  // namespace fps
