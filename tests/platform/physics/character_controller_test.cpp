/*
 * Checks a capsule-shaped character controller against floors, walls, steps, slopes, triggers and
 * its own child colliders. Most tests build a small scene, let the player settle with a few
 * zero-speed frames, then drive it through walk() or push() and compare where it ends with the
 * geometry. A frame is 0.02 s, so distances follow from speed x frames x 0.02. Grounded state and
 * collision flags come from the controller's moves, which is why a test has to move it before
 * reading them.
 */
#include "platform/physics/physics_test_fixture.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;
using ::testing::ElementsAre;

namespace {

// The gap the controller keeps between its capsule and what it touches. No test sets it on the
// controller, so this constant has to agree with the controller's own value.
constexpr float kSkin = 0.08f;

class CharacterControllerTest : public PhysicsTest {
protected:
    // A 2 m tall player whose object sits at its feet, standing on a floor whose top is y = 0.
    CharacterController* player(Vec3 feet = Vec3(0, 0.1f, 0)) {
        GameObject* o = object("Player", feet);
        o->set_tag("Player");
        auto* cc = o->add_component<CharacterController>();
        // With the centre 1 up and a height of 2, the capsule's lowest point is the object's
        // origin. feet() relies on this.
        cc->set_center(Vec3(0, 1, 0));
        cc->set_height(2);
        cc->set_radius(0.5f);
        return cc;
    }
    // Runs simple_move at `speed` for `frames` frames (one physics step each).
    void walk(CharacterController* cc, Vec3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // simple_move takes a speed and applies gravity itself, so a zero speed still lets the
            // player drop and settle. At 2 m/s a frame covers 0.04 m.
            cc->simple_move(speed);
            step(1);
        }
    }
    // Moves by `per_frame` for `frames` frames with a little gravity so the feet stay down.
    void push(CharacterController* cc, Vec3 per_frame, int frames) {
        for (int i = 0; i < frames; ++i) {
            // move takes a distance for this one call, not a speed, and the downward part has to
            // be supplied here.
            cc->move(per_frame + Vec3(0, -0.05f, 0));
            step(1);
        }
    }
    // Holds only while the capsule's bottom is at the object's origin; the height test changes
    // that and reads bounds() instead.
    float feet(CharacterController* cc) { return cc->game_object().position().y; }
};

TEST_F(CharacterControllerTest, WalksAlongTheFloorAndStaysGrounded) {
    floor();
    CharacterController* cc = player();
    walk(cc, Vec3(0), 10);
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_NEAR(feet(cc), kSkin, 0.02f) << "rests a skin width above the floor";
    walk(cc, Vec3(2, 0, 1), 50);
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_NEAR(cc->game_object().position().x, 2, 0.02f);
    EXPECT_NEAR(cc->game_object().position().z, 1, 0.02f);
    EXPECT_NEAR(feet(cc), kSkin, 0.02f);
    EXPECT_NEAR(cc->velocity().x, 2, 0.05f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.05f);
}

TEST_F(CharacterControllerTest, GroundedOnTheFloorButNotInTheAir) {
    floor();
    CharacterController* cc = player(Vec3(0, 3, 0));
    EXPECT_FALSE(cc->is_grounded());
    step(1);  // a frame has a delta time
    cc->simple_move(Vec3(0));
    EXPECT_FALSE(cc->is_grounded());
    EXPECT_LT(feet(cc), 3.0f) << "gravity pulls it down";
    step(1);
    // simple_move returns whether the player is grounded, so the lambda both moves it and ends the
    // wait. Falling about 2.9 m takes some 0.8 s, well within the 2 s limit.
    ASSERT_TRUE(run_until([&] { return cc->simple_move(Vec3(0)); }, 2.0));
    EXPECT_NEAR(feet(cc), kSkin, 0.02f);
    EXPECT_TRUE(cc->collision_flags() & kCollisionBelow);
    // Walking off the edge of the floor it falls again.
    engine().set_scene(std::make_unique<Scene>("Ledge"));
    // The top is at y = 0 and the edge at x = 1. The later walk would cover 60 x 0.06 = 3.6 m, so
    // most of its frames are left for the fall.
    box("Ledge", Vec3(0, -0.5f, 0), Vec3(2, 1, 2));
    cc = player();
    walk(cc, Vec3(0), 5);
    ASSERT_TRUE(cc->is_grounded());
    walk(cc, Vec3(3, 0, 0), 60);
    EXPECT_FALSE(cc->is_grounded());
    EXPECT_LT(feet(cc), -0.5f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
    floor();
    box("Wall", Vec3(2, 1, 0), Vec3(1, 4, 20));  // face at x = 1.5
    CharacterController* cc = player();
    walk(cc, Vec3(0), 5);
    // 40 frames of 0.1 ask for 4 m along both axes. Along x the wall ends the motion at 1.5 - 0.5
    // - 0.08 = 0.92, while z gets its full 4.
    push(cc, Vec3(0.1f, 0, 0.1f), 40);
    Vec3 p = cc->game_object().position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 0.03f) << "stopped a skin width from the wall";
    EXPECT_NEAR(p.z, 4, 0.05f) << "and kept going along it";
    EXPECT_TRUE(cc->collision_flags() & kCollisionSides);
    EXPECT_TRUE(cc->is_grounded());
}

