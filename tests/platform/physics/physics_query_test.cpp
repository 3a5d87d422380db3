/*
 * Checks the physics queries (rays, sphere and box casts, overlaps) on small scenes whose answers
 * can be worked out by hand. A test places colliders with the fixture's helpers, then calls the
 * static Physics functions, often without a step in between, so the queries themselves must take
 * up the latest changes. The batched overlaps and the ray that ignores an object are compared with
 * the simpler queries they have to agree with. The last tests turn to mesh and height field
 * assets: their hits, their triangles, and how bad data is reported.
 */
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/physics/physics_test_fixture.h"
#include "support/test_assets.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;
using ::testing::ElementsAre;

namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // Three boxes in a row along +x at 2, 5 and 8; the row is made far-first so that creation
    // order and distance order differ.
    void row() {
        far_ = box("Far", Vec3(8, 0, 0), Vec3(1, 1, 1));
        mid_ = box("Mid", Vec3(5, 0, 0), Vec3(1, 1, 1));
        near_ = box("Near", Vec3(2, 0, 0), Vec3(1, 1, 1));
    }
    // Keeps the order of the hits, so comparing the result with ElementsAre checks the sorting as
    // well as which objects were met.
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.game_object->name());
        return out;
    }
    std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->game_object().name());
        return out;
    }
    // Null until row() has run, so a test must call it before it uses any of them.
    BoxCollider *far_ = nullptr, *mid_ = nullptr, *near_ = nullptr;
};

TEST_F(PhysicsQueryTest, RayReportsTheNearestHitWithPointNormalAndDistance) {
    row();
    // The ray runs at y = 0.2 rather than through the centres, so the hit point has to come from
    // the ray and not from the box. Near is 1 wide around x = 2, which puts its face at 1.5.
    auto hit = Physics::raycast(Vec3(0, 0.2f, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_);
    EXPECT_EQ(hit->game_object, &near_->game_object());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);

    EXPECT_THAT(names(Physics::raycast_all(Vec3(0, 0.2f, 0), Vec3(1, 0, 0))),
                ElementsAre("Near", "Mid", "Far"));
    // The faces lie at 1.5, 4.5 and 7.5, so a length of 5 takes in the first two and ends before
    // Far.
    EXPECT_THAT(names(Physics::raycast_all(Vec3(0, 0.2f, 0), Vec3(1, 0, 0), 5)), ElementsAre("Near", "Mid"));
    // Stops 0.1 short of the face at 1.5.
    EXPECT_FALSE(Physics::raycast(Vec3(0, 0.2f, 0), Vec3(1, 0, 0), 1.4f));
    EXPECT_FALSE(Physics::raycast(Vec3(0, 0.2f, 0), Vec3(-1, 0, 0)));
}

TEST_F(PhysicsQueryTest, AnUnlimitedRayReachesFarAway) {
    // Its near face is at 4000 - 1 = 3999. The tolerance below is wider than in the short-range
    // tests because floats are coarser at this size.
    box("Distant", Vec3(0, 0, 4000), Vec3(2, 2, 2));
    box("Here", Vec3(0, -5, 0), Vec3(1, 1, 1));
    auto hit = Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Distant");
    EXPECT_NEAR(hit->distance, 3999, 0.05f);
}

struct MaskCase {
    const char* name;
    int layer;  // of the near box
    uint32_t mask;
    const char* expected;  // first hit
};

// Inherits the row of boxes and adds one MaskCase per run.
class RayMaskTest : public PhysicsQueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, TheMaskDecidesWhichLayersTheRayMeets) {
    Layers::set_name(8, "Enemy");
    row();
    // Only Near changes layer. When the mask leaves that layer out, the ray goes on to Mid, which
    // is why the expected name is one of these two.
    near_->game_object().set_layer(GetParam().layer);
    auto hit = Physics::raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), kPhysicsInfinity, GetParam().mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), GetParam().expected);
}

// A mask holds one bit per layer: 1u << 8 admits layer 8 alone, and its complement admits every
// layer except 8. With Near on layer 8 the first therefore meets Near and the second passes it and
// meets Mid.
INSTANTIATE_TEST_SUITE_P(
    PhysicsRayMasks, RayMaskTest,
    ::testing::Values(MaskCase{"default meets Default", 0, Layers::kDefaultRaycastMask, "Near"},
                      MaskCase{"default skips Ignore Raycast", 2, Layers::kDefaultRaycastMask, "Mid"},
                      MaskCase{"all meets Ignore Raycast", 2, Layers::kAll, "Near"},
                      MaskCase{"enemy mask meets the enemy", 8, 1u << 8, "Near"},
                      MaskCase{"mask without the enemy layer", 8, ~(1u << 8), "Mid"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so "all meets Ignore
        // Raycast" becomes "all_meets_Ignore_Raycast". The names must stay distinct after this
        // replacement.
        std::string n = info.param.name;
        // isalnum is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(PhysicsQueryTest, TriggersAreSkippedUnlessAskedForAndDisabledCollidersAlways) {
    row();
    // From here each change removes or restores one candidate, and the next ray must show it with
    // no step in between.
    near_->set_is_trigger(true);
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, mid_);
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0), kPhysicsInfinity, Layers::kDefaultRaycastMask,
                               QueryTriggers::Collide)
                  ->collider,
              near_);
    // Near is still a trigger and Mid is now off, so Far is the first box left for a default ray.
    mid_->set_enabled(false);
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, far_);
    // Switching off the whole object has the same effect as disabling its collider: nothing
    // remains on the ray.
    far_->game_object().set_active(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(1, 0, 0)));
    mid_->set_enabled(true);
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, mid_);
}

