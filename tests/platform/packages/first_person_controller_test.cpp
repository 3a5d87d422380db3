/*
 * Drives a first-person player with simulated input and checks how it walks, turns, plays
 * footsteps and behaves when disabled or incomplete. The fixture builds and settles the player
 * first; a test then sets axes or keys, lets frames run, and compares the change in position,
 * angles or sound count with worked values. Input stays as set until it is released, so it carries
 * over from one run of frames to the next. The turning test swaps in a new scene for each case and
 * has to refill the fixture's pointers.
 */
#include "platform/packages/first_person_controller.h"

#include "platform/audio/audio.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "support/engine_fixture.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

// A player standing on a wide floor, turned to face +X so that moving along its own axes and
// moving along the world's give different answers.
class FirstPersonControllerTest : public EngineTest {
protected:
    FirstPersonControllerTest() {
        // The box is 1 thick and centred at y = -0.5, which puts the floor's top at y = 0.
        GameObject* floor = scene().create_object("Floor");
        floor->set_position({0, -0.5f, 0});
        floor->add_component<BoxCollider>()->set_size({400, 1, 400});

        player = scene().create_object("Player");
        player->set_position({0, 1.1f, 0});
        player->set_euler_angles({0, 90, 0});
        cc = player->add_component<CharacterController>();
        fpc = player->add_component<FirstPersonController>();
        eye = scene().create_object("Eye", player);
        eye->set_local_position({0, 0.8f, 0});
        eye->add_component<Camera>();
        step(10);  // settle on the floor
    }

    // World z lands in the y of the result, so moved.y further down is motion along z, not height.
    Vec2 ground_position() const { return {player->position().x, player->position().z}; }

    GameObject* player = nullptr;
    GameObject* eye = nullptr;
    CharacterController* cc = nullptr;
    FirstPersonController* fpc = nullptr;
    InputSource input;
};

}  // namespace

TEST_F(FirstPersonControllerTest, WalksAndRunsAtItsSpeedsAlongItsOwnAxes) {
    struct Case {
        const char* what;
        float horizontal, vertical;
        bool sprint;
        Vec2 velocity;  // world x, z in metres per second (the player faces +X)
    };
    // Two full axes simply added would give 5 x sqrt(2) = 7.07 m/s; the expected speed stays 5,
    // which is 3.54 along each axis.
    const float d = 5.0f / std::sqrt(2.0f);
    // At yaw 90 the player's forward is +X and its right is -Z, hence the negative z for walking
    // right.
    const Case cases[] = {
        {"walk forward", 0, 1, false, {5, 0}},
        {"run forward", 0, 1, true, {10, 0}},
        {"walk right", 1, 0, false, {0, -5}},
        {"run back", 0, -1, true, {-10, 0}},
        {"diagonal is not faster", 1, 1, false, {d, -d}},
        {"half stick", 0, 0.5f, false, {2.5f, 0}},
        {"standing still", 0, 0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.set_axis("Horizontal", c.horizontal);
        input.set_axis("Vertical", c.vertical);
        if (c.sprint) input.press_key("LeftShift");
        // One player runs through all the cases without being put back, so each distance is
        // measured from where the previous case left it.
        Vec2 from = ground_position();
        advance(1.0);
        // Checked while the key is still held. The last case shows that sprint counts as not
        // walking even when the player stands still.
        EXPECT_EQ(fpc->is_walking, !c.sprint);
        Vec2 moved = ground_position() - from;
        EXPECT_NEAR(moved.x, c.velocity.x, 0.05f);
        EXPECT_NEAR(moved.y, c.velocity.y, 0.05f);
        EXPECT_TRUE(cc->is_grounded());
        input.release_all();
        step(2);
    }
}

TEST_F(FirstPersonControllerTest, SpeedsWrittenByTheGameTakeEffectAtOnce) {
    fpc->walk_speed = 1.6f;  // crouched
    fpc->run_speed = 3.2f;
    input.set_axis("Vertical", 1);
    advance(1.0);
    EXPECT_NEAR(ground_position().x, 1.6f, 0.05f);
    input.press_key("LeftShift");
    // The stick is still held forward, so only the key changes between the two measurements.
    Vec2 from = ground_position();
    advance(1.0);
    EXPECT_NEAR(ground_position().x - from.x, 3.2f, 0.05f);
}

TEST_F(FirstPersonControllerTest, TurnsByTheMouseAxesTimesItsSensitivities) {
    struct Case {
        float x_sensitivity, y_sensitivity;
        float mouse_x, mouse_y;
        int frames;
        float yaw, pitch;  // degrees after the frames (the body starts at yaw 90)
    };
    // Positive pitch looks down, so a positive mouse y gives a negative pitch. In the fourth case
    // 10 x 10 x 4 = 400 degrees of turn ends at -90.
    const Case cases[] = {
        {2, 2, 1.5f, 0, 10, 120, 0},   // 10 frames x 1.5 x 2 = 30 to the right
        {1, 0.5f, -2, 4, 5, 80, -10},  // left; up by 5 x 4 x 0.5
        {2, 2, 0, -3, 4, 90, 24},      // down
        {4, 4, 0, 10, 10, 90, -90},    // up, stopped at the limit
        {0, 0, 5, 5, 5, 90, 0},        // zero sensitivity: no turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sensitivity " << c.x_sensitivity << "/" << c.y_sensitivity
                                          << " mouse " << c.mouse_x << "/" << c.mouse_y);
        // The fixture's objects belong to the replaced scene, so player, fpc and eye must be set
        // again before use. The new scene has no floor, which doesn't matter because only angles
        // are checked.
        engine().set_scene(std::make_unique<Scene>());  // fresh player, same numbers
        player = scene().create_object("Player");
        player->set_euler_angles({0, 90, 0});
        player->add_component<CharacterController>();
        fpc = player->add_component<FirstPersonController>();
        eye = scene().create_object("Eye", player);
        eye->add_component<Camera>();
        fpc->x_sensitivity = c.x_sensitivity;
        fpc->y_sensitivity = c.y_sensitivity;

        input.set_axis("Mouse X", c.mouse_x);
        input.set_axis("Mouse Y", c.mouse_y);
        step(c.frames);
        input.release_all();
        step(3);  // no input: no further turn

        // Compared through delta_angle because an angle read back from a transform may differ by a
        // full turn, such as 350 for -10. The controller's own pitch is signed and compared
        // directly.
        float yaw = player->euler_angles().y;
        EXPECT_NEAR(delta_angle(yaw, c.yaw), 0.0f, 1e-2f) << "yaw " << yaw;
        EXPECT_NEAR(fpc->pitch(), c.pitch, 1e-3f);
        // Pitch goes to the camera only; the body stays upright.
        EXPECT_NEAR(glm::length(player->up() - Vec3(0, 1, 0)), 0.0f, 1e-5f);
        float cam_pitch = eye->local_euler_angles().x;
        EXPECT_NEAR(delta_angle(cam_pitch, c.pitch), 0.0f, 1e-2f) << "camera pitch " << cam_pitch;
    }
}

