/*
 * Checks how objects and components are found by tag, name, path and type, and how world placement
 * follows the hierarchy. Most tests build a small tree, look something up, then switch off,
 * re-tag, re-parent or destroy part of it and look again. Expected results lean on creation order
 * and on whether an object is active in the hierarchy, so the order of the create_object calls
 * matters. Changes show at once, except destruction, which needs a step().
 */
#include "support/engine_fixture.h"
#include "support/recorder.h"

using namespace fps;
using namespace fps::test;

namespace {
class LookupTest : public EngineTest {};
class Marker : public Component {};
// Left open for derivation so that a lookup by Sensor has to match both final classes below, while
// each of those is also looked up by its own type.
class Sensor : public Component {};
class RangeSensor final : public Sensor {};
class LightSensor final : public Sensor {};
}  // namespace

TEST_F(LookupTest, TagLookupsSkipInactiveObjectsAndReturnCreationOrder) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B");
    GameObject* c = scene().create_object("C");
    GameObject* d = scene().create_object("D");
    // Tags set out of creation order.
    d->set_tag("Enemy");
    b->set_tag("Enemy");
    a->set_tag("Enemy");
    c->set_tag("Enemy");
    // A is the oldest Enemy, so a lookup that ignored the active flag would return it instead of
    // B.
    a->set_active(false);
    EXPECT_EQ(scene().find_with_tag("Enemy"), b);
    auto all = scene().find_all_with_tag("Enemy");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], d);
    b->set_tag("Friend");
    EXPECT_EQ(scene().find_with_tag("Enemy"), c);
    EXPECT_EQ(scene().find_with_tag("Nobody"), nullptr);
}

TEST_F(LookupTest, EmptyTagIsDistinctFromUntagged) {
    GameObject* a = scene().create_object("A");
    GameObject* b = scene().create_object("B");
    b->set_tag("");
    // A was never given a tag and answers to "Untagged"; B was given an empty one and must not be
    // treated as if it had none.
    EXPECT_EQ(scene().find_with_tag("Untagged"), a);
    EXPECT_EQ(scene().find_with_tag(""), b);
    EXPECT_TRUE(b->compare_tag(""));
    EXPECT_FALSE(b->compare_tag("Untagged"));
}

TEST_F(LookupTest, FindByNameAndPathSkipsInactive) {
    GameObject* world = scene().create_object("World");
    GameObject* canvas = scene().create_object("Canvas", world);
    GameObject* text = scene().create_object("Text", canvas);
    GameObject* other_text = scene().create_object("Text");
    EXPECT_EQ(scene().find("Text"), text) << "first in creation order";
    EXPECT_EQ(scene().find("World/Canvas/Text"), text);
    // A path without a leading slash may begin below a root, since Canvas is a child of World.
    // With the slash, as in the next check, the first name has to be a root.
    EXPECT_EQ(scene().find("Canvas/Text"), text);
    EXPECT_EQ(scene().find("/Text"), other_text);
    // The text keeps its own active flag; it drops out of find because its parent is off.
    canvas->set_active(false);
    EXPECT_EQ(scene().find("Text"), other_text);
    EXPECT_EQ(scene().find("World/Canvas/Text"), nullptr);
    EXPECT_EQ(scene().find_by_path("World/Canvas/Text"), text) << "the path lookup sees inactive objects";
    // Canvas is still off here, so find_child sees inactive objects too. Its path starts below
    // World.
    EXPECT_EQ(world->find_child("Canvas/Text"), text);
}