class StartInsideTest : public PhysicsQueryTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartInsideTest, ARayStartingInsideAColliderDoesNotReportIt) {
    Collider* around = nullptr;
    // The parameter picks the shape. The start point (0.1, 0.2, 0) lies inside all three: the box
    // reaches 1 from the centre, the sphere 1.5, and the capsule 0.5 sideways.
    switch (GetParam()) {
        case 0:
            around = box("Around", Vec3(0), Vec3(2, 2, 2));
            break;
        case 1:
            around = sphere("Around", Vec3(0), 1.5f);
            break;
        case 2:
            around = capsule("Around", Vec3(0), 0.5f, 3);
            break;
    }
    // Catches a parameter value that has no case above.
    ASSERT_NE(around, nullptr);
    box("Wall", Vec3(5, 0, 0), Vec3(1, 4, 4));
    auto hit = Physics::raycast(Vec3(0.1f, 0.2f, 0), Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Wall");
    // The wall's face is at 5 - 0.5 = 4.5 and the ray starts at x = 0.1, which leaves 4.4.
    EXPECT_NEAR(hit->distance, 4.4f, 1e-3f);
    EXPECT_THAT(names(Physics::raycast_all(Vec3(0.1f, 0.2f, 0), Vec3(1, 0, 0))), ElementsAre("Wall"));
    // From outside the same collider is hit.
    EXPECT_EQ(Physics::raycast(Vec3(-5, 0.2f, 0), Vec3(1, 0, 0))->collider, around);
}

std::string shape_name(const ::testing::TestParamInfo<int>& info) {
    // Indexed by the parameter, so the order must follow the cases in the switch. A further shape
    // needs a case there, a name here and a value in the instantiation.
    static const char* const names[] = {"Box", "Sphere", "Capsule"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(PhysicsStartInside, StartInsideTest, ::testing::Values(0, 1, 2), shape_name);

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedThisFrame) {
    row();
    // Lifts Near out of the ray's way. No step follows, so the query has to pick up the new
    // transform by itself.
    near_->game_object().set_position(Vec3(2, 10, 0));
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, mid_);
    near_->game_object().set_position(Vec3(2, 0, 0));
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, near_);
    // Moving a parent moves its child's collider too.
    GameObject* holder = object("Holder", Vec3(0, 20, 0));
    // The position is in world space even though a parent is given: the child sits at y = 20 like
    // its holder, and the ray at that height meets it.
    BoxCollider* child = box("Child", Vec3(3, 20, 0), Vec3(1, 1, 1), holder);
    EXPECT_EQ(Physics::raycast(Vec3(0, 20, 0), Vec3(1, 0, 0))->collider, child);
    // Only the parent is moved. The child must leave the ray at y = 20 and turn up at y = 30.
    holder->set_position(Vec3(0, 30, 0));
    EXPECT_FALSE(Physics::raycast(Vec3(0, 20, 0), Vec3(1, 0, 0)));
    EXPECT_EQ(Physics::raycast(Vec3(0, 30, 0), Vec3(1, 0, 0))->collider, child);
    // Rotation counts: a thin wall turned edge-on lets the ray pass.
    BoxCollider* wall = box("Wall", Vec3(0, 40, 5), Vec3(4, 4, 0.2f));
    EXPECT_EQ(Physics::raycast(Vec3(1.5f, 40, 0), Vec3(0, 0, 1))->collider, wall);
    // Before the turn the wall spans x from -2 to 2 and stops the ray at x = 1.5. Afterwards its
    // 0.2 thickness lies along x, so it covers only -0.1 to 0.1.
    wall->game_object().set_euler_angles(Vec3(0, 90, 0));
    EXPECT_FALSE(Physics::raycast(Vec3(1.5f, 40, 0), Vec3(0, 0, 1)));
}

