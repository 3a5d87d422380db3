/*
 * Checks rigid bodies in the physics world: gravity, forces, explosions, kinematic motion,
 * compound bodies, sleep, repeatability and refused input. Tests place colliders, attach a body,
 * and usually run one step so that the body is in the world at rest before acting on it. Forces
 * are collected by the call and show in the velocity only after the next step of 0.02 s. Queries
 * such as raycast need no step in between and already see changes made to transforms and shapes.
 * Results are compared with values worked out from mass, distance and step count.
 */
#include "platform/physics/physics_test_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name and a base for the
// parameterised force tests.
class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, FallingSphereComesToRestOnTopOfABox) {
    box("Table", Vec3(0, 0.5f, 0), Vec3(2, 1, 2));  // top at y = 1
    SphereCollider* ball = sphere("Ball", Vec3(0.2f, 4, 0), 0.25f);
    Rigidbody* rb = body(ball, 2);
    advance(1.0);
    EXPECT_LT(ball->game_object().position().y, 3.0f) << "it falls";
    // The two extra seconds let the contact calm down before the resting height, 1 + 0.25, and the
    // near-zero speed are checked.
    advance(2.0);
    EXPECT_NEAR(ball->game_object().position().y, 1.25f, 0.03f);
    EXPECT_NEAR(ball->game_object().position().x, 0.2f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsBodyTest, FreeFallFollowsGravityAndGravityCanBeSwitchedOff) {
    SphereCollider* a = sphere("A", Vec3(0, 10, 0), 0.5f);
    SphereCollider* b = sphere("B", Vec3(5, 10, 0), 0.5f);
    Rigidbody* ra = body(a);
    Rigidbody* rb = body(b);
    rb->set_use_gravity(false);
    step(1);
    // One step adds 9.81 x 0.02 = 0.196 m/s downwards.
    EXPECT_NEAR(ra->velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    step(49);  // one second of fall in total
    EXPECT_NEAR(ra->velocity().y, -9.81f, 1e-3f);
    // Each step updates the velocity first and then moves by the new velocity, so the fall is 9.81
    // x 0.0004 x (1 + ... + 50) = 5.003 m. The continuous formula would give 4.905; the factor
    // 1.02 covers the difference.
    EXPECT_NEAR(a->game_object().position().y, 10 - 0.5f * 9.81f * 1.02f, 0.05f);
    EXPECT_FLOAT_EQ(b->game_object().position().y, 10);
}

struct ForceCase {
    ForceMode mode;
    Vec3 input;
    Vec3 expected_dv;  // mass 2, step 0.02
};

class ForceModeTest : public PhysicsBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepGivesTheStatedVelocityChange) {
    SphereCollider* s = sphere("Body", Vec3(0, 5, 0), 0.5f);
    Rigidbody* rb = body(s, 2);
    rb->set_use_gravity(false);
    rb->set_angular_drag(0);
    step(1);  // in the world, at rest
    rb->add_force(GetParam().input, GetParam().mode);
    EXPECT_EQ(rb->velocity(), Vec3(0)) << "forces act at the next step, not at once";
    step(1);
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, GetParam().expected_dv.x, 1e-5f);
    EXPECT_NEAR(v.y, GetParam().expected_dv.y, 1e-5f);
    EXPECT_NEAR(v.z, GetParam().expected_dv.z, 1e-5f);
    // With no new force the velocity must stay as it was. A force that lingered would double the
    // first case from 0.1 to 0.2.
    step(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expected_dv.x, 1e-5f) << "a force lasts one step only";
}

// Mass 2 and a step of 0.02 give 10 / 2 x 0.02 = 0.1 for Force, 10 x 0.02 = 0.2 for Acceleration,
// 10 / 2 = 5 for Impulse and the plain 10 for VelocityChange. Only Force and Impulse depend on the
// mass, and only Force and Acceleration on the step.
INSTANTIATE_TEST_SUITE_P(
    PhysicsForceModes, ForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Force, Vec3(10, 0, 0), Vec3(0.1f, 0, 0)},
                      ForceCase{ForceMode::Acceleration, Vec3(10, 0, 0), Vec3(0.2f, 0, 0)},
                      ForceCase{ForceMode::Impulse, Vec3(10, 0, 4), Vec3(5, 0, 2)},
                      ForceCase{ForceMode::VelocityChange, Vec3(10, 0, 0), Vec3(10, 0, 0)}));

