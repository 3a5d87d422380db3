/*
 * Checks what instantiate copies from a template object and what the copy's references point to.
 * Holder and Entry register one field of each interesting kind through reflect, and the tests fill
 * them on a live template, copy it and compare. References to something inside the template must
 * lead to its counterpart in the copy, while references to anything else stay as they are. The
 * last test covers the handles themselves, which must read null once their object is gone.
 */
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

using namespace fps;
using namespace fps::test;

namespace {

struct Entry {
    static constexpr const char* kTypeName = "Entry";
    std::string name;
    float volume = 1;
    // A reference nested in a struct inside a list, which has to be remapped just like a direct
    // field.
    Ref<GameObject> target;
    static void reflect(StructBuilder<Entry>& t) {
        FPS_FIELD(t, name);
        FPS_FIELD(t, volume);
        FPS_FIELD(t, target);
    }
};

class Holder : public Component {
public:
    float Speed = 1;
    std::string Label;
    Ref<GameObject> Inside;
    Ref<GameObject> Outside;
    Ref<Holder> Peer;
    std::vector<Entry> Entries;
    int cache = 0;  // not registered: starts from its default in a copy
    // Not registered either, so a copy's value comes from its own awake and not from the template.
    bool awake_saw_fields = false;
    static void reflect(TypeBuilder<Holder>& t) {
        FPS_FIELD(t, Speed);
        FPS_FIELD(t, Label);
        FPS_FIELD(t, Inside);
        FPS_FIELD(t, Outside);
        FPS_FIELD(t, Peer);
        FPS_FIELD(t, Entries);
    }
    // Speed starts at 1, so any other value here means the fields were filled in before awake ran.
    // The template's own awake runs on add_component, while Speed is still 1.
    void awake() override { awake_saw_fields = Speed != 1; }
};
FPS_REGISTER_COMPONENT(Holder)

class InstantiateTest : public EngineTest {};

}  // namespace

TEST_F(InstantiateTest, CopiesCurrentValuesAndRemapsReferencesInsideTheTemplate) {
    GameObject* world = scene().create_object("World");
    GameObject* tpl = scene().create_object("Soldier");
    tpl->set_tag("Enemy");
    tpl->set_layer(4);
    tpl->set_local_position(Vec3(1, 2, 3));
    GameObject* gun = scene().create_object("Gun", tpl);
    auto* root_holder = tpl->add_component<Holder>();
    auto* gun_holder = gun->add_component<Holder>();
    root_holder->Speed = 7;  // changed after creation: the copy takes the current value
    root_holder->Label = "boss";
    root_holder->Inside = gun;
    root_holder->Outside = world;
    root_holder->Peer = gun_holder;
    // One entry points into the template and one outside it, so both rules are tried within the
    // same list.
    root_holder->Entries = {{"a", 0.5f, gun}, {"b", 0.25f, world}};
    root_holder->cache = 99;
    // Root and gun refer to each other, so remapping cannot depend on one of them being finished
    // before the other.
    gun_holder->Peer = root_holder;

    GameObject* copy = scene().instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
    GameObject* copy_gun = copy->find_child("Gun");
    ASSERT_NE(copy_gun, nullptr);
    EXPECT_EQ(copy_gun->name(), "Gun") << "only the root is renamed";

    auto* h = copy->get_component<Holder>();
    auto* hg = copy_gun->get_component<Holder>();
    EXPECT_FLOAT_EQ(h->Speed, 7);
    EXPECT_TRUE(h->awake_saw_fields) << "fields are set before awake";
    EXPECT_EQ(h->Label, "boss");
    EXPECT_EQ(h->Inside.get(), copy_gun);
    EXPECT_EQ(h->Outside.get(), world);
    EXPECT_EQ(h->Peer.get(), hg);
    EXPECT_EQ(hg->Peer.get(), h);
    ASSERT_EQ(h->Entries.size(), 2u);
    EXPECT_EQ(h->Entries[0].target.get(), copy_gun);
    EXPECT_EQ(h->Entries[1].target.get(), world);
    EXPECT_FLOAT_EQ(h->Entries[0].volume, 0.5f);
    EXPECT_EQ(h->cache, 0);
}

TEST_F(InstantiateTest, PlacementAndParentAndInactiveTemplate) {
    GameObject* tpl = scene().create_object("Crate");
    tpl->set_active(false);
    GameObject* parent = scene().create_object("Parent");
    parent->set_local_position(Vec3(10, 0, 0));
    // The given position is in world space: with the parent at x = 10 the copy must still end up
    // at x = 1, not 11.
    GameObject* copy = scene().instantiate(tpl, Vec3(1, 0, 0), euler_to_quat(Vec3(0, 90, 0)), parent);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NEAR(glm::distance(copy->position(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FALSE(copy->active_self()) << "the copy keeps the template's active flag";
    EXPECT_NEAR(copy->euler_angles().y, 90.0f, 1e-3f);
}

TEST_F(InstantiateTest, NullTemplateIsReported) {
    // Returns null and logs an error, so a caller has to be ready for a null result.
    EXPECT_EQ(instantiate(nullptr), nullptr);
    require_error("instantiate: the template is null");
}

TEST_F(InstantiateTest, RefsReadNullOnceDestructionTakesEffectAndSlotsAreNotConfused) {
    GameObject* a = scene().create_object("A");
    Ref<GameObject> ra = a;
    destroy(a);
    // destroy only queues the object; the handle turns null once the frame has ended.
    step();
    EXPECT_EQ(ra.get(), nullptr);
    // A new object may reuse the slot; the old handle must not see it.
    GameObject* b = scene().create_object("B");
    EXPECT_EQ(ra.get(), nullptr);
    // A handle taken from the new object does resolve, so the old one reads null because it is
    // stale and not because the slot is dead.
    EXPECT_NE(Ref<GameObject>(b).get(), nullptr);
}
