// Camera shake: how long a shake lasts, where the camera goes, and stopping it from outside.

#include "support/engine_fixture.h"

#include "combat/camera_shake.h"

namespace fps::test {
namespace {

// Runs a shake on a camera parented to a rig and follows its local position, the ShouldShake flag
// and the remaining Duration. Setting ShouldShake starts a shake; each physics step then spends
// the step time multiplied by SlowDownAmount from Duration. When the budget is gone the component
// clears the flag, puts the camera back at rest and refills Duration. build() has to run first,
// since it also takes the step in which the rest position and full budget are recorded.
class CameraShakeTest : public EngineTest {
protected:
    CameraShake* build(float power, float duration, float slow_down) {
        GameObject* rig = scene().create_object("GunnerRig");
        GameObject* cam = scene().create_object("Camera", rig);
        cam->set_local_position(rest);
        shake = rig->add_component<CameraShake>();
        shake->camera = cam;
        shake->Power = power;
        shake->Duration = duration;
        shake->SlowDownAmount = slow_down;
        step();  // start: rest position and budget taken
        return shake;
    }
    Vec3 offset() const { return shake->camera->local_position() - rest; }

    // Rest is away from the origin, so a camera wrongly reset to zero would not pass as being back
    // at rest.
    const Vec3 rest{0.5f, 1.6f, -0.2f};
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AShakeLastsItsBudgetOverTheRateAndEndsAtRest) {
    struct Case {
        float duration;
        float slow_down;
        int steps_shaking;  // physics steps of 0.02 s that move the camera
    };
    // The step count is duration / (0.02 * slow_down): 1 / 0.04 = 25, 0.5 / 0.02 = 25 and 0.2 /
    // 0.02 = 10.
    const Case cases[] = {{1, 2, 25}, {0.5f, 1, 25}, {0.2f, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " / " << c.slow_down);
        build(0.3f, c.duration, c.slow_down);
        EXPECT_EQ(shake->StartPosition, rest);
        EXPECT_EQ(shake->InitialDuration, c.duration);

        shake->ShouldShake = true;
        int moved = 0;
        float largest = 0;
        for (int i = 0; i < 200 && shake->ShouldShake; ++i) {
            const Vec3 before = shake->camera->local_position();
            engine().frame(Time::fixed_delta_time());  // exactly one physics step
            // The flag is read again after the frame so that the closing step, which moves the
            // camera back to rest, is not counted as shaking.
            if (shake->ShouldShake && shake->camera->local_position() != before) ++moved;
            largest = std::max(largest, glm::length(offset()));
        }
        EXPECT_NEAR(moved, c.steps_shaking, 1);
        EXPECT_LE(largest, 0.3f + 1e-5f);
        EXPECT_GT(largest, 0.0f);
        EXPECT_FALSE(shake->ShouldShake);
        EXPECT_EQ(shake->camera->local_position(), rest);
        EXPECT_EQ(shake->Duration, c.duration) << "the budget is restored for the next shake";
        // Each case builds its own rig under the same name, so the old one is removed before the
        // next lookup by that name.
        destroy(scene().find("GunnerRig"));
        step();
    }
}

TEST_F(CameraShakeTest, ANewShakeRunsTheFullLengthAgain) {
    build(0.1f, 0.2f, 1);
    for (int round = 0; round < 2; ++round) {
        shake->ShouldShake = true;
        int steps = 0;
        while (shake->ShouldShake && steps < 100) {
            engine().frame(Time::fixed_delta_time());
            ++steps;
        }
        // Ten steps spend 0.2 at 0.02 each, and one more ends the shake; this loop counts that
        // closing step too. A budget not refilled would cut the second round short.
        EXPECT_NEAR(steps, 11, 1) << "round " << round;
    }
}

TEST_F(CameraShakeTest, ClearingFromOutsideStopsWhereItIsAndKeepsTheSpentBudget) {
    build(0.3f, 1, 1);
    shake->ShouldShake = true;
    for (int i = 0; i < 10; ++i) engine().frame(Time::fixed_delta_time());
    shake->ShouldShake = false;
    const Vec3 where = shake->camera->local_position();
    const float budget = shake->Duration;
    step(20);
    EXPECT_EQ(shake->camera->local_position(), where);
    EXPECT_NE(where, rest);
    EXPECT_EQ(shake->Duration, budget);
    // Ten steps of 0.02 s at rate 1 spend 0.2 of the budget of 1. Clearing the flag by hand skips
    // the refill and the return to rest.
    EXPECT_NEAR(budget, 0.8f, 1e-4f);
}

TEST_F(CameraShakeTest, WithoutASlowDownItShakesUntilToldToStop) {
    build(0.3f, 1, 0);
    shake->ShouldShake = true;
    // Five seconds is well past the 1 s budget, but a rate of 0 takes nothing from it, so the
    // shake never ends by itself.
    advance(5);
    EXPECT_TRUE(shake->ShouldShake);
    EXPECT_EQ(shake->Duration, 1.0f);
}

TEST_F(CameraShakeTest, IdleItLeavesTheCameraAlone) {
    build(0.3f, 1, 1);
    advance(1);
    EXPECT_EQ(shake->camera->local_position(), rest);
}

}  // namespace
}  // namespace fps::test