TEST_F(PhysicsBodyTest, ForcesAddUpWithinAStepAndDragSlowsTheBody) {
    SphereCollider* s = sphere("Body", Vec3(0, 5, 0), 0.5f);
    Rigidbody* rb = body(s, 1);
    rb->set_use_gravity(false);
    step(1);
    // At mass 1 the impulse adds 1 m/s and the velocity change adds 2, so the two modes must sum
    // to 3 in a single step.
    rb->add_force(Vec3(1, 0, 0), ForceMode::Impulse);
    rb->add_force(Vec3(2, 0, 0), ForceMode::VelocityChange);
    step(1);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);
    rb->set_drag(5);
    step(10);
    // Drag 5 over 0.2 s leaves roughly a third of the speed, about 1.1 m/s. The bounds are wide,
    // so they don't tie the test to one exact damping formula.
    EXPECT_LT(rb->velocity().x, 3 * 0.7f);
    EXPECT_GT(rb->velocity().x, 0);
}

TEST_F(PhysicsBodyTest, TorqueImpulseSpinsTheBody) {
    BoxCollider* b = box("Crate", Vec3(0, 5, 0), Vec3(1, 1, 1));
    Rigidbody* rb = body(b, 6);  // inertia of a unit cube of mass 6: 1 about each axis
    rb->set_use_gravity(false);
    rb->set_angular_drag(0);
    step(1);
    rb->add_torque(Vec3(0, 2, 0), ForceMode::Impulse);
    step(1);
    EXPECT_NEAR(rb->angular_velocity().y, 2, 0.05f);
    // Half a second at 2 rad/s is about 57 degrees, far above the 10 asked for.
    step(25);
    EXPECT_GT(std::fabs(b->game_object().euler_angles().y - 0), 10.0f) << "the object turns with the body";
}