TEST_F(PhysicsQueryTest, QueriesSeeALayerChangedSinceTheLastStep) {
    // A standalone collider and one that is part of a body; both by number and by name.
    BoxCollider* lone = box("Lone", Vec3(3, 0, 0), Vec3(1, 1, 1));
    BoxCollider* part = box("Part", Vec3(3, 10, 0), Vec3(1, 1, 1));
    // Kinematic, so that gravity does not pull it off the ray during the step.
    body(part)->set_is_kinematic(true);
    // Brings both colliders into the world on their first layer. The changes below are then
    // changes to shapes already there, not part of adding them.
    step();
    ASSERT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, lone);
    ASSERT_EQ(Physics::raycast(Vec3(0, 10, 0), Vec3(1, 0, 0))->collider, part);
    lone->game_object().set_layer(2);  // Ignore Raycast
    part->game_object().set_layer("Ignore Raycast");
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(1, 0, 0)));
    EXPECT_FALSE(Physics::raycast(Vec3(0, 10, 0), Vec3(1, 0, 0)));
    lone->game_object().set_layer(0);
    EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(1, 0, 0))->collider, lone);
}

TEST_F(PhysicsQueryTest, BadRaysFindNothingAndWarnOnce) {
    row();
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0)));
    // Repeats the call above on purpose: the log count at the end must still be 1.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0)));
    EXPECT_FALSE(Physics::raycast(Vec3(std::nanf(""), 0, 0), Vec3(1, 0, 0)));
    // A ray of length zero finds nothing, even with a valid origin and direction.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 0));
    EXPECT_FALSE(Physics::sphere_cast(Vec3(0), 0.5f, Vec3(0)));
    EXPECT_FALSE(Physics::box_cast(Vec3(0), Vec3(0.5f), Vec3(1, 0, 0), Quat(1, 0, 0, 0), 0));
    EXPECT_EQ(log().count("raycast along a zero direction"), 1);
    EXPECT_EQ(log().count("raycast from a position that is not a number"), 1);
    EXPECT_EQ(log().count("sphere_cast along a zero direction"), 1);
}

TEST_F(PhysicsQueryTest, SphereOverlapFindsWhatTouchesItInCreationOrder) {
    CapsuleCollider* pillar = capsule("Pillar", Vec3(0, 0, 0), 0.5f, 4);
    // Made after the pillar, and itself in the order Far, Mid, Near. The lists expected below
    // follow from that.
    row();
    // The pillar's side is 0.5 from its axis.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(1.2f, 0.4f, 0), 0.75f)), ElementsAre("Pillar", "Near"));
    // Level with the end of the capsule's straight part and 1.2 from its axis, so the gap to the
    // surface is 0.7: a radius of 0.75 closes it and 0.65 does not.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(0, 1.5f, 1.2f), 0.75f)), ElementsAre("Pillar"));
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(0, 1.5f, 1.2f), 0.65f)), ElementsAre());
    // Beyond the cap: the top is at 2.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(0, 2.6f, 0), 0.65f)), ElementsAre("Pillar"));
    // The gap to the top is 2.6 - 2 = 0.6, which 0.65 reaches and 0.55 does not.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(0, 2.6f, 0), 0.55f)), ElementsAre());
    // A big sphere holds everything; the order is creation order, not distance.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(5, 0, 0), 10)),
                ElementsAre("Pillar", "Far", "Mid", "Near"));
    // A trigger drops out of the default answer. Asking for triggers brings it back in its old
    // place at the front, since the order still goes by creation.
    pillar->set_is_trigger(true);
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(5, 0, 0), 10)), ElementsAre("Far", "Mid", "Near"));
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(5, 0, 0), 10, Layers::kAll, QueryTriggers::Collide)),
                ElementsAre("Pillar", "Far", "Mid", "Near"));
}