TEST_F(CharacterControllerTest, DoesNotPassThroughAThinWallAtHighSpeed) {
    floor();
    box("Pane", Vec3(5, 1, 0), Vec3(0.05f, 4, 4));
    CharacterController* cc = player();
    walk(cc, Vec3(0), 5);
    // The whole 50 m goes into one call, so testing only the end position would miss a pane 0.05
    // thick. Swept properly, the centre stops near 4.975 - 0.5 - 0.08 = 4.4.
    cc->move(Vec3(50, 0, 0));
    EXPECT_LT(cc->game_object().position().x, 5 - 0.5f);
    EXPECT_GT(cc->game_object().position().x, 4);
    EXPECT_TRUE(cc->collision_flags() & kCollisionSides);
}

struct StepCase {
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsStepsNoHigherThanTheStepOffset) {
    floor();
    float h = GetParam().height;
    // Centring the box at half its height puts its underside on the floor and its top at y = h.
    box("Step", Vec3(3.5f, h / 2, 0), Vec3(4, h, 4));  // front face at x = 1.5
    CharacterController* cc = player();
    // The cases are chosen around this default, with 0.25 just below and 0.35 just above; another
    // default would make their expected results meaningless.
    ASSERT_FLOAT_EQ(cc->step_offset(), 0.3f);
    walk(cc, Vec3(0), 5);
    // An unhindered walk covers 60 x 0.04 = 2.4 m, enough to pass the face at 1.5 and stand on
    // top. A blocked player must end between x = 0.89 and 1.1.
    walk(cc, Vec3(2, 0, 0), 60);
    Vec3 p = cc->game_object().position();
    if (GetParam().climbs) {
        EXPECT_NEAR(p.y, h + kSkin, 0.03f);
        EXPECT_GT(p.x, 2.0f);
    } else {
        EXPECT_NEAR(p.y, kSkin, 0.03f);
        // Held at the step's face: its round bottom comes a little closer to low edges.
        EXPECT_GT(p.x, 1.5f - 0.5f - kSkin - 0.03f);
        EXPECT_LT(p.x, 1.5f - 0.4f);
    }
    EXPECT_TRUE(cc->is_grounded());
}

INSTANTIATE_TEST_SUITE_P(ControllerSteps, StepTest,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true},
                                           StepCase{0.35f, false}, StepCase{0.6f, false},
                                           StepCase{1.5f, false}));

struct SlopeCase {
    float degrees;
    bool climbs;
};

class SlopeTest : public CharacterControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, WalksUpSlopesWithinTheLimitAndStopsAtSteeperOnes) {
    floor();
    float a = GetParam().degrees;
    // A long thick slab tilted about z, its lower surface edge at x = 1.
    BoxCollider* ramp = box("Ramp", Vec3(0), Vec3(20, 1, 6));
    ramp->game_object().set_euler_angles(Vec3(0, 0, a));
    float rad = a * 3.14159265f / 180;
    // Put the slab so that its top face passes through (1, 0, 0).
    Vec3 top_normal(-std::sin(rad), std::cos(rad), 0);
    // Goes half the slab's length up the slope, then half its thickness down into it. At 40
    // degrees the centre is about (8.98, 6.05), and the low end of the top face meets the floor at
    // x = 1.
    ramp->game_object().set_position(Vec3(1, 0, 0) + Vec3(std::cos(rad), std::sin(rad), 0) * 10.0f -
                                     top_normal * 0.5f);
    CharacterController* cc = player(Vec3(-1, 0.1f, 0));
    walk(cc, Vec3(0), 5);
    // 100 frames at 2 m/s make 4 m, of which about 2 are spent reaching the ramp. The rest gives a
    // rise of roughly 0.7 at 20 degrees, above the 0.5 required.
    walk(cc, Vec3(2, 0, 0), 100);
    Vec3 p = cc->game_object().position();
    if (GetParam().climbs) {
        EXPECT_GT(p.y, 0.5f) << "walked up";
        EXPECT_TRUE(cc->is_grounded());
    } else {
        EXPECT_LT(p.y, 0.35f) << "did not climb";
        EXPECT_LT(p.x, 1.0f);
    }
}

// No test sets the slope limit; the cases place it somewhere between 40 and 55 degrees.
INSTANTIATE_TEST_SUITE_P(ControllerSlopes, SlopeTest,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{55, false},
                                           SlopeCase{70, false}));

