// Damped look rotation: range clamps, the damping, the angle wrap and the pointer mode.

#include "support/engine_fixture.h"

#include "combat/mouse_rotator.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"

namespace fps::test {
namespace {

// Each test puts a rotator on a bare object, feeds it mouse axes or a pointer position, runs
// frames and compares the target angles, the smoothed angles and the object's real rotation.
// Angles are in degrees, with pitch in x and yaw in y. view_angles measures against rest_, so a
// test with a turned rest has to set rest_ and pass the same rotation to build. Every build
// replaces the rotator pointer, so the looping tests destroy the old object first.
class MouseRotatorTest : public EngineTest {
protected:
    MouseRotator* build(Vec2 range, Quat rest = Quat(1, 0, 0, 0)) {
        GameObject* rig = scene().create_object("Seat");
        // Set before the component is added, so the rotator finds the object already in its rest
        // rotation.
        rig->set_local_rotation(rest);
        rotator = rig->add_component<MouseRotator>();
        rotator->rotationRange = range;
        return rotator;
    }
    // The view direction relative to the rest rotation, as (pitch up, yaw right) in degrees.
    Vec2 view_angles() const {
        // Takes the rest rotation out, so an untouched view gives (0, 0) whatever the rest is.
        const Quat relative = glm::inverse(rest_) * rotator->game_object().local_rotation();
        const Vec3 f = rotate(relative, Vec3(0, 0, 1));
        // The clamp keeps rounding from pushing the value past 1, where asin gives no number.
        return {glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))), glm::degrees(std::atan2(f.x, f.z))};
    }

    Quat rest_{1, 0, 0, 0};
    MouseRotator* rotator = nullptr;
    InputSource input;
};

TEST_F(MouseRotatorTest, TheViewStaysWithinHalfTheRangeAroundItsRest) {
    struct Case {
        float mouse_x;
        float mouse_y;
        float yaw;
        float pitch;
    };
    // A range of (40, 90) allows 45 degrees of yaw and 20 of pitch either way.
    const Case cases[] = {{5, 0, 45, 0}, {-5, 0, -45, 0}, {0, 5, 0, 20}, {0, -5, 0, -20}, {1, 1, 45, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse_x << ", " << c.mouse_y);
        build({40, 90});
        input.set_axis("Mouse X", c.mouse_x);
        input.set_axis("Mouse Y", c.mouse_y);
        // Long enough for the target to hit its limit and for the smoothed view to settle near it;
        // the view is still compared more loosely than the target.
        advance(3);
        EXPECT_NEAR(rotator->targetAngles.y, c.yaw, 1e-4);
        EXPECT_NEAR(rotator->targetAngles.x, c.pitch, 1e-4);
        const Vec2 view = view_angles();
        EXPECT_NEAR(view.y, c.yaw, 0.05);
        EXPECT_NEAR(view.x, c.pitch, 0.05);
        // The input source is shared by all cases, so a held axis would go on turning the next
        // rotator.
        input.set_axis("Mouse X", 0);
        input.set_axis("Mouse Y", 0);
        destroy(&rotator->game_object());
        step();
    }
}

TEST_F(MouseRotatorTest, TheViewFollowsTheTargetWithDamping) {
    build({70, 70});
    rotator->rotationSpeed = 20;
    rotator->dampingTime = 0.2f;
    input.add_axis_delta("Mouse X", 1);  // one frame of input: the target jumps 20 degrees
    step(2);
    ASSERT_NEAR(rotator->targetAngles.y, 20, 1e-4);
    const float early = rotator->followAngles.y;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 10.0f) << "the view does not jump to the target";
    // One damping time later the view is past halfway but has not arrived.
    advance(0.2);
    EXPECT_GT(rotator->followAngles.y, 10.0f);
    EXPECT_LT(rotator->followAngles.y, 20.0f);
    advance(2);
    EXPECT_NEAR(rotator->followAngles.y, 20, 0.05);
    EXPECT_NEAR(view_angles().y, 20, 0.1);
}

TEST_F(MouseRotatorTest, RotationSpeedScalesTheLookInput) {
    // Allows 180 degrees either way, so no clamp hides the scaling: 2 * 3.75 = 7.5 and -1 * 3.75 =
    // -3.75.
    build({360, 360});
    rotator->rotationSpeed = 3.75f;
    input.add_axis_delta("Mouse X", 2);
    input.add_axis_delta("Mouse Y", -1);
    step(2);
    EXPECT_NEAR(rotator->targetAngles.y, 7.5f, 1e-4);
    EXPECT_NEAR(rotator->targetAngles.x, -3.75f, 1e-4);
}

TEST_F(MouseRotatorTest, TargetAndSmoothedYawWrapTogetherPast180) {
    // The yaw limit is 360 degrees either way, so 190 is changed by the wrap alone: 190 - 360 =
    // -170, and 185 becomes -175.
    build({70, 720});
    step();  // start
    rotator->rotationSpeed = 0;
    rotator->targetAngles = {0, 190, 0};
    rotator->followAngles = {0, 185, 0};
    step();
    EXPECT_NEAR(rotator->targetAngles.y, -170, 1e-4);
    // The smoothed yaw moves from -175 towards -170, not the long way round through 0.
    EXPECT_GT(rotator->followAngles.y, -175.0f);
    EXPECT_LE(rotator->followAngles.y, -170.0f);

    rotator->targetAngles = {-200, 0, 0};
    rotator->followAngles = {-195, 0, 0};
    step();
    EXPECT_NEAR(rotator->targetAngles.x, 35, 1e-4) << "wrapped to 160, then clamped to half the pitch range";
    // -195 wraps to 165 and then starts towards 35, so the wide tolerance leaves room for one
    // frame of damping.
    EXPECT_NEAR(rotator->followAngles.x, 165, 10) << "wrapped with the target";
}

TEST_F(MouseRotatorTest, AbsoluteModeMapsThePointerAcrossTheRange) {
    struct Case {
        Vec2 pointer;
        float yaw;
        float pitch;
    };
    // Yaw is (x / 1920 - 0.5) * 90, so 960 gives 0. A pointer outside the screen stops at the edge
    // values.
    const Case cases[] = {
        {{1920, 1080}, 45, 20},
        {{0, 0}, -45, -20},
        {{960, 540}, 0, 0},
        {{4000, -50}, 45, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        build({40, 90});
        rotator->relative = false;
        input.set_pointer(c.pointer);
        step(2);
        EXPECT_NEAR(rotator->targetAngles.y, c.yaw, 1e-3);
        EXPECT_NEAR(rotator->targetAngles.x, c.pitch, 1e-3);
        // The raw pointer position is kept, so 4000 stays 4000 although the yaw stops at 45.
        EXPECT_EQ(rotator->inputH, c.pointer.x);
        destroy(&rotator->game_object());
        step();
    }
}

TEST_F(MouseRotatorTest, TheTurnIsAboutTheRestRotation) {
    rest_ = euler_to_quat({0, 90, 0});
    build({70, 70}, rest_);
    input.set_axis("Mouse X", 5);
    advance(3);
    EXPECT_NEAR(view_angles().y, 35, 0.05);
    const Vec3 forward = rotate(rotator->game_object().local_rotation(), Vec3(0, 0, 1));
    // The rest yaw of 90 plus the limit of 35, half of the range of 70.
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 125, 0.1);
}

}  // namespace
}  // namespace fps::test