TEST_F(PhysicsQueryTest, SphereOverlapsAnswerEverySphereAsItsOwnOverlapWould) {
    // Layers 3, 4 and 5; a body whose two parts lie on different layers; a trigger; a collider
    // switched off; shapes just inside and just outside the spheres' edges.
    capsule("Pillar", Vec3(0, 0, 0), 0.5f, 4)->game_object().set_layer(3);
    row();
    mid_->game_object().set_layer(4);
    BoxCollider* hull = box("Hull", Vec3(0, 0, 6), Vec3(1, 1, 1));
    // Kinematic, so the hull and its turret stay where they were put while the world steps.
    body(hull)->set_is_kinematic(true);
    hull->game_object().set_layer(4);
    sphere("Turret", Vec3(0, 1.2f, 6), 0.3f, &hull->game_object())->game_object().set_layer(5);
    sphere("Gate", Vec3(-4, 0, 0), 1)->set_is_trigger(true);
    box("Off", Vec3(1, 0, 1), Vec3(1, 1, 1))->set_enabled(false);
    step();

    const uint32_t all = Layers::kAll;
    // The spheres differ in radius, mask and trigger setting, so one batch has to keep them apart.
    // Radius 0 and radius -1 are in the list to show that odd sizes get the same answer as a
    // single overlap.
    const std::vector<OverlapSphere> spheres = {
        {0.75f, all},    {3.6f, 1u << 3 | 1u << 4},
        {10, 1u << 5},   {10, all, QueryTriggers::Collide},
        {5.5f, 1u << 4}, {0, all},
        {-1, all},       {6.2f, Layers::kDefaultRaycastMask},
    };
    const Vec3 centres[] = {{1.2f, 0.4f, 0}, {0, 0, 0}, {5, 0, 0}, {0, 1, 3}, {-3, 0, 0}, {0, 1.2f, 4}};
    for (const Vec3& at : centres) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{at.x, at.y, at.z}));
        const auto sets = Physics::sphere_overlaps(at, spheres);
        // One result set per sphere, at the same index. The loop below relies on this, so a wrong
        // size ends the test.
        ASSERT_EQ(sets.size(), spheres.size());
        // Compares the collider pointers in sequence, so the batch must agree on order as well as
        // on content.
        for (size_t i = 0; i < spheres.size(); ++i)
            EXPECT_EQ(sets[i],
                      Physics::sphere_overlap(at, spheres[i].radius, spheres[i].mask, spheres[i].triggers))
                << "sphere " << i;
    }
    // What the table compares is not empty: each sphere finds by its own mask and radius, the
    // trigger only when asked for, and the body's two parts each by its own layer.
    const auto sets = Physics::sphere_overlaps(Vec3(0, 1, 3), spheres);
    // Mid is on an admitted layer too, but its nearest point is sqrt(4.5² + 0.5² + 2.5²), about
    // 5.17, from the centre. That is outside this radius of 3.6 and inside the 5.5 of sets[4],
    // which does list it.
    EXPECT_THAT(names(sets[1]), ElementsAre("Pillar", "Hull"));
    // Turret comes without Hull although they share a body, because the mask is tested against
    // each collider's own layer.
    EXPECT_THAT(names(sets[2]), ElementsAre("Turret"));
    // Everything within 10 in creation order, including the trigger. The disabled box is close
    // enough but must not appear.
    EXPECT_THAT(names(sets[3]), ElementsAre("Pillar", "Far", "Mid", "Near", "Hull", "Turret", "Gate"));
    EXPECT_THAT(names(sets[4]), ElementsAre("Mid", "Hull"));
    EXPECT_TRUE(sets[6].empty());
    // The negative radius was passed in every batch and in the single overlaps above, yet the
    // warning is logged only once.
    EXPECT_EQ(log().count("sphere_overlap with radius -1"), 1) << "said once, as for one sphere";
}