TEST_F(CharacterControllerTest, HeightCanChangeWhileItStands) {
    floor();
    CharacterController* cc = player();
    cc->set_center(Vec3(0, 0.9f, 0));
    // The radius has to be small enough for the crouched height: a capsule 0.5 tall can't be wider
    // than 0.5, and this one is 0.4.
    cc->set_radius(0.2f);
    cc->set_height(1.8f);
    walk(cc, Vec3(0), 10);
    ASSERT_TRUE(cc->is_grounded());
    EXPECT_NEAR(cc->bounds().max.y, kSkin + 1.8f, 0.03f);

    // Crouched: the capsule shrinks about its centre and then drops to the floor.
    cc->set_height(0.5f);
    EXPECT_NEAR(cc->bounds().size().y, 0.5f, 1e-3f);
    walk(cc, Vec3(0), 25);
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_NEAR(cc->bounds().min.y, kSkin, 0.03f);
    // The ray comes straight down on the player, showing that physics queries see the crouched
    // shape and not the old one.
    auto head = Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->collider, cc);
    EXPECT_NEAR(head->point.y, kSkin + 0.5f, 0.03f);

    // Standing up again: pushed out of the floor, feet back on it.
    cc->set_height(1.8f);
    walk(cc, Vec3(0), 10);
    EXPECT_TRUE(cc->is_grounded());
    EXPECT_NEAR(cc->bounds().min.y, kSkin, 0.03f);
    EXPECT_NEAR(cc->bounds().max.y, kSkin + 1.8f, 0.03f);
}

TEST_F(CharacterControllerTest, EntersAndLeavesATriggerItWalksThrough) {
    floor();
    BoxCollider* zone = box("Zone", Vec3(3, 1, 0), Vec3(1, 2, 4));
    zone->set_is_trigger(true);
    ContactLog* zone_log = zone->game_object().add_component<ContactLog>();
    CharacterController* cc = player();
    ContactLog* player_log = cc->game_object().add_component<ContactLog>();
    walk(cc, Vec3(0), 5);
    // The zone spans x from 2.5 to 3.5. With a radius of 0.5 the player overlaps it while x is
    // between about 2 and 4, some 33 frames, so more than three stays is an easy bound.
    walk(cc, Vec3(3, 0, 0), 80);  // from x 0 to 4.8: through the zone and out
    EXPECT_EQ(zone_log->count("trigger_enter:Player"), 1);
    EXPECT_EQ(zone_log->count("trigger_exit:Player"), 1);
    EXPECT_GT(zone_log->count("trigger_stay:Player"), 3);
    EXPECT_EQ(player_log->count("trigger_enter:Zone"), 1);
    EXPECT_EQ(zone_log->lines.front(), "trigger_enter:Player");
    EXPECT_EQ(zone_log->lines.back(), "trigger_exit:Player");
    EXPECT_NEAR(cc->game_object().position().x, 4.8f, 0.02f) << "triggers never block it";
}

TEST_F(CharacterControllerTest, ATriggerSwitchedOnAroundItEntersAtTheNextStep) {
    floor();
    CharacterController* cc = player();
    walk(cc, Vec3(0), 5);
    BoxCollider* zone = box("Zone", Vec3(0, 1, 0), Vec3(4, 4, 4));
    zone->set_is_trigger(true);
    ContactLog* zone_log = zone->game_object().add_component<ContactLog>();
    // Switched off before any step runs, so the zone hasn't yet met the player standing inside it.
    zone->game_object().set_active(false);
    step(2);
    zone->game_object().set_active(true);
    // Activation alone sends nothing; the enter event comes with the physics step.
    EXPECT_THAT(zone_log->lines, ::testing::IsEmpty());
    step(1);
    EXPECT_THAT(zone_log->lines, ElementsAre("trigger_enter:Player"));
    // Standing still inside, it stays.
    walk(cc, Vec3(0), 2);
    EXPECT_THAT(zone_log->lines,
                ElementsAre("trigger_enter:Player", "trigger_stay:Player", "trigger_stay:Player"));
}

TEST_F(CharacterControllerTest, ItsOwnChildCollidersDoNotBlockIt) {
    floor();
    CharacterController* cc = player();
    // A hit box on the player, sticking out in front of it.
    box("HitBox", Vec3(0.6f, 1, 0), Vec3(0.6f, 0.6f, 0.6f), &cc->game_object());
    walk(cc, Vec3(0), 5);
    // The hit box reaches x = 0.9, past the capsule's radius of 0.5. If it blocked its owner, the
    // player couldn't cover the full 25 x 0.04 = 1 m.
    walk(cc, Vec3(2, 0, 0), 25);
    EXPECT_NEAR(cc->game_object().position().x, 1, 0.02f);
}

TEST_F(CharacterControllerTest, MoveOnASwitchedOffControllerIsReported) {
    floor();
    CharacterController* cc = player();
    cc->set_enabled(false);
    EXPECT_EQ(cc->move(Vec3(1, 0, 0)), kCollisionNone);
    EXPECT_FLOAT_EQ(cc->game_object().position().x, 0);
    require_error("move called on a controller that is not active");
}

}  // namespace
