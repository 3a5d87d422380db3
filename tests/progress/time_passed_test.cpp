// The level clock.

#include "progress/services_fixture.h"

#include "progress/time_passed.h"

namespace fps::test {
namespace {

// Adds nothing to the shared fixture; it gives the clock's tests a suite name of their own.
class TimePassedTest : public ServicesTest {};

TEST_F(TimePassedTest, LevelLoadedFromAStoppedPageRunsAtNormalSpeed) {
    // Time is stopped before the level is built, so the scale of 1 found right afterwards can only
    // come from the level's start.
    Time::set_time_scale(0);
    LevelScene s = build_level_scene(scene(), LevelFlag::ThirdLevel);
    EXPECT_EQ(Time::time_scale(), 1.0f);
    EXPECT_TRUE(s.clock->GameinRun);
    EXPECT_EQ(s.clock->HeadShotsNumber, 0);
    advance(1.0);
    EXPECT_NEAR(s.clock->CurrentTime, 1.0f, 0.02f);
}

TEST_F(TimePassedTest, ClockStandsWhileAPageHoldsTimeAtZero) {
    LevelScene s = build_level_scene(scene(), LevelFlag::FifthLevel);
    advance(0.5);
    const float before = s.clock->CurrentTime;
    Time::set_time_scale(0);
    advance(2.0);
    EXPECT_FLOAT_EQ(s.clock->CurrentTime, before);
    Time::set_time_scale(0.5f);
    advance(1.0);
    // One second at half speed adds 0.5 to the clock.
    EXPECT_NEAR(s.clock->CurrentTime, before + 0.5f, 0.02f) << "scaled game time";
}

TEST_F(TimePassedTest, StartsOnlyOnTheFirstEnable) {
    LevelScene s = build_level_scene(scene(), LevelFlag::FirstLevelNew);
    advance(0.5);
    s.clock->game_object().set_active(false);
    // The pause begins while the clock is off, so start-up work repeated on re-enabling would show
    // as a scale of 1.
    Time::set_time_scale(0);
    s.clock->game_object().set_active(true);
    EXPECT_EQ(Time::time_scale(), 0.0f) << "a re-enabled clock leaves the pause alone";
}

}  // namespace
}  // namespace fps::test