TEST_F(PhysicsQueryTest, SphereOverlapsInACrowdFindWhatTheirOwnOverlapsFind) {
    // A crowd of kinematic bodies and plain boxes on layer 6, a few things on layer 7: spheres
    // that look at layer 7 alone pass over the crowd, spheres that look at it walk through it.
    // Both must keep finding exactly what a single overlap finds as things change layer, move
    // and go away.
    std::vector<BoxCollider*> crowd;
    // Ten columns by six rows, 1.5 apart: number 24 stands at x = 4 * 1.5 = 6, z = 2 * 1.5 = 3.
    for (int i = 0; i < 60; ++i) {
        BoxCollider* b =
            box("Crowd" + std::to_string(i), Vec3(i % 10 * 1.5f, 0, i / 10 * 1.5f), Vec3(0.5f, 1, 0.5f));
        b->game_object().set_layer(6);
        // Even numbers get a body and odd ones stay plain colliders. The test later picks 21 and
        // 24 so that it changes one of each kind.
        if (i % 2 == 0) body(b)->set_is_kinematic(true);
        crowd.push_back(b);
    }
    BoxCollider* lone = box("Lone", Vec3(3, 0, 3), Vec3(1, 1, 1));
    lone->game_object().set_layer(7);
    BoxCollider* hull = box("Hull", Vec3(9, 0, 6), Vec3(1, 1, 1));
    body(hull)->set_is_kinematic(true);
    hull->game_object().set_layer(6);
    // A child of the hull on a different layer, so one body has parts both on the crowd's layer
    // and on the rare one.
    sphere("Mast", Vec3(9, 1.2f, 6), 0.3f, &hull->game_object())->game_object().set_layer(7);
    step();

    // One call's spheres looking at layer 7 alone, another's at the crowd's layer too.
    const std::vector<OverlapSphere> rare = {{6, 1u << 7}, {3, 1u << 7}};
    const std::vector<OverlapSphere> crowded = {{6, 1u << 6}, {4, 1u << 6 | 1u << 7}, {8, Layers::kAll}};
    // Compares batched and single answers at four centres for both lists. It then returns the rare
    // spheres' result at one fixed place, so the caller can also check it by name: two empty
    // answers would be equal too.
    const auto same_as_single = [&](const char* when) {
        SCOPED_TRACE(when);
        const Vec3 centres[] = {{3, 0, 3}, {9, 0, 6}, {0, 0, 0}, {7, 1, 4}};
        for (const Vec3& at : centres)
            for (const std::vector<OverlapSphere>* spheres : {&rare, &crowded}) {
                const auto sets = Physics::sphere_overlaps(at, *spheres);
                for (size_t i = 0; i < spheres->size(); ++i) {
                    const OverlapSphere& s = (*spheres)[i];
                    EXPECT_EQ(sets[i], Physics::sphere_overlap(at, s.radius, s.mask)) << "sphere " << i;
                }
            }
        return Physics::sphere_overlaps(Vec3(7, 1, 4), rare);
    };
    auto sets = same_as_single("as made");
    // The sphere of radius 6 around (7, 1, 4) reaches both things on layer 7. Hull is within reach
    // as well but is on layer 6.
    EXPECT_THAT(names(sets[0]), ElementsAre("Lone", "Mast"));
    EXPECT_GT(Physics::sphere_overlaps(Vec3(7, 1, 4), crowded)[0].size(), 30u)
        << "the sphere on the crowd's layer meets most of it";

    // One of the crowd joins layer 7, standalone and as a body's part; the lone box leaves it.
    crowd[21]->game_object().set_layer(7);
    crowd[24]->game_object().set_layer(7);
    // Lone must now vanish from the rare result without having moved.
    lone->game_object().set_layer(6);
    step();
    sets = same_as_single("after the layers changed");
    // Crowd21 is the farthest of the three, at about 5.3 of the 6 allowed.
    EXPECT_THAT(names(sets[0]), ElementsAre("Crowd21", "Crowd24", "Mast"));

    crowd[24]->game_object().set_position(Vec3(40, 0, 40));
    destroy(&crowd[21]->game_object());
    // Destroying the hull takes its child Mast with it. Together with the move and the other
    // removal, that leaves nothing on layer 7 within reach.
    destroy(&hull->game_object());
    step();
    sets = same_as_single("after one moved away and two were destroyed");
    EXPECT_TRUE(sets[0].empty());
}