TEST_F(LookupTest, TypeLookupsOnSelfChildrenAndParents) {
    GameObject* root = scene().create_object("Root");
    GameObject* mid = scene().create_object("Mid", root);
    GameObject* leaf = scene().create_object("Leaf", mid);
    auto* on_leaf = leaf->add_component<Marker>();
    auto* on_root = root->add_component<Marker>();
    auto* disabled = mid->add_component<Marker>();
    disabled->set_enabled(false);
    EXPECT_EQ(root->get_component<Marker>(), on_root);
    EXPECT_EQ(mid->get_component<Marker>(), disabled) << "enabled flag does not matter";
    EXPECT_EQ(leaf->get_component_in_parent<Marker>(), on_leaf);
    EXPECT_EQ(mid->get_component_in_children<Marker>(), disabled);
    // The search includes the object it starts from: root, mid and leaf give 3.
    EXPECT_EQ(root->get_components_in_children<Marker>().size(), 3u);
    mid->set_active(false);
    EXPECT_EQ(root->get_components_in_children<Marker>().size(), 1u);
    EXPECT_EQ(root->get_components_in_children<Marker>(true).size(), 3u);
    // Leaf is itself inactive in the hierarchy because mid is off, so its own Marker is passed
    // over as well and the search ends at root.
    EXPECT_EQ(leaf->get_component_in_parent<Marker>(), on_root) << "inactive objects on the way are skipped";
    EXPECT_EQ(leaf->get_component_in_parent<Marker>(true), on_leaf);
    EXPECT_EQ(scene().find_object_of_type<Marker>(), on_root);
    root->set_active(false);
    EXPECT_EQ(scene().find_object_of_type<Marker>(), nullptr);
    // The Marker on leaf was added first, yet root's is returned: the order is that of the
    // objects, not of adding the components.
    EXPECT_EQ(scene().find_object_of_type<Marker>(true), on_root);
}

// A final type is looked up by the type its component was made as; a base type by a cast. Both
// must agree, also on a copy, whose components are made again from their types.
TEST_F(LookupTest, FinalAndBaseTypesFindTheSameComponentsAlsoOnACopy) {
    GameObject* rig = scene().create_object("Rig");
    auto* light = rig->add_component<LightSensor>();
    auto* range = rig->add_component<RangeSensor>();
    // The copy is made while this list is built, before the first pass, so both rigs exist
    // throughout the loop and the scene holds two RangeSensors after it.
    for (GameObject* o : {rig, scene().instantiate(rig)}) {
        SCOPED_TRACE(o == rig ? "the original" : "the copy");
        ASSERT_NE(o->get_component<RangeSensor>(), nullptr);
        EXPECT_EQ(o->get_components<RangeSensor>().size(), 1u);
        // LightSensor was added first, so the lookup by base type returns it. The copy has to keep
        // that order.
        EXPECT_EQ(o->get_component<Sensor>(), static_cast<Sensor*>(o->get_component<LightSensor>()));
        EXPECT_EQ(o->get_components<Sensor>().size(), 2u);
        EXPECT_NE(static_cast<Sensor*>(o->get_component<RangeSensor>()),
                  static_cast<Sensor*>(o->get_component<LightSensor>()));
        EXPECT_EQ(o->get_component<Marker>(), nullptr);
    }
    EXPECT_EQ(rig->get_component<RangeSensor>(), range);
    EXPECT_EQ(rig->get_component<LightSensor>(), light);
    EXPECT_EQ(scene().find_objects_of_type<RangeSensor>().size(), 2u);
    scene().destroy(range);
    // Destruction is carried out at the end of the frame, so the lookups below need this step. The
    // copy's RangeSensor is the one left.
    step();
    EXPECT_EQ(rig->get_component<RangeSensor>(), nullptr);
    EXPECT_EQ(scene().find_objects_of_type<RangeSensor>().size(), 1u);
    EXPECT_EQ(rig->get_component<Sensor>(), static_cast<Sensor*>(light));
}