TEST_F(PhysicsBodyTest, KinematicBodyIgnoresForcesAndGravityAndFollowsItsTransform) {
    BoxCollider* b = box("Platform", Vec3(0, 2, 0), Vec3(2, 0.2f, 2));
    Rigidbody* rb = body(b, 1);
    rb->set_is_kinematic(true);
    step(1);
    rb->add_force(Vec3(100, 0, 0), ForceMode::Impulse);
    step(5);
    EXPECT_EQ(b->game_object().position(), Vec3(0, 2, 0));
    b->game_object().set_position(Vec3(3, 2, 0));
    // No step runs between moving the object and casting the ray, so the query itself has to take
    // the new transform into account.
    auto hit = world().raycast(Vec3(3, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, b) << "a query right after the move sees it";
    EXPECT_EQ(hit->rigidbody, rb);

    // Switched to dynamic it falls; switched back it stays.
    rb->set_is_kinematic(false);
    // Ten steps of free fall cover about 0.22 m, taking the platform from 2 to roughly 1.78.
    step(10);
    EXPECT_LT(b->game_object().position().y, 1.9f);
    rb->set_is_kinematic(true);
    Vec3 held = b->game_object().position();
    step(10);
    // Exact equality: the speed gained while falling must not move the body once it is kinematic
    // again.
    EXPECT_EQ(b->game_object().position(), held);
}

TEST_F(PhysicsBodyTest, KinematicPlatformLiftsABodyRestingOnIt) {
    BoxCollider* plat = box("Platform", Vec3(0, 1, 0), Vec3(4, 0.2f, 4));
    Rigidbody* prb = body(plat);
    prb->set_is_kinematic(true);
    BoxCollider* crate = box("Crate", Vec3(0, 1.6f, 0), Vec3(0.5f, 0.5f, 0.5f));
    body(crate);
    advance(1.0);
    // The resting height is measured instead of assumed, so a small contact gap doesn't disturb
    // the comparison.
    float rest = crate->game_object().position().y;
    for (int i = 0; i < 50; ++i) {
        // The platform is moved by its transform, 0.02 m per step, which is 1 m/s and 1 m over the
        // loop. The crate has to be carried by contact alone.
        plat->game_object().set_position(plat->game_object().position() + Vec3(0, 0.02f, 0));
        step(1);
    }
    EXPECT_NEAR(crate->game_object().position().y, rest + 1.0f, 0.1f) << "pushed up by the platform";
}

TEST_F(PhysicsBodyTest, ExplosionForceFallsOffLinearlyToZeroAtTheRadius) {
    // Unit-radius spheres with their nearest points 0, 2, 5 and 11 m from the centre; radius 10.
    std::vector<Rigidbody*> bodies;
    const float gaps[] = {0, 2, 5, 11};
    for (int i = 0; i < 4; ++i) {
        // A centre at gap + 1 with radius 1 puts the nearest point exactly at the gap. The 10 m
        // spacing in z gives each sphere its own blast centre on the x = 0 line.
        SphereCollider* s = sphere(fmt::format("S{}", i), Vec3(gaps[i] + 1, 0, 10.0f * i), 1);
        Rigidbody* rb = body(s, 2);
        rb->set_use_gravity(false);
        bodies.push_back(rb);
    }
    step(1);
    for (int i = 0; i < 4; ++i)
        bodies[i]->add_explosion_force(100, Vec3(0, 0, 10.0f * i), 10, 0, ForceMode::Impulse);
    step(1);
    // dv = power * (1 - d / r) / m along +x.
    EXPECT_NEAR(bodies[0]->velocity().x, 50, 1e-3f);
    EXPECT_NEAR(bodies[1]->velocity().x, 40, 1e-3f);
    EXPECT_NEAR(bodies[2]->velocity().x, 25, 1e-3f);
    EXPECT_EQ(bodies[3]->velocity(), Vec3(0)) << "beyond the radius nothing happens";
    EXPECT_NEAR(bodies[1]->velocity().y, 0, 1e-4f);
}

TEST_F(PhysicsBodyTest, ExplosionDistanceIsMeasuredToTheNearestPointOfTheBody) {
    // The centre of the long box is 6 m away, its near end only 1 m.
    BoxCollider* b = box("Plank", Vec3(6, 0, 0), Vec3(10, 0.2f, 0.2f));
    Rigidbody* rb = body(b, 1);
    rb->set_use_gravity(false);
    step(1);
    rb->add_explosion_force(10, Vec3(0, 0, 0), 4, 0, ForceMode::VelocityChange);
    step(1);
    // 10 x (1 - 1 / 4) = 7.5. Measured to the box's centre, 6 m would be beyond the radius of 4
    // and nothing would happen.
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 1.0f / 4), 1e-3f);
}