TEST_F(PhysicsQueryTest, ARayIgnoringAnObjectSkipsItAndEverythingBelowIt) {
    // A soldier-like object whose parts stand along the ray, then a comrade, then a wall.
    GameObject* self = object("Self", Vec3(0, 0, 0));
    box("Chest", Vec3(1, 0, 0), Vec3(0.4f, 1, 1), self);
    GameObject* arm = object("Arm", Vec3(1.5f, 0, 0), self);
    box("Hand", Vec3(2, 0, 0), Vec3(0.3f, 0.3f, 0.3f), arm);
    GameObject* comrade = object("Comrade", Vec3(4, 0, 0));
    box("ComradeChest", Vec3(4, 0, 0), Vec3(0.4f, 1, 1), comrade);
    box("Wall", Vec3(8, 0, 0), Vec3(0.5f, 3, 3));
    step();

    // The reference answer: walks the hits from nearest to farthest and returns the first whose
    // object is neither the ignored one nor below it.
    auto first_not_below = [](const std::vector<RaycastHit>& hits,
                              const GameObject& o) -> std::optional<RaycastHit> {
        for (const RaycastHit& h : hits)
            if (h.game_object != &o && !h.game_object->is_child_of(&o)) return h;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        GameObject* ignore;
        float length;
        const char* met;  // null: nothing
    };
    // The rays start at x = -1, so length 3 ends at x = 2: it meets Chest and Hand but stops
    // before the comrade, whose chest begins at 3.8. Ignoring the arm passes Hand only, because
    // Chest hangs from Self.
    const Case cases[] = {
        {"its own parts are passed, the comrade is met", self, 20, "ComradeChest"},
        {"another object ignored: the first part", comrade, 20, "Chest"},
        {"a part ignored with what is below it", arm, 20, "Chest"},
        {"only its own parts within reach", self, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = Physics::raycast_ignoring(*c.ignore, Vec3(-1, 0, 0), Vec3(1, 0, 0), c.length);
        const std::optional<RaycastHit> expected =
            first_not_below(Physics::raycast_all(Vec3(-1, 0, 0), Vec3(1, 0, 0), c.length), *c.ignore);
        // Both answers are held to the table before either is dereferenced below.
        ASSERT_EQ(hit.has_value(), c.met != nullptr);
        ASSERT_EQ(expected.has_value(), c.met != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->game_object->name(), c.met);
        EXPECT_EQ(hit->collider, expected->collider);
        // Exact equality, not a tolerance: skipping an object must not alter the numbers of the
        // hit that is reported.
        EXPECT_EQ(hit->distance, expected->distance);
        EXPECT_EQ(hit->point, expected->point);
        EXPECT_EQ(hit->normal, expected->normal);
    }
}

TEST_F(PhysicsQueryTest, BoxOverlapHonoursTheRotationOfBothBoxes) {
    BoxCollider* turned = box("Turned", Vec3(0, 0, 0), Vec3(2, 2, 2));
    turned->game_object().set_euler_angles(Vec3(0, 45, 0));
    // The turned box reaches sqrt(2) along x; an axis-aligned box would end at 1.
    EXPECT_THAT(names(Physics::box_overlap(Vec3(1.6f, 0, 0), Vec3(0.25f))), ElementsAre("Turned"));
    // The query box begins at 1.75 - 0.25 = 1.5, past the corner at about 1.414. At 1.6 it began
    // at 1.35 and touched.
    EXPECT_THAT(names(Physics::box_overlap(Vec3(1.75f, 0, 0), Vec3(0.25f))), ElementsAre());
    // A query box turned by 45 degrees reaches further along x too.
    Quat q = euler_to_quat(Vec3(0, 45, 0));
    // Turned, the query box reaches back to 2.0 - 0.707 = 1.293 and touches the corner. Unturned
    // it would begin at 1.5 and miss, so the hit depends on the rotation being used.
    EXPECT_THAT(names(Physics::box_overlap(Vec3(2.0f, 0, 0), Vec3(0.5f), q)), ElementsAre("Turned"));
    EXPECT_THAT(names(Physics::box_overlap(Vec3(2.2f, 0, 0), Vec3(0.5f), Quat(1, 0, 0, 0))), ElementsAre());
}

TEST_F(PhysicsQueryTest, BoxCastIsBlockedByAWallAndFreePastIt) {
    BoxCollider* wall = box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    // Straight at the wall: the box's front face (0.5 ahead) meets the wall's face at 9.5.
    auto hit = Physics::box_cast(Vec3(0), Vec3(0.5f), Vec3(0, 0, 1), Quat(1, 0, 0, 0), 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The distance is how far the box travels, not how far its centre is from the wall: 9.5 - 0.5
    // = 9.
    EXPECT_NEAR(hit->distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-2f);
    EXPECT_FALSE(Physics::box_cast(Vec3(0), Vec3(0.5f), Vec3(0, 0, 1), Quat(1, 0, 0, 0), 8.9f))
        << "too short";
    // Beside the wall: 2.5 would touch (wall to 2, box half 0.5), 2.6 passes.
    EXPECT_TRUE(Physics::box_cast(Vec3(2.45f, 0, 0), Vec3(0.5f), Vec3(0, 0, 1), Quat(1, 0, 0, 0), 20));
    EXPECT_FALSE(Physics::box_cast(Vec3(2.6f, 0, 0), Vec3(0.5f), Vec3(0, 0, 1), Quat(1, 0, 0, 0), 20));
    // Turned by 45 degrees the same box reaches 0.707 to the side and is blocked again.
    EXPECT_TRUE(
        Physics::box_cast(Vec3(2.6f, 0, 0), Vec3(0.5f), Vec3(0, 0, 1), euler_to_quat(Vec3(0, 45, 0)), 20));
    // Starting inside the wall does not report it.
    EXPECT_FALSE(Physics::box_cast(Vec3(0, 0, 10), Vec3(0.5f), Vec3(0, 0, 1), Quat(1, 0, 0, 0), 20));
}

TEST_F(PhysicsQueryTest, SphereCastReportsTheNearestAndSkipsWhatItStartsIn) {
    row();
    // Surrounds the start of the first cast, which must pass over it and report Near.
    BoxCollider* start = box("Start", Vec3(0), Vec3(1, 1, 1));
    (void)start;
    auto hit = Physics::sphere_cast(Vec3(0), 0.4f, Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_);
    // The sphere touches the face at 1.5 when its centre has travelled 1.5 - 0.4 = 1.1. The hit
    // point is the place of contact, so it lies on the face.
    EXPECT_NEAR(hit->distance, 1.1f, 0.01f);
    EXPECT_NEAR(hit->point.x, 1.5f, 0.01f);
    // It is wider than a ray: passing just above the boxes' tops it still touches them.
    EXPECT_TRUE(Physics::sphere_cast(Vec3(-3, 0.8f, 0), 0.4f, Vec3(1, 0, 0)));
    // The boxes end at y = 0.5, below a ray at 0.8, while the sphere reaches down to 0.8 - 0.4 =
    // 0.4.
    EXPECT_FALSE(Physics::raycast(Vec3(-3, 0.8f, 0), Vec3(1, 0, 0)));
    // This cast begins at x = -3, outside Start, so Start is now reported like the others.
    EXPECT_THAT(names(Physics::sphere_cast_all(Vec3(-3, 0.8f, 0), 0.4f, Vec3(1, 0, 0))),
                ElementsAre("Start", "Near", "Mid", "Far"));
}

TEST_F(PhysicsQueryTest, ExactTiesGoToTheColliderMadeFirst) {
    // Two boxes whose faces the queries meet at exactly the same distance. Whichever one comes
    // back into the world last is met first or last by the world's own walk; neither may matter.
    for (int rejoins = 0; rejoins < 2; ++rejoins) {
        SCOPED_TRACE(rejoins == 0 ? "the first rejoins" : "the second rejoins");
        // Each round gets its own lane 10 m away, because the boxes of the first round stay in the
        // scene.
        const float z = 10.0f * rejoins;
        BoxCollider* first = box("First", Vec3(5, 0, z), Vec3(1, 1, 1));
        BoxCollider* second = box("Second", Vec3(5, 0, z), Vec3(1, 1, 1));
        BoxCollider* back = rejoins == 0 ? first : second;
        step();
        back->set_enabled(false);
        // The step between off and on lets the world take the collider out, so that enabling it
        // really adds it again.
        step();
        back->set_enabled(true);
        step();
        EXPECT_EQ(Physics::raycast(Vec3(0, 0, z), Vec3(1, 0, 0))->collider, first);
        EXPECT_EQ(Physics::sphere_cast(Vec3(0, 0, z), 0.3f, Vec3(1, 0, 0))->collider, first);
        EXPECT_EQ(Physics::box_cast(Vec3(0, 0, z), Vec3(0.3f), Vec3(1, 0, 0), Quat(1, 0, 0, 0), 20)->collider,
                  first);
    }
}

TEST_F(PhysicsQueryTest, MeshAndHeightFieldCollidersAnswerQueriesAndGiveTheirTriangles) {
    // A ramp rising from y = 0 at z = 0 to y = 2 at z = 4, 2 m wide.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 4}, {-1, 2, 4}};
    // The corner order makes both triangles face up. For 0, 2, 1 the cross product of the edges is
    // (0, 8, -4), whose y is positive.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    AssetDatabase::instance().add("meshes/test_ramp.json", mesh);
    GameObject* ramp = object("Ramp", Vec3(10, 0, 0));
    auto* mc = ramp->add_component<MeshCollider>();
    mc->set_mesh(AssetDatabase::instance().load<Mesh>("meshes/test_ramp.json"));
    auto hit = Physics::raycast(Vec3(10, 5, 2), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mc);
    // z = 2 is halfway up the ramp, so the surface is at y = 1.
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
    // A rise of 2 over 4 gives the normal (0, 2, -1) / sqrt(5).
    EXPECT_NEAR(hit->normal.y, 2 / std::sqrt(5.0f), 1e-3f);
    // The nearest point of a slope is not straight below the centre: 0.4 above it is about 0.36
    // away and within 0.5. At 0.6 above, the distance is about 0.54 and the next query misses.
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(10, 1.4f, 2), 0.5f)), ElementsAre("Ramp"));
    EXPECT_THAT(names(Physics::sphere_overlap(Vec3(10, 1.6f, 2), 0.5f)), ElementsAre());

    std::vector<Vec3> verts;
    std::vector<int> tris;
    collect_collider_triangles(*mc, verts, tris);
    ASSERT_EQ(tris.size(), 6u);
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec3 n = glm::cross(verts[tris[t + 1]] - verts[tris[t]], verts[tris[t + 2]] - verts[tris[t]]);
        EXPECT_GT(n.y, 0) << "wound to face up";
    }
    // Local x = -1 plus the ramp's position at x = 10.
    EXPECT_NEAR(verts[tris[0]].x, 9, 1e-5f) << "in world space";

    auto field = std::make_shared<HeightField>();
    field->columns = 3;
    field->rows = 2;
    field->size = Vec2(4, 2);
    // Three columns over a width of 4 stand 2 apart, and the values run row by row. With the land
    // at x = -10 the ridge is at world x = -8.
    field->heights = {0, 1, 0, 0, 1, 0};  // a ridge along z at x = 2
    GameObject* land = object("Land", Vec3(-10, 0, 0));
    auto* hc = land->add_component<HeightFieldCollider>();
    hc->set_height_field(AssetRef<HeightField>(field));
    auto top = Physics::raycast(Vec3(-8, 5, 1), Vec3(0, -1, 0));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider, hc);
    EXPECT_NEAR(top->point.y, 1, 1e-3f);
    auto side = Physics::raycast(Vec3(-9, 5, 1), Vec3(0, -1, 0));
    ASSERT_TRUE(side);
    // Halfway between the edge column at height 0 and the ridge at 1.
    EXPECT_NEAR(side->point.y, 0.5f, 1e-3f);
    verts.clear();
    tris.clear();
    collect_collider_triangles(*hc, verts, tris);
    // Two cells of two triangles with three indices each.
    EXPECT_EQ(tris.size(), 2u * 2 * 3);
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec3 n = glm::cross(verts[tris[t + 1]] - verts[tris[t]], verts[tris[t + 2]] - verts[tris[t]]);
        EXPECT_GT(n.y, 0);
    }
    float top_y = -1;
    for (Vec3 v : verts) top_y = std::max(top_y, v.y);
    EXPECT_FLOAT_EQ(top_y, 1);

    // A box gives its twelve triangles, facing out.
    BoxCollider* b = box("Crate", Vec3(0, 0, 20), Vec3(2, 2, 2));
    verts.clear();
    tris.clear();
    collect_collider_triangles(*b, verts, tris);
    ASSERT_EQ(tris.size(), 36u);
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec3 a = verts[tris[t]];
        Vec3 n = glm::cross(verts[tris[t + 1]] - a, verts[tris[t + 2]] - a);
        // The vector from the box's centre to a corner of the triangle must point to the same side
        // as the normal, which holds only when the winding faces outwards.
        EXPECT_GT(glm::dot(n, a - Vec3(0, 0, 20)), 0);
    }
}