TEST_F(LookupTest, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* p = scene().create_object("P");
    p->set_position(Vec3(10, 0, 0));
    p->set_euler_angles(Vec3(0, 90, 0));
    p->set_local_scale(Vec3(2, 2, 2));
    GameObject* c = scene().create_object("C");
    c->set_position(Vec3(10, 0, 5));
    // Keeping the world placement rewrites the local values: the offset (0, 0, 5) becomes (-2.5,
    // 0, 0) in a parent turned 90 degrees and scaled by 2, and the local scale becomes 0.5.
    c->set_parent(p, true);
    EXPECT_NEAR(glm::distance(c->position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(c->lossy_scale(), Vec3(1, 1, 1)), 0.0f, 1e-4f);
    GameObject* d = scene().create_object("D");
    d->set_local_position(Vec3(0, 0, 1));
    d->set_parent(p, false);
    // +Z in the parent's frame, turned 90 degrees about Y, is +X, scaled by 2.
    EXPECT_NEAR(glm::distance(d->position(), Vec3(12, 0, 0)), 0.0f, 1e-4f);
    c->set_parent(c);
    require_error("cannot be parented to itself");
}

// World values read once are not kept past a change above: moving, turning or scaling the root,
// changing a middle object, re-parenting, and a copy of the hierarchy all show at the bottom.
TEST_F(LookupTest, WorldValuesFollowEveryChangeAboveThem) {
    GameObject* root = scene().create_object("Root");
    GameObject* mid = scene().create_object("Mid", root);
    GameObject* leaf = scene().create_object("Leaf", mid);
    mid->set_local_position(Vec3(0, 0, 1));
    leaf->set_local_position(Vec3(0, 0, 1));
    auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
    // Reads each world value so that any stored result is filled in before the next change.
    // Without these reads a value kept too long would go unnoticed, as it would first be computed
    // after the change.
    auto read_all = [&] {
        (void)leaf->position(), (void)leaf->rotation(), (void)leaf->lossy_scale(),
            (void)leaf->local_to_world();
    };
    // Only the rotation, or only the scale, read below: the root's turn or scale still shows.
    (void)leaf->rotation();
    root->set_euler_angles(Vec3(0, 90, 0));
    EXPECT_TRUE(near(leaf->forward(), Vec3(1, 0, 0)));
    root->set_euler_angles(Vec3(0, 0, 0));
    (void)leaf->lossy_scale();
    root->set_local_scale(Vec3(3, 3, 3));
    EXPECT_TRUE(near(leaf->lossy_scale(), Vec3(3, 3, 3)));
    root->set_local_scale(Vec3(1, 1, 1));

    read_all();
    EXPECT_TRUE(near(leaf->position(), Vec3(0, 0, 2)));

    root->set_position(Vec3(5, 0, 0));
    EXPECT_TRUE(near(leaf->position(), Vec3(5, 0, 2)));
    EXPECT_TRUE(near(leaf->transform_point(Vec3(0, 0, 0)), Vec3(5, 0, 2)));
    read_all();
    root->set_euler_angles(Vec3(0, 90, 0));
    // The two units along Z now point along +X, so 5 + 2 = 7.
    EXPECT_TRUE(near(leaf->position(), Vec3(7, 0, 0)));
    EXPECT_TRUE(near(leaf->forward(), Vec3(1, 0, 0)));
    read_all();
    root->set_local_scale(Vec3(2, 2, 2));
    EXPECT_TRUE(near(leaf->lossy_scale(), Vec3(2, 2, 2)));
    // The root's scale doubles the offset below it: 5 + 2 * 2 = 9.
    EXPECT_TRUE(near(leaf->position(), Vec3(9, 0, 0)));
    read_all();
    mid->set_local_position(Vec3(0, 0, 2));
    // Mid is at 2 and leaf 1 further, doubled by the root: 5 + 2 * 3 = 11.
    EXPECT_TRUE(near(leaf->position(), Vec3(11, 0, 0)));

    read_all();
    GameObject* other = scene().create_object("Other");
    other->set_position(Vec3(0, 10, 0));
    mid->set_parent(other, false);
    // Mid keeps its local values under a parent with no turn or scale, so the offset is again 2 +
    // 1 along Z and the old root's scale is gone.
    EXPECT_TRUE(near(leaf->position(), Vec3(0, 10, 3)));
    EXPECT_TRUE(near(leaf->lossy_scale(), Vec3(1, 1, 1)));

    read_all();
    GameObject* copy = scene().instantiate(mid);
    GameObject* copied_leaf = copy->find_child("Leaf");
    ASSERT_NE(copied_leaf, nullptr);
    EXPECT_TRUE(near(copied_leaf->position(), Vec3(0, 10, 3))) << "the copy keeps the template's placement";
    // Moving the copy must move its own leaf and leave the template's leaf where it was.
    copy->set_position(Vec3(1, 1, 1));
    EXPECT_TRUE(near(copied_leaf->position(), Vec3(1, 1, 2)));
    EXPECT_TRUE(near(leaf->position(), Vec3(0, 10, 3)));
}

TEST_F(LookupTest, UnknownLayerNameIsReportedAndKept) {
    GameObject* a = scene().create_object("A");
    a->set_layer("Water");
    EXPECT_EQ(a->layer(), 4);
    a->set_layer("NoSuchLayer");
    // A name that is not known leaves the earlier layer in place instead of falling back to a
    // default.
    EXPECT_EQ(a->layer(), 4);
    require_error("GameObject 'A': unknown layer name \"NoSuchLayer\"");
}