TEST_F(PhysicsBodyTest, UpwardsModifierLiftsWhatItPushes) {
    SphereCollider* s = sphere("S", Vec3(3, 0, 0), 0.5f);
    Rigidbody* rb = body(s, 1);
    rb->set_use_gravity(false);
    step(1);
    // The modifier of 3 lowers the point the push comes from by 3 m. Without it the push would be
    // purely along x; with it the total speed is still 10, split evenly.
    rb->add_explosion_force(10, Vec3(0, 0, 0), 0, 3, ForceMode::VelocityChange);
    step(1);
    // From (0, -3, 0) to (3, 0, 0): 45 degrees up, full strength (radius 0 means no fall-off).
    EXPECT_NEAR(rb->velocity().x, 10 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 10 / std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsBodyTest, CollidersBelowABodyMoveWithItAsOneCompound) {
    GameObject* root = object("Root", Vec3(0, 3, 0));
    // The root has a body but no collider; its shape comes entirely from the two children, whose
    // box positions are given in world space.
    Rigidbody* rb = root->add_component<Rigidbody>();
    BoxCollider* left = box("Left", Vec3(-1, 3, 0), Vec3(0.5f, 0.5f, 0.5f), root);
    BoxCollider* right = box("Right", Vec3(1, 3, 0), Vec3(0.5f, 0.5f, 0.5f), root);
    floor();
    step(1);
    EXPECT_EQ(left->attached_rigidbody(), rb);
    EXPECT_EQ(right->attached_rigidbody(), rb);
    // Two equal boxes at x = -1 and 1 balance at 0, which also lets the compound land flat with
    // all three heights equal.
    EXPECT_NEAR(rb->world_center_of_mass().x, 0, 1e-5f);
    auto hit = world().raycast(Vec3(1, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    EXPECT_EQ(hit->rigidbody, rb);
    // The hit names the object of the part that was struck, while the rigidbody it reports is the
    // one on the root.
    EXPECT_EQ(hit->game_object, &right->game_object());
    advance(3.0);
    EXPECT_NEAR(left->game_object().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(right->game_object().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(root->position().y, 0.25f, 0.03f);

    // Without the body the colliders are static where they are.
    root->get_component<Rigidbody>()->set_enabled(false);
    step(1);
    EXPECT_EQ(left->attached_rigidbody(), nullptr);
    Vec3 held = left->game_object().position();
    step(10);
    EXPECT_EQ(left->game_object().position(), held);
}

TEST_F(PhysicsBodyTest, PartsOfAMovingBodyCanChangeShapeLeaveAndJoin) {
    floor();
    GameObject* root = object("Cart", Vec3(0, 2, 0));
    Rigidbody* rb = root->add_component<Rigidbody>();
    BoxCollider* a = box("A", Vec3(-1, 2, 0), Vec3(1, 1, 1), root);
    BoxCollider* b = box("B", Vec3(1, 2, 0), Vec3(1, 1, 1), root);
    step(5);
    // After five steps the cart has dropped only about 0.06 m, so the taller part still ends above
    // the floor and doesn't start out buried in it.
    a->set_size(Vec3(1, 3, 1));  // now reaches 1.5 below its centre
    step(1);
    b->set_enabled(false);
    step(1);
    // With B gone nothing of the cart is above x = 1, since A spans -1.5 to -0.5, so the ray
    // reaches the floor.
    auto hit = world().raycast(Vec3(1, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Floor") << "the part that left is not hit";
    advance(2.0);
    EXPECT_NEAR(a->game_object().position().y, 1.5f, 0.05f) << "resting on its taller part";
    // This removes the last collider on the body, which must survive a step without a shape before
    // B and C join it. The pointer a must not be used from here on.
    destroy(&a->game_object());
    step(1);
    b->set_enabled(true);
    SphereCollider* c = sphere("C", root->position() + Vec3(0, 0.5f, 0), 0.5f, root);
    step(1);
    EXPECT_EQ(c->attached_rigidbody(), rb);
    EXPECT_EQ(b->attached_rigidbody(), rb);
    advance(2.0);
    // B is a unit cube, so its centre can't rest much below 0.5 whichever way the cart has tipped;
    // the bound holds without knowing the final pose.
    EXPECT_GT(b->game_object().position().y, 0.4f) << "the body still stands on the floor";
}

TEST_F(PhysicsBodyTest, SleepStopsABodyAndWakeUpOrAForceStartsItAgain) {
    SphereCollider* s = sphere("S", Vec3(0, 5, 0), 0.5f);
    Rigidbody* rb = body(s);
    step(5);
    // The body is put to sleep in mid-air while falling, so staying in place shows that gravity is
    // skipped too.
    rb->sleep();
    EXPECT_TRUE(rb->is_sleeping());
    Vec3 held = s->game_object().position();
    step(5);
    EXPECT_EQ(s->game_object().position(), held);
    rb->add_force(Vec3(0, 1, 0), ForceMode::VelocityChange);
    step(1);
    EXPECT_FALSE(rb->is_sleeping());
    // One step of gravity leaves about 1 - 0.2 = 0.8 m/s. Had the fall speed of about -0.98
    // survived the sleep, the result would be negative.
    EXPECT_GT(rb->velocity().y, 0.5f);
}

TEST_F(PhysicsBodyTest, VelocitySurvivesTheBodyLeavingAndRejoiningTheWorld) {
    SphereCollider* s = sphere("S", Vec3(0, 5, 0), 0.5f);
    Rigidbody* rb = body(s);
    rb->set_use_gravity(false);
    step(1);
    rb->set_velocity(Vec3(1, 0, 0));
    s->game_object().set_active(false);
    // Read while the object is inactive, so the velocity has to be kept outside the physics world
    // and handed back on return.
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
    s->game_object().set_active(true);
    step(10);
    // Ten steps at 1 m/s give 0.2 m, which also shows that no step was lost on rejoining.
    EXPECT_NEAR(s->game_object().position().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsBodyTest, SameSceneTwiceGivesTheSamePositions) {
    auto run = [&] {
        // Each run starts from a new scene, and the positions are copied out before the next run
        // replaces it.
        engine().set_scene(std::make_unique<Scene>("Run"));
        floor();
        std::vector<GameObject*> crates;
        for (int i = 0; i < 6; ++i) {
            BoxCollider* b =
                box(fmt::format("Crate{}", i), Vec3(0.1f * i, 0.6f + 1.05f * i, 0.05f * i), Vec3(1, 1, 1));
            body(b, 1 + i);
            crates.push_back(&b->game_object());
        }
        advance(3.0);
        std::vector<Vec3> out;
        for (GameObject* c : crates) out.push_back(c->position());
        return out;
    };
    std::vector<Vec3> first = run();
    std::vector<Vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without a tolerance: the same scene must give the same floats.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "crate " << i;
}

TEST_F(PhysicsBodyTest, BadShapesAreReportedOnceWithTheObjectPathAndLeftOut) {
    GameObject* parent = object("Props", Vec3(0));
    BoxCollider* bad = box("Broken", Vec3(0, 0, 0), Vec3(1, 1, 1), parent);
    bad->set_size(Vec3(1, -2, 1));
    step(3);
    // Three steps ran with the bad size, so a count of one shows the report isn't repeated on each
    // step.
    EXPECT_EQ(log().count("Props/Broken"), 1);
    require_error("box size (1, -2, 1) must be positive");
    EXPECT_FALSE(world().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
    bad->set_size(Vec3(1, 2, 1));
    auto hit = world().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit) << "fixing the size brings it back";
    // A height of 2 about y = 0 puts the top at 1, which is 4 below the ray's start at 5.
    EXPECT_NEAR(hit->distance, 4, 1e-3f);

    SphereCollider* nan = sphere("Lost", Vec3(0, 0, 0), 1);
    nan->game_object().set_position(Vec3(std::nanf(""), 0, 0));
    step(2);
    require_error("'Lost': left out of the physics world: its object's position is not a number");
    EXPECT_EQ(log().count("Lost"), 1);
    // The ray hits the box restored above, so one object with a position that isn't a number
    // hasn't spoiled queries for the others.
    auto still = world().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    EXPECT_TRUE(still) << "the world still answers";
}

TEST_F(PhysicsBodyTest, BadForcesAndMassesAreRefused) {
    SphereCollider* s = sphere("S", Vec3(0, 5, 0), 0.5f);
    Rigidbody* rb = body(s, 3);
    rb->set_use_gravity(false);
    step(1);
    rb->add_force(Vec3(std::nanf(""), 0, 0), ForceMode::Impulse);
    rb->set_mass(-1);
    step(1);
    // A single NaN let into the velocity would fail this, because NaN equals nothing, not even
    // itself.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    // A refused mass leaves the previous one in force.
    EXPECT_EQ(rb->mass(), 3);
    require_error("force (nan, 0, 0) is not a number");
    require_error("mass -1 must be positive");
}

}  // namespace