TEST_F(PhysicsQueryTest, BrokenMeshAndHeightFieldAssetsAreReportedOnceAndLeftOut) {
    // Assets made in code skip the checks on load; the collider checks them when it builds.
    auto mesh = std::make_shared<Mesh>();
    mesh->path = "meshes/broken.json";
    // The third vertex, index 2, carries the bad value, and the error expected below names that
    // index.
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, std::nanf("")}};
    mesh->triangles = {0, 2, 1};
    object("BadMesh", Vec3(0))->add_component<MeshCollider>()->set_mesh(AssetRef<Mesh>(mesh));
    auto field = std::make_shared<HeightField>();
    field->path = "fields/broken.json";
    field->columns = 2;
    field->rows = 2;
    field->size = Vec2(2, 2);
    // A 2 x 2 field needs four heights, and this one has three.
    field->heights = {0, 0, 0};
    object("BadField", Vec3(10, 0, 0))
        ->add_component<HeightFieldCollider>()
        ->set_height_field(AssetRef<HeightField>(field));
    step(3);
    EXPECT_FALSE(Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
    EXPECT_FALSE(Physics::raycast(Vec3(10, 5, 0), Vec3(0, -1, 0)));
    // More steps after the queries give a repeated report the chance to show up: the counts at the
    // end must still be 1.
    step(2);
    require_error(
        "'BadMesh': left out of the physics world: mesh 'meshes/broken.json': vertex 2 is not a number");
    require_error(
        "'BadField': left out of the physics world: height field 'fields/broken.json': it has 3 heights");
    EXPECT_EQ(log().count("BadMesh"), 1);
    EXPECT_EQ(log().count("BadField"), 1);
}

