// The world only revisits colliders and bodies below an object whose transform, parent or layer
// changed. These tests move, re-parent, switch off and re-scale things in ways that a world
// following the wrong objects would miss, and check that the next query finds each collider
// where it now is.

#include "platform/physics/physics_test_fixture.h"

using namespace fps;
using namespace fps::test;

namespace {

class PhysicsSyncTest : public PhysicsTest {
protected:
    // What a ray straight down at (x, z) meets first, by object name ("" for nothing).
    std::string below(float x, float z) {
        auto hit = Physics::raycast(Vec3(x, 50, z), Vec3(0, -1, 0));
        return hit ? hit->game_object->name() : "";
    }
};

TEST_F(PhysicsSyncTest, MovingAnyAncestorMovesTheColliderForTheNextRay) {
    GameObject* top = object("Top", Vec3(0, 0, 0));
    GameObject* mid = object("Mid", Vec3(0, 0, 0), top);
    box("Leaf", Vec3(0, 0, 0), Vec3(1, 1, 1), mid);
    step();
    ASSERT_EQ(below(0, 0), "Leaf");
    top->set_position(Vec3(10, 0, 0));
    EXPECT_EQ(below(0, 0), "");
    EXPECT_EQ(below(10, 0), "Leaf");
    mid->set_local_position(Vec3(0, 0, 10));
    EXPECT_EQ(below(10, 0), "");
    EXPECT_EQ(below(10, 10), "Leaf");
    // Turning the top swings the leaf around it.
    top->set_euler_angles(Vec3(0, 90, 0));
    EXPECT_EQ(below(20, 0), "Leaf");
    step();
    EXPECT_EQ(below(20, 0), "Leaf") << "and the step keeps it there";
}

TEST_F(PhysicsSyncTest, AReparentedColliderFollowsItsNewParentAndNoLongerItsOld) {
    GameObject* old_parent = object("Old", Vec3(0, 0, 0));
    GameObject* new_parent = object("New", Vec3(20, 0, 0));
    GameObject* holder = object("Holder", Vec3(0, 0, 0), old_parent);
    box("Leaf", Vec3(0, 0, 0), Vec3(1, 1, 1), holder);
    step();
    ASSERT_EQ(below(0, 0), "Leaf");

    // The collider's own object changes parent, keeping its local place under the new one.
    GameObject* leaf = scene().find("Old/Holder/Leaf");
    leaf->set_parent(new_parent, false);
    EXPECT_EQ(below(0, 0), "");
    EXPECT_EQ(below(20, 0), "Leaf");
    old_parent->set_position(Vec3(-30, 0, 0));
    holder->set_position(Vec3(-40, 0, 0));
    EXPECT_EQ(below(20, 0), "Leaf") << "the old parents no longer carry it";
    new_parent->set_position(Vec3(25, 0, 5));
    EXPECT_EQ(below(25, 5), "Leaf");

    // An ancestor in the middle of the chain changes parent: the leaf goes along.
    GameObject* carrier = object("Carrier", Vec3(0, 0, -20));
    new_parent->set_parent(carrier, false);
    EXPECT_EQ(below(25, -15), "Leaf");
    carrier->set_position(Vec3(0, 0, -40));
    EXPECT_EQ(below(25, -35), "Leaf");
    step();
    EXPECT_EQ(below(25, -35), "Leaf");
}

TEST_F(PhysicsSyncTest, AColliderSwitchedOffWhileItsParentMovedIsFoundWhereItIsWhenBackOn) {
    GameObject* parent = object("Parent", Vec3(0, 0, 0));
    BoxCollider* leaf = box("Leaf", Vec3(0, 0, 0), Vec3(1, 1, 1), parent);
    step();
    ASSERT_EQ(below(0, 0), "Leaf");

    leaf->game_object().set_active(false);
    parent->set_position(Vec3(8, 0, 0));
    EXPECT_EQ(below(8, 0), "");
    step();
    leaf->game_object().set_active(true);
    EXPECT_EQ(below(0, 0), "");
    EXPECT_EQ(below(8, 0), "Leaf");

    // The same with the component alone, and a move of the parent while it is off.
    leaf->set_enabled(false);
    parent->set_position(Vec3(0, 0, 8));
    leaf->set_enabled(true);
    EXPECT_EQ(below(8, 0), "");
    EXPECT_EQ(below(0, 8), "Leaf");
}

TEST_F(PhysicsSyncTest, ScalingAParentResizesTheCollidersBelowIt) {
    GameObject* parent = object("Parent", Vec3(0, 0, 0));
    box("Leaf", Vec3(0, 0, 0), Vec3(1, 1, 1), parent);
    step();
    ASSERT_EQ(below(1.5f, 0), "");
    parent->set_local_scale(Vec3(4, 1, 1));
    EXPECT_EQ(below(1.5f, 0), "Leaf");
    parent->set_local_scale(Vec3(1, 1, 1));
    EXPECT_EQ(below(1.5f, 0), "");
}

TEST_F(PhysicsSyncTest, AKinematicBodyFollowsTheParentItWasMovedUnder) {
    GameObject* rider = object("Rider", Vec3(0, 0, 0));
    BoxCollider* part = box("Part", Vec3(0, 0, 0), Vec3(1, 1, 1), rider);
    Rigidbody* rb = body(part);
    rb->set_is_kinematic(true);
    GameObject* cart = object("Cart", Vec3(0, 0, 30));
    step();
    ASSERT_EQ(below(0, 0), "Part");

    part->game_object().set_parent(cart, false);
    cart->set_position(Vec3(5, 0, 30));
    EXPECT_EQ(below(5, 30), "Part");
    EXPECT_EQ(Physics::raycast(Vec3(5, 50, 30), Vec3(0, -1, 0))->rigidbody, rb);
    rider->set_position(Vec3(0, 0, -30));
    EXPECT_EQ(below(5, 30), "Part");
    step();
    EXPECT_EQ(below(5, 30), "Part");
    EXPECT_EQ(below(0, -30), "");

    // A collider put below the body's object becomes one of its parts and moves with it.
    BoxCollider* extra = box("Extra", Vec3(0, 0, 0), Vec3(1, 1, 1));
    step();
    extra->game_object().set_parent(&part->game_object(), false);
    extra->game_object().set_local_position(Vec3(0, 0, 3));
    EXPECT_EQ(extra->attached_rigidbody(), rb);
    cart->set_position(Vec3(-5, 0, 30));
    EXPECT_EQ(below(-5, 33), "Extra");
    EXPECT_EQ(below(0, 3), "");
}

TEST_F(PhysicsSyncTest, ObjectsMovedAndDestroyedBeforeTheNextQueryLeaveNothingBehind) {
    GameObject* parent = object("Parent", Vec3(0, 0, 0));
    box("Leaf", Vec3(0, 0, 0), Vec3(1, 1, 1), parent);
    box("Keeper", Vec3(0, 0, 10), Vec3(1, 1, 1));
    step();
    parent->set_position(Vec3(3, 0, 0));
    scene().find("Parent/Leaf")->set_position(Vec3(4, 0, 0));
    destroy(parent);
    step();  // the destruction takes effect at the end of this frame; the next query follows it
    EXPECT_EQ(below(4, 0), "");
    EXPECT_EQ(below(0, 10), "Keeper");
    scene().find("Keeper")->set_position(Vec3(0, 0, 12));
    EXPECT_EQ(below(0, 12), "Keeper");
}

}  // namespace