TEST_F(FirstPersonControllerTest, PlaysItsFootstepsInTurnWhileWalkingOnTheGround) {
    auto step_a = std::make_shared<AudioClip>();
    step_a->length = 30;
    auto step_b = std::make_shared<AudioClip>();
    step_b->length = 30;
    auto* source = player->add_component<AudioSource>();
    fpc->footstep_sounds = {step_a, AssetRef<AudioClip>(), step_b};  // an empty slot is skipped
    // The interval keeps step points off the measured distances: the third falls at 4.89 m of 5,
    // the ninth at 14.67 m of 15. An interval of 1.25 would put a step right at 5 m, where
    // rounding decides the count.
    fpc->step_interval = 1.63f;
    input.set_axis("Vertical", 1);
    advance(1.0);  // 5 m: steps at 1.63, 3.26 and 4.89 m
    EXPECT_EQ(source->one_shot_count(), 3);
    input.press_key("LeftShift");
    advance(1.0);  // 10 m more, 15 m in all: nine steps
    EXPECT_EQ(source->one_shot_count(), 9);
    input.release_all();
    advance(1.0);
    EXPECT_EQ(source->one_shot_count(), 9);
}

TEST_F(FirstPersonControllerTest, DoesNothingWhileSwitchedOff) {
    fpc->set_enabled(false);
    Vec2 from = ground_position();
    input.set_axis("Vertical", 1);
    input.set_axis("Mouse X", 5);
    input.press_key("LeftShift");
    advance(1.0);
    EXPECT_NEAR(glm::length(ground_position() - from), 0.0f, 1e-4f);
    EXPECT_NEAR(delta_angle(player->euler_angles().y, 90), 0.0f, 1e-3f);
    // Shift is held, yet the flag keeps its earlier value because a disabled controller doesn't
    // update it.
    EXPECT_TRUE(fpc->is_walking);
    // The mouse axis is cleared before enabling, or the player would turn away from +X and spoil
    // the distance. Forward is still held: 0.5 s at 5 m/s is 2.5 m.
    input.set_axis("Mouse X", 0);
    input.release_key("LeftShift");
    fpc->set_enabled(true);
    advance(0.5);
    EXPECT_NEAR(ground_position().x - from.x, 2.5f, 0.05f);
}

TEST_F(FirstPersonControllerTest, WithoutACharacterControllerItLogsOnceAndStaysPut) {
    GameObject* ghost = scene().create_object("Ghost");
    ghost->set_position({0, 5, 0});
    ghost->add_component<FirstPersonController>();
    input.set_axis("Vertical", 1);
    advance(1.0);
    EXPECT_EQ(ghost->position(), Vec3(0, 5, 0));
    // A whole second of frames ran, so a count of one shows that the message isn't repeated every
    // frame.
    EXPECT_EQ(log().count("FirstPersonController on 'Ghost' has no enabled CharacterController"), 1);
    expect_error("has no enabled CharacterController");
}