TEST_F(PhysicsQueryTest, MeshAndHeightFieldFilesAreParsedAndCheckedOnLoad) {
    struct Case {
        const char* text;
        const char* error;  // empty when it loads
    };
    const Case cases[] = {
        {R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})", ""},
        {R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]})",
         "outside its 2 vertices"},
        {R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1]})",
         "not a multiple of three"},
        {R"({"type": "Mesh", "vertices": [[0,0]], "triangles": []})", "vertices[0] must be [x, y, z]"},
        {R"({"type": "HeightField", "columns": 2, "rows": 2, "size": [4, 4], "heights": [0, 1, 2, 3], "height_scale": 2})",
         ""},
        {R"({"type": "HeightField", "columns": 2, "rows": 2, "size": [4, 4], "heights": [0, 1, 2]})",
         "3 heights for 2 x 2"},
        {R"({"type": "HeightField", "columns": 1, "rows": 2, "size": [4, 4], "heights": [0, 1]})",
         "at least 2 x 2"},
    };
    for (const Case& c : cases) {
        Json j = Json::parse(c.text);
        std::string error;
        auto asset = parse_asset(j["type"].get<std::string>(), j, error);
        // The first character is enough to tell an empty text, which marks a case that must load.
        if (*c.error == 0) {
            EXPECT_TRUE(asset) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(asset) << c.text;
            EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.text;
        }
        // A rejected asset is null, and dynamic_cast of null gives null, so only a height field
        // that loaded gets here. In the table that is the one with the last height 3 and scale 2,
        // hence 6.
        if (auto* hf = dynamic_cast<HeightField*>(asset.get())) {
            EXPECT_EQ(hf->height(1, 1), 6) << "scaled";
        }
    }
}

}  // namespace
