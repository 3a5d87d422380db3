/*
 * Checks that scenes and prefabs are built from JSON, written back by a dump and refused with
 * exact messages when they are wrong. DataProbe carries the field kinds under test, and fixture
 * files or inline JSON fill it in. The round-trip tests load, dump and load again, then compare
 * the two scenes object by object, with references compared by path since the pointers differ. The
 * problem tests collect messages in a vector and match their text, so a change to a message or a
 * fixture shows up here. Test assets are put in the shared AssetDatabase by the fixture's
 * constructor.
 */
#include "platform/data/scene_file.h"
#include "platform/data/assets.h"
#include "platform/data/build_table.h"
#include "platform/data/content_validation.h"
#include "platform/data/field_codec.h"
#include "platform/data/scene_dump.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "support/test_assets.h"

#include <gmock/gmock.h>

#include <climits>
#include <fstream>
#include <iostream>

namespace fps::test {
namespace {

// The constant names the type for code that asks for a TestClip, the virtual call tells what a
// loaded asset really is. Both return the same name, so the two can be compared when a field is
// given an asset of another kind.
class TestClip final : public Asset {
public:
    static constexpr const char* kAssetType = "TestClip";
    const char* asset_type() const override { return kAssetType; }
    float length = 0;
};

// Serves as an asset of the wrong kind: it is put in the database by hand and then named in a
// field that takes a TestClip.
class TestSprite final : public Asset {
public:
    static constexpr const char* kAssetType = "TestSprite";
    const char* asset_type() const override { return kAssetType; }
};

// A parser reports failure by filling in `error` and returning null. A length that is missing or
// not a number is refused here rather than read as 0.
std::shared_ptr<Asset> parse_test_clip(const Json& j, AssetLoadContext&, std::string& error) {
    auto clip = std::make_shared<TestClip>();
    if (!j.contains("length") || !j["length"].is_number()) {
        error = "a TestClip needs a length";
        return nullptr;
    }
    clip->length = j["length"].get<float>();
    return clip;
}
FPS_REGISTER_ASSET_TYPE(TestClip, parse_test_clip)

// An asset that loads the asset it names, as an atlas loads its sprites.
class TestChain final : public Asset {
public:
    static constexpr const char* kAssetType = "TestChain";
    const char* asset_type() const override { return kAssetType; }
};
std::shared_ptr<Asset> parse_test_chain(const Json& j, AssetLoadContext& ctx, std::string& error) {
    // The loaded asset is not kept; what matters is that loading one asset starts loading another,
    // which lets files form a circle. When the inner load fails, its reason is already in `error`
    // and null passes the failure on.
    if (!ctx.load(j.value("next", ""), "TestChain", error)) return nullptr;
    return std::make_shared<TestChain>();
}
FPS_REGISTER_ASSET_TYPE(TestChain, parse_test_chain)

struct ProbeStats {
    // The name that problem messages use for the struct, as in "ProbeStats has no field 'hitz'".
    static constexpr const char* kTypeName = "ProbeStats";
    int hits = 0;
    float reach = 1;
    static void reflect(StructBuilder<ProbeStats>& b) {
        b.field("hits", &ProbeStats::hits).field("reach", &ProbeStats::reach);
    }
};

enum class ProbeMode { Idle, Alert, Fire };

// A component with a field of every kind the files carry.
class DataProbe : public Component {
public:
    bool Flag = false;
    int Count = 0;
    // The default of 1 is checked after a file gives this field a bad value, to show that the
    // field was left alone.
    float Speed = 1;
    std::string Label;
    Vec3 Offset{0, 0, 0};
    Quat Turn{1, 0, 0, 0};
    Color Tint{1, 1, 1, 1};
    ProbeMode Mode = ProbeMode::Idle;
    // The four references differ in what a file may write. Target takes an object's path and
    // Template a prefab's path. Peer has a known component type, so the object's path is enough.
    // Any could be whichever component the object has, so its text must name one, as in
    // 'World#Type'.
    Ref<GameObject> Target;
    Ref<GameObject> Template;
    Ref<DataProbe> Peer;
    Ref<Component> Any;
    std::vector<Ref<GameObject>> Waypoints;
    std::vector<float> Weights;
    AssetRef<TestClip> Clip;
    ProbeStats Stats;
    std::vector<ProbeStats> History;

    // What awake saw: it must run after every field of the scene is set.
    std::string target_at_awake;
    // Neither this nor target_at_awake is listed in reflect, so they are not part of the fields
    // that files carry; they hold what this very component went through.
    int awakes = 0;

    // The strings are the keys used in the files and in the problem messages. A field left out
    // here could not be set from a file, and the round trip would not compare it.
    static void reflect(TypeBuilder<DataProbe>& t) {
        t.field("Flag", &DataProbe::Flag)
            .field("Count", &DataProbe::Count)
            .field("Speed", &DataProbe::Speed)
            .field("Label", &DataProbe::Label)
            .field("Offset", &DataProbe::Offset)
            .field("Turn", &DataProbe::Turn)
            .field("Tint", &DataProbe::Tint)
            .field("Mode", &DataProbe::Mode)
            .field("Target", &DataProbe::Target)
            .field("Template", &DataProbe::Template)
            .field("Peer", &DataProbe::Peer)
            .field("Any", &DataProbe::Any)
            .field("Waypoints", &DataProbe::Waypoints)
            .field("Weights", &DataProbe::Weights)
            .field("Clip", &DataProbe::Clip)
            .field("Stats", &DataProbe::Stats)
            .field("History", &DataProbe::History);
    }
    void awake() override {
        // Stores the path as text at this moment. Looking at Target later would not show whether
        // it was already set when awake ran.
        ++awakes;
        target_at_awake = Target ? Target->path() : "(none)";
    }
};
FPS_REGISTER_COMPONENT(DataProbe)

std::string fixtures() {
    return std::string(FPS_TEST_FIXTURES) + "/data";
}

// Makes paths such as "scenes/prefabs.json" start at the fixtures folder. Tests that leave the
// options out use the loader's default root instead.
SceneFileOptions fixture_options() {
    SceneFileOptions o;
    o.root = fixtures();
    return o;
}

// Lists and structs count as holding references because their elements may be some. A plain list
// such as Weights is therefore compared through its JSON as well, which does no harm.
bool holds_references(const FieldInfo& f) {
    return f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef || f.kind == FieldKind::List ||
           f.kind == FieldKind::Struct;
}

// Fields of two components of the same type in two scenes: references compare by path.
void expect_same_fields(const Component& a, const Component& b, const std::string& where) {
    // Stops this helper if the types differ, since the field accessors of the first component's
    // type are used on both below.
    ASSERT_EQ(a.type_name(), b.type_name()) << where;
    EXPECT_EQ(a.enabled(), b.enabled()) << where;
    const TypeInfo& t = a.type_info();
    // instance() takes a mutable pointer; the components are only read through the result.
    const void* ia = t.instance(const_cast<Component*>(&a));
    const void* ib = t.instance(const_cast<Component*>(&b));
    FieldWriter w;
    for (const auto& f : t.fields) {
        // References in two scenes point at different objects, so comparing them directly would
        // fail even after a perfect round trip; their written paths can be equal. The other fields
        // must be exactly equal, floats included.
        if (holds_references(f))
            EXPECT_EQ(field_to_json(f, ia, w), field_to_json(f, ib, w)) << where << " " << f.name;
        else
            EXPECT_TRUE(f.equal(ia, ib)) << where << " " << f.name << ": " << field_to_json(f, ia, w)
                                         << " vs " << field_to_json(f, ib, w);
    }
}

void expect_near(Vec3 a, Vec3 b, const std::string& where) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << where;
    EXPECT_NEAR(a.y, b.y, 1e-4) << where;
    EXPECT_NEAR(a.z, b.z, 1e-4) << where;
}

void expect_same_objects(const GameObject& a, const GameObject& b) {
    std::string where = a.path();
    EXPECT_EQ(a.path(), b.path());
    EXPECT_EQ(a.tag(), b.tag()) << where;
    EXPECT_EQ(a.layer(), b.layer()) << where;
    EXPECT_EQ(a.active_self(), b.active_self()) << where;
    expect_near(a.local_position(), b.local_position(), where + " position");
    expect_near(a.local_scale(), b.local_scale(), where + " scale");
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(a.local_rotation(), b.local_rotation())), 1.0f, 1e-5)
        << where << " rotation";
    // The counts are asserted before the loops index both objects. Components and children are
    // then compared in order, so a changed order is a difference.
    ASSERT_EQ(a.components().size(), b.components().size()) << where;
    for (size_t i = 0; i < a.components().size(); ++i)
        expect_same_fields(*a.components()[i], *b.components()[i],
                           where + " " + a.components()[i]->type_name());
    ASSERT_EQ(a.children().size(), b.children().size()) << where;
    for (size_t i = 0; i < a.children().size(); ++i) expect_same_objects(*a.children()[i], *b.children()[i]);
}

void expect_same_scenes(const Scene& a, const Scene& b) {
    std::vector<const GameObject*> ra, rb;
    // Prefab templates are roots as well, made by the loader when a field names a prefab. They are
    // left out so that the comparison covers the scene's own objects.
    for (const GameObject* r : a.roots())
        if (!is_prefab_template(*r)) ra.push_back(r);
    for (const GameObject* r : b.roots())
        if (!is_prefab_template(*r)) rb.push_back(r);
    ASSERT_EQ(ra.size(), rb.size());
    for (size_t i = 0; i < ra.size(); ++i) expect_same_objects(*ra[i], *rb[i]);
}

// Equal JSON, numbers within float precision (rotations pass through quaternions).
bool json_near(const Json& a, const Json& b) {
    // Numbers are handled before the type check because 1 and 1.0 are different JSON types. The
    // tolerance is relative above 1 and fixed below it: 1e-4 for a value of 10, 1e-5 for 0.1.
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-5 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!json_near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        // The sizes are already known to be equal, so finding each key of `a` in `b` also rules
        // out extra keys in `b`.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !json_near(*it, b[it.key()])) return false;
        return true;
    }
    return a == b;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

class SceneFileTest : public EngineTest {
protected:
    SceneFileTest() {
        // Puts the assets in the database under paths that fields can name, with no file behind
        // them in this code. The lambda sets the length before the clip is handed over.
        AssetDatabase::instance().add("audio/test_shot.json", [] {
            auto c = std::make_shared<TestClip>();
            c->length = 0.8f;
            return c;
        }());
        AssetDatabase::instance().add("sprites/test_icon.json", std::make_shared<TestSprite>());
    }

    void load_fixture(Scene& s, const std::string& file) {
        std::vector<std::string> problems;
        // A failed load is recorded but does not stop the calling test, so checks that follow may
        // then fail as well; the listed problems tell the cause.
        EXPECT_TRUE(load_scene_file(s, file, problems, fixture_options())) << joined(problems);
    }

    // Gives null with a failure when there is no object at the path, but null without one when the
    // object merely lacks the component. A caller that cannot be sure should test the result
    // before using it.
    template <typename T>
    static T* probe(Scene& s, const std::string& path) {
        GameObject* o = s.find_by_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<T>() : nullptr;
    }
};

// ---- prefabs and references ------------------------------------------------------------------------

TEST_F(SceneFileTest, PrefabInstancesTakeTheirOverridesAndKeepTheRest) {
    load_fixture(scene(), "scenes/prefabs.json");
    auto* a = probe<DataProbe>(scene(), "Soldier A");
    auto* b = probe<DataProbe>(scene(), "Soldier B");
    ASSERT_TRUE(a && b);
    // The prefab's Count is 3 and stays so in A; B's override makes it 5 without touching the
    // prefab or A.
    EXPECT_EQ(a->Count, 3);
    EXPECT_EQ(b->Count, 5);
    EXPECT_EQ(b->Label, "soldier") << "an override changes only the fields it names";
    EXPECT_EQ(b->game_object().tag(), "Enemy");
    EXPECT_EQ(b->game_object().layer(), 10);
    expect_near(a->game_object().local_position(), Vec3(1, 0, 0), "instance position");
    expect_near(scene().find_by_path("Soldier A/Body")->local_position(), Vec3(0, 1, 0),
                "prefab child position");

    GameObject* gun_b = scene().find_by_path("Soldier B/Body/Gun");
    ASSERT_NE(gun_b, nullptr);
    EXPECT_FALSE(gun_b->active_self());
    auto* gun_probe = gun_b->get_component<DataProbe>();
    EXPECT_FALSE(gun_probe->enabled());
    EXPECT_EQ(gun_probe->Count, 10);
    // The value comes from an override written in the scene, so the path is read from the scene's
    // root, although the component belongs to the prefab.
    EXPECT_EQ(gun_probe->Target.get(), scene().find_by_path("World/Player"))
        << "override paths are scene paths";
    EXPECT_NE(scene().find_by_path("Soldier B/Radio"), nullptr) << "an instance may add children";
}

TEST_F(SceneFileTest, ReferencesInsideAPrefabPointIntoTheirOwnInstance) {
    load_fixture(scene(), "scenes/prefabs.json");
    for (std::string inst : {"Soldier A", "Soldier B", "Squad/Alpha", "Squad/Bravo"}) {
        auto* root = probe<DataProbe>(scene(), inst);
        ASSERT_NE(root, nullptr) << inst;
        GameObject* gun = scene().find_by_path(inst + "/Body/Gun");
        // Alpha is left out because the squad prefab overrides its Target to point at Bravo; that
        // value is checked at the end of the test.
        if (inst != "Squad/Alpha") {
            EXPECT_EQ(root->Target.get(), gun) << inst;
        }
        EXPECT_EQ(root->Peer.get(), gun->get_component<DataProbe>()) << inst;
        ASSERT_EQ(root->Waypoints.size(), 2u) << inst;
        // Waypoints are the instance's own root and body. If references were resolved once for the
        // prefab instead of for each instance, all four would share the same objects.
        EXPECT_EQ(root->Waypoints[0].get(), &root->game_object()) << inst << ": \".\" is the prefab's root";
        EXPECT_EQ(root->Waypoints[1].get(), scene().find_by_path(inst + "/Body")) << inst;
    }
    auto* gun_a = probe<DataProbe>(scene(), "Soldier A/Body/Gun");
    EXPECT_EQ(gun_a->Target.get(), scene().find_by_path("Soldier A"))
        << "\".\" anywhere in a prefab is its root";

    // A prefab inside a prefab: the outer prefab's overrides and fields read from the outer root.
    auto* squad = probe<DataProbe>(scene(), "Squad");
    EXPECT_EQ(squad->Target.get(), scene().find_by_path("Squad/Alpha/Body/Gun"));
    // This reference leaves Alpha but stays inside the squad, which is allowed because the outer
    // prefab's file wrote it.
    EXPECT_EQ(probe<DataProbe>(scene(), "Squad/Alpha")->Target.get(), scene().find_by_path("Squad/Bravo"));
}

TEST_F(SceneFileTest, AnInstanceAddsObjectsAndInstancesUnderAPathInsideIt) {
    // The squad's Alpha is itself an instance: the new objects go two prefabs deep.
    const std::string text = R"({"objects": [
      {"name": "World"},
      {"prefab": "prefabs/squad.json", "overrides": {
        "Alpha/Body/Gun": {"active": false, "children": [
          {"name": "Scope", "components": [{"type": "DataProbe", "fields": {"Target": "World", "Peer": "Squad/Bravo"}}],
           "children": [{"name": "Lens"}]},
          {"prefab": "prefabs/soldier.json", "name": "Backup", "overrides": {"": {"components": {"DataProbe": {"fields": {"Count": 7}}}}}}
        ]}}},
      {"prefab": "prefabs/outpost.json"}
    ]})";
    std::vector<std::string> problems;
    // The name "t.json" is just the label that problems start with; the text itself comes from
    // memory. Prefabs named in it are still read from the fixtures folder.
    ASSERT_TRUE(load_scene_text(scene(), text, "t.json", problems, fixture_options())) << joined(problems);

    GameObject* gun = scene().find_by_path("Squad/Alpha/Body/Gun");
    ASSERT_NE(gun, nullptr);
    GameObject* scope = scene().find_by_path("Squad/Alpha/Body/Gun/Scope");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->parent(), gun);
    EXPECT_NE(scene().find_by_path("Squad/Alpha/Body/Gun/Scope/Lens"), nullptr);
    EXPECT_FALSE(gun->active_self()) << "the entry's own values still apply";
    auto* sp = scope->get_component<DataProbe>();
    EXPECT_EQ(sp->Target.get(), scene().find_by_path("World"))
        << "values written in the scene read scene paths";
    // The file names the object alone. Peer's declared type tells the loader to take its
    // DataProbe.
    EXPECT_EQ(sp->Peer.get(), probe<DataProbe>(scene(), "Squad/Bravo"));

    // An added instance is a whole instance: its own references point into it, its overrides apply.
    auto* backup = probe<DataProbe>(scene(), "Squad/Alpha/Body/Gun/Backup");
    ASSERT_NE(backup, nullptr);
    // The soldier prefab has 3; the override written for the added instance's own root makes it 7.
    EXPECT_EQ(backup->Count, 7);
    // Checks that the added instance resolves its prefab's references below Backup and not below
    // the gun of Alpha that it hangs from.
    EXPECT_EQ(backup->Target.get(), scene().find_by_path("Squad/Alpha/Body/Gun/Backup/Body/Gun"));

    // Inside a prefab the added objects read that prefab's paths.
    auto* outpost_scope = probe<DataProbe>(scene(), "Outpost/Guard/Body/Gun/Scope");
    ASSERT_NE(outpost_scope, nullptr);
    // The same kind of addition, but written in the outpost prefab: its reference is read from the
    // Outpost root rather than from the scene.
    EXPECT_EQ(outpost_scope->Target.get(), scene().find_by_path("Outpost/Tower"));

    // A dump writes the added objects where they stand, and loading it gives them back.
    Scene again("again");
    problems.clear();
    // Passes through text and not just a Json value, so what is tested is what a saved file would
    // hold.
    ASSERT_TRUE(load_scene_text(again, dump_scene(scene()).dump(), "dump.json", problems, fixture_options()))
        << joined(problems);
    auto* reloaded = probe<DataProbe>(again, "Squad/Alpha/Body/Gun/Scope");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Target.get(), again.find_by_path("World"));
}

TEST_F(SceneFileTest, SceneReferencesResolveAcrossTheSceneAndAwakeSeesThem) {
    load_fixture(scene(), "scenes/prefabs.json");
    auto* spawner = probe<DataProbe>(scene(), "Spawner");
    EXPECT_EQ(spawner->Target.get(), scene().find_by_path("Soldier B/Body/Gun"));
    EXPECT_EQ(spawner->Peer.get(), probe<DataProbe>(scene(), "Soldier A"));
    EXPECT_EQ(spawner->Any.get(), probe<DataProbe>(scene(), "World/Player"));

    // World refers forwards to Spawner; its awake ran after every field was set.
    auto* world = probe<DataProbe>(scene(), "World");
    // World comes before Spawner in the scene, so this reference can be resolved only once the
    // later objects exist. Awake has to wait for that too, as the next check shows.
    EXPECT_EQ(world->Target.get(), &spawner->game_object());
    EXPECT_EQ(world->target_at_awake, "Spawner");
    EXPECT_EQ(world->awakes, 1);
    // Inactive objects have not woken.
    EXPECT_EQ(probe<DataProbe>(scene(), "Soldier B/Body/Gun")->awakes, 0);
}

TEST_F(SceneFileTest, APrefabPathInAReferenceGivesATemplateThatInstantiateCopies) {
    load_fixture(scene(), "scenes/prefabs.json");
    auto* spawner = probe<DataProbe>(scene(), "Spawner");
    GameObject* tmpl = spawner->Template.get();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->name(), "Soldier");
    EXPECT_TRUE(is_prefab_template(*tmpl));
    EXPECT_FALSE(tmpl->active_in_hierarchy());
    EXPECT_EQ(tmpl->get_component<DataProbe>()->awakes, 0) << "nothing of a template runs";
    EXPECT_EQ(scene().find_with_tag("Enemy"), scene().find_by_path("Soldier A"))
        << "lookups do not see templates";
    // The template's own references stay inside it.
    EXPECT_EQ(tmpl->get_component<DataProbe>()->Target.get(), tmpl->find_child("Body/Gun"));

    GameObject* copy = scene().instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    // The template is inactive in the hierarchy, yet its copy is active. The copy must therefore
    // not end up under the inactive place where templates are kept.
    EXPECT_TRUE(copy->active_in_hierarchy());
    auto* cp = copy->get_component<DataProbe>();
    // Awake has run inside the instantiate call; no step is needed.
    EXPECT_EQ(cp->awakes, 1);
    // References that pointed inside the template must be turned towards the copy's own children;
    // otherwise each copy would act on the template's gun.
    EXPECT_EQ(cp->Target.get(), copy->find_child("Body/Gun"));
    EXPECT_EQ(cp->Count, 3);

    // The same prefab path gives the same template, from files and from code.
    std::vector<std::string> problems;
    // Asking again returns the same object and does not build a second template, so code and files
    // that name one prefab share it.
    EXPECT_EQ(prefab_template(scene(), "prefabs/soldier.json", problems, fixture_options()), tmpl);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(SceneFileTest, InstantiatePrefabBuildsALiveCopy) {
    GameObject* parent = scene().create_object("Holder");
    std::vector<std::string> problems;
    // Unlike prefab_template, this gives an active instance under the given parent, with its awake
    // calls made before it returns.
    GameObject* squad =
        instantiate_prefab(scene(), "prefabs/squad.json", parent, problems, fixture_options());
    ASSERT_NE(squad, nullptr) << joined(problems);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(squad->path(), "Holder/Squad");
    EXPECT_EQ(squad->get_component<DataProbe>()->awakes, 1);
    // The recorded path begins with Holder, so the new object already had its parent, and its
    // references were set, when awake ran.
    EXPECT_EQ(squad->get_component<DataProbe>()->target_at_awake, "Holder/Squad/Alpha/Body/Gun");
}

// ---- dump and round trip -------------------------------------------------------------------------------

TEST_F(SceneFileTest, DumpThenLoadGivesTheSameSceneWithReferencesListsAndAssets) {
    std::vector<std::string> problems;
    Scene first("first");
    load_fixture(first, "scenes/prefabs.json");
    // Values of every kind, set in code so the dump has to carry them.
    auto* p = first.find_by_path("World/Player")->get_component<DataProbe>();
    p->Flag = true;
    // 0.1f and the third in Weights have no short exact decimal form. Speed is compared for exact
    // equality later, so the dump has to write enough digits to bring back the same float.
    p->Speed = 0.1f;
    p->Turn = euler_to_quat(Vec3(10, 20, 30));
    p->Tint = Color{0.2f, 0.4f, 0.6f, 0.5f};
    p->Mode = ProbeMode::Fire;
    p->Weights = {0.5f, 1.0f / 3.0f};
    // Taken from the database so that the clip has a path the dump can write. Loading the dump
    // must then return the same shared asset, which is checked by pointer.
    p->Clip = AssetDatabase::instance().load<TestClip>("audio/test_shot.json");
    p->Stats = {7, 2.5f};
    p->History = {{1, 0.5f}, {2, 1.5f}};
    p->Peer = first.find_by_path("Soldier A")->get_component<DataProbe>();
    first.find_by_path("World/Player")->set_local_euler_angles(Vec3(0, 45, 0));
    first.find_by_path("World/Player")->set_layer(4);

    Json dump = dump_scene(first);
    // Templates stand under a root of this name. If it appeared in the dump, loading would turn
    // templates into ordinary scene objects.
    EXPECT_FALSE(dump.dump().find("[prefab templates]") != std::string::npos)
        << "templates are written as prefab paths";
    Scene second("second");
    ASSERT_TRUE(load_scene_json(second, dump, "dump.json", problems, fixture_options())) << joined(problems);
    expect_same_scenes(first, second);
    auto* q = second.find_by_path("World/Player")->get_component<DataProbe>();
    EXPECT_EQ(q->Clip.get(), p->Clip.get());
    EXPECT_EQ(q->Mode, ProbeMode::Fire);
    EXPECT_EQ(q->Weights, p->Weights);
    // The reference must come back as a template again, not as a live soldier that happens to have
    // the same name.
    EXPECT_TRUE(is_prefab_template(*second.find_by_path("Spawner")->get_component<DataProbe>()->Template));
    // And the dump of the reloaded scene is the dump it came from.
    EXPECT_TRUE(json_near(dump_scene(second), dump));
}

TEST_F(SceneFileTest, SiblingsWithTheSameNameAreReachedByIndexAndKeepTheirReferencesThroughADump) {
    std::string text = R"({"objects": [
        {"prefab": "prefabs/soldier.json"}, {"prefab": "prefabs/soldier.json"},
        {"name": "Spawner", "components": [{"type": "DataProbe", "fields": {"Waypoints": ["Soldier[1]/Body", "Soldier[0]", "Soldier"]}}]}]})";
    std::vector<std::string> problems;
    Scene first("first");
    // The index counts siblings of the same name from 0, so "Soldier[1]/Body" lies in the second
    // soldier. A name without an index means the first, which makes Waypoints[1] and Waypoints[2]
    // the same object.
    ASSERT_TRUE(load_scene_text(first, text, "same.json", problems, fixture_options())) << joined(problems);
    GameObject* second_soldier = first.roots()[1];
    auto* spawner = first.find_by_path("Spawner")->get_component<DataProbe>();
    ASSERT_EQ(spawner->Waypoints.size(), 3u);
    EXPECT_EQ(spawner->Waypoints[0].get(), second_soldier->find_child("Body"));
    EXPECT_EQ(spawner->Waypoints[1].get(), first.roots()[0]);
    EXPECT_EQ(spawner->Waypoints[2].get(), first.roots()[0]);

    Scene again("again");
    ASSERT_TRUE(load_scene_json(again, dump_scene(first), "dump.json", problems, fixture_options()))
        << joined(problems);
    expect_same_scenes(first, again);
    GameObject* copy = again.roots()[1];
    // The dump has to write this path with an index. As plain "Soldier/Body/Gun" it would lead
    // into the first soldier after loading.
    EXPECT_EQ(copy->get_component<DataProbe>()->Target.get(), copy->find_child("Body/Gun"))
        << "the second soldier's own references still point into it";
}

// A value unlike the default for each plain kind, so that a loader that ignores a field fails.
void change_value(const FieldInfo& f, Json& v) {
    // Works from the value already in the dump, so the result differs from whatever default the
    // component type has.
    switch (f.kind) {
        case FieldKind::Bool:
            v = !v.get<bool>();
            break;
        case FieldKind::Int:
            // Steps down near the top of the range so that the result still fits an int: INT_MAX
            // becomes INT_MAX - 7, while INT_MAX - 7 itself goes up to exactly INT_MAX.
            v = v.get<int64_t>() > INT_MAX - 7 ? v.get<int64_t>() - 7 : v.get<int64_t>() + 7;
            break;
        case FieldKind::Float:
            // Calculated as a float, so the JSON holds a number that a float field can represent
            // and read back unchanged.
            v = static_cast<float>(v.get<double>()) + 1.25f;
            break;
        case FieldKind::Text:
            v = v.get<std::string>() + "~changed";
            break;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
            for (auto& x : v) x = static_cast<float>(x.get<double>()) + 0.5f;
            break;
        case FieldKind::Quat:
            // The squares of the two numbers add up to 1, so it is already a unit quaternion and
            // normalising it on the way would not alter it noticeably.
            v = Json::array({0.0, 0.38268343, 0.0, 0.92387953});
            break;
        case FieldKind::Color:
            v = Json::array({0.25, 0.5, 0.75, 1.0});
            break;
        case FieldKind::ObjectRef:
            // Names the second root of the scene that the test below builds. The object must exist
            // there, or the reference would be reported as a problem.
            v = "Target";
            break;
        default:
            break;  // references to components, assets, lists, structs and enums keep their defaults
    }
}

TEST_F(SceneFileTest, EveryRegisteredComponentTypeSurvivesDumpAndLoad) {
    int checked = 0;
    std::vector<std::string> unmade;
    for (const auto& [name, info] : TypeRegistry::instance().by_name()) {
        // A type without a default constructor has no create function, so no file can make one. It
        // is noted and reported as a skip after the other types have been checked.
        if (!info->create) {
            unmade.push_back(name);
            continue;
        }
        SCOPED_TRACE(name);
        // Built under inactive objects: the values travel, no behaviour runs.
        Json start = Json::parse(R"({"objects": [
            {"name": "Holder", "active": false, "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30], "scale": [1, 2, 1]},
             "components": [{"type": ")" +
                                 name + R"(", "enabled": false}]},
            {"name": "Target", "active": false}]})");
        std::vector<std::string> problems;
        Scene made("made");
        // The component starts with its defaults, disabled and under an inactive holder, so types
        // with any behaviour can be loaded here without running it.
        ASSERT_TRUE(load_scene_json(made, start, "start.json", problems)) << joined(problems);
        Json changed = dump_scene(made);
        Json& fields = changed["objects"][0]["components"][0]["fields"];
        // Relies on the dump writing fields that still have their default, because change_value
        // starts from the value it finds. `fields` refers into `changed`, so the edits land in the
        // JSON that is loaded next.
        for (const auto& f : info->fields) change_value(f, fields[f.name]);

        Scene a("a");
        ASSERT_TRUE(load_scene_json(a, changed, "changed.json", problems)) << joined(problems);
        // The loader set every changed value.
        Json reread = dump_scene(a);
        // Compares with the JSON that was put in. Comparing two loaded scenes alone would miss a
        // field that the loader ignores, since both would hold its default.
        EXPECT_TRUE(json_near(reread["objects"][0]["components"][0]["fields"], fields))
            << reread["objects"][0]["components"][0]["fields"] << "\nvs " << fields;
        Scene b("b");
        ASSERT_TRUE(load_scene_json(b, reread, "reread.json", problems)) << joined(problems);
        expect_same_scenes(a, b);
        ++checked;
    }
    // Keeps the test from passing when the registry is empty or holds no type that can be made.
    EXPECT_GT(checked, 0);
    // Checked all the others first: a skip reports that the round trip did not cover every type.
    if (!unmade.empty()) GTEST_SKIP() << "no default constructor, so no file can make: " << joined(unmade);
}

// ---- problems ---------------------------------------------------------------------------------------------

std::string world_with(const std::string& thing_json) {
    // Puts the given object beside fixed neighbours that the cases refer to: World has a DataProbe
    // and a Recorder, for references to a component of the right and the wrong type, and Empty has
    // no component at all. The object's path becomes World/Thing when it is named Thing.
    return R"({"objects": [{"name": "World", "components": [{"type": "DataProbe"}, {"type": "Recorder"}],
                            "children": [)" +
           thing_json + R"(, {"name": "Empty"}]}]})";
}
std::string probe_fields(const std::string& fields) {
    // `fields` is the inside of a JSON object without its braces, for instance "Count": 2.
    return world_with(R"({"name": "Thing", "components": [{"type": "DataProbe", "fields": {)" + fields +
                      "}}]}");
}
// Adds the object as a root after World. Several objects separated by commas work too, which the
// test of a prefab used twice makes use of.
std::string root_object(const std::string& obj) {
    return R"({"objects": [{"name": "World"}, )" + obj + "]}";
}

TEST_F(SceneFileTest, EachKindOfProblemIsReportedWithFileObjectAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;   // the start of one reported problem
        std::string also = "";  // and a part of its rest
    };
    // Each row makes one mistake. For the bad JSON the position is that of the second comma, the
    // 28th character counting from 1. An instance that has no readable name is shown by its prefab
    // path in angle brackets, as in Loop/<prefabs/loop.json>.
    const Case cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})",
         "t.json: line 1, column 28: not valid JSON: syntax error"},
        {"unknown top-level key", R"({"objects": [], "object": []})",
         "t.json: unknown key \"object\" (did you mean \"objects\"?)"},
        {"unknown component type", world_with(R"({"name": "Thing", "components": [{"type": "DataPorbe"}]})"),
         "t.json: World/Thing: DataPorbe: unknown component type (did you mean \"DataProbe\"?)"},
        {"unknown field", probe_fields(R"("Cuont": 2)"),
         "t.json: World/Thing: DataProbe.Cuont: unknown field (did you mean \"Count\"?)"},
        {"wrong value type", probe_fields(R"("Count": "many")"),
         "t.json: World/Thing: DataProbe.Count: expected an integer, got \"many\""},
        {"wrong vector size", probe_fields(R"("Offset": [1, 2])"),
         "t.json: World/Thing: DataProbe.Offset: expected a 3-vector as a list of 3 numbers, got a list"},
        {"wrong struct field", probe_fields(R"("Stats": {"hitz": 1})"),
         "t.json: World/Thing: DataProbe.Stats: ProbeStats has no field 'hitz'"},
        {"dangling object reference", probe_fields(R"("Target": "World/Nobody")"),
         "t.json: World/Thing: DataProbe.Target: no object at 'World/Nobody'"},
        {"dangling reference in a list", probe_fields(R"("Waypoints": ["World", "Nowhere"])"),
         "t.json: World/Thing: DataProbe.Waypoints: [1]: no object at 'Nowhere'"},
        {"component missing on the target", probe_fields(R"("Peer": "World/Empty")"),
         "t.json: World/Thing: DataProbe.Peer: 'World/Empty' has no DataProbe"},
        {"component of the wrong type", probe_fields(R"("Peer": "World#Recorder")"),
         "t.json: World/Thing: DataProbe.Peer: ", "not a"},
        {"unknown type after #", probe_fields(R"("Peer": "World#NoSuch")"),
         "t.json: World/Thing: DataProbe.Peer: unknown component type 'NoSuch'"},
        {"any-component reference without a type", probe_fields(R"("Any": "World")"),
         "t.json: World/Thing: DataProbe.Any: say which component: 'World#Type'"},
        {"missing asset", probe_fields(R"("Clip": "audio/nope.json")"),
         "t.json: World/Thing: DataProbe.Clip: missing asset 'audio/nope.json'"},
        {"asset of the wrong type", probe_fields(R"("Clip": "sprites/test_icon.json")"),
         "t.json: World/Thing: DataProbe.Clip: asset 'sprites/test_icon.json' is a TestSprite, not a "
         "TestClip"},
        {"unknown layer", world_with(R"({"name": "Thing", "layer": "Watr"})"),
         "t.json: World/Thing: unknown layer \"Watr\" (did you mean \"Water\"?)"},
        {"layer out of range", world_with(R"({"name": "Thing", "layer": 40})"),
         "t.json: World/Thing: layer 40 is out of range 0-31"},
        {"wrong object value", world_with(R"({"name": "Thing", "active": "yes"})"),
         "t.json: World/Thing: active: expected true or false, got \"yes\""},
        {"unknown object key", world_with(R"({"name": "Thing", "compnents": []})"),
         "t.json: World/Thing: unknown key \"compnents\" (did you mean \"components\"?)"},
        {"missing prefab", root_object(R"({"prefab": "prefabs/ghost.json", "name": "Ghost"})"),
         "t.json: Ghost: missing prefab 'prefabs/ghost.json'"},
        {"missing template prefab", probe_fields(R"("Template": "prefabs/ghost.json")"),
         "t.json: World/Thing: DataProbe.Template: missing prefab 'prefabs/ghost.json'"},
        {"override of an object the prefab lacks",
         root_object(R"({"prefab": "prefabs/soldier.json", "overrides": {"Body/Gnu": {"active": false}}})"),
         "t.json: Soldier: overrides: no object 'Body/Gnu' in prefab 'prefabs/soldier.json'"},
        {"new objects under an object the prefab lacks",
         root_object(
             R"({"prefab": "prefabs/soldier.json", "overrides": {"Body/Gnu": {"children": [{"name": "Scope"}]}}})"),
         "t.json: Soldier: overrides: no object 'Body/Gnu' in prefab 'prefabs/soldier.json'"},
        {"a problem inside a new object names its place in the instance",
         root_object(
             R"({"prefab": "prefabs/soldier.json", "overrides": {"Body/Gun": {"children": [{"name": "Scope", "components": [{"type": "DataProbe", "fields": {"Target": "Nowhere"}}]}]}}})"),
         "t.json: Soldier/Body/Gun/Scope: DataProbe.Target: no object at 'Nowhere'"},
        {"new objects that are not a list",
         root_object(
             R"({"prefab": "prefabs/soldier.json", "overrides": {"Body": {"children": {"name": "Scope"}}}})"),
         "t.json: Soldier/Body: overrides: children: expected a list, got an object"},
        {"override of a component the object lacks",
         root_object(
             R"({"prefab": "prefabs/soldier.json", "overrides": {"Body": {"components": {"DataProbe": {}}}}})"),
         "t.json: Soldier/Body: overrides: the object has no component DataProbe"},
        {"wrong value in an override",
         root_object(
             R"({"prefab": "prefabs/soldier.json", "overrides": {"Body/Gun": {"components": {"DataProbe": {"fields": {"Speed": true}}}}}})"),
         "t.json: Soldier/Body/Gun: DataProbe.Speed: expected a number, got true"},
        {"dangling reference inside a prefab", root_object(R"({"prefab": "prefabs/broken_ref.json"})"),
         "prefabs/broken_ref.json: Broken: DataProbe.Target: no object 'Nope' under the prefab's root"},
        {"scene path inside a prefab", root_object(R"({"prefab": "prefabs/scene_ref.json"})"),
         "prefabs/scene_ref.json: Reacher: DataProbe.Target: a prefab refers only to its own objects; "
         "'/World' is a scene path"},
        {"prefab that contains itself", root_object(R"({"prefab": "prefabs/loop.json"})"),
         "prefabs/loop.json: Loop/<prefabs/loop.json>: prefab 'prefabs/loop.json' contains itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so objects left by an earlier row cannot satisfy a path that
        // is meant to lead nowhere.
        Scene s("t");
        std::vector<std::string> problems;
        EXPECT_FALSE(load_scene_text(s, c.text, "t.json", problems, fixture_options()));
        bool found = false;
        // `expected` must be the start of the message, and `also` is searched for only after that
        // part. A row that leaves `also` out is matched by its start alone.
        for (const auto& p : problems)
            found = found ||
                    (p.rfind(c.expected, 0) == 0 && p.find(c.also, c.expected.size()) != std::string::npos);
        EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:" << joined(problems);
        // One mistake gives one message: a part that was refused must not cause further reports
        // about what depended on it.
        EXPECT_EQ(problems.size(), 1u) << joined(problems);
    }
}

TEST_F(SceneFileTest, AssetsThatReferToEachOtherInACircleAreReportedNotFollowedForever) {
    // The load below is given no options, so this is what points asset loading at the fixtures
    // folder. It has to stay alive until the load is done.
    AssetRootScope root(fixtures());
    std::vector<std::string> problems;
    EXPECT_FALSE(load_scene_text(scene(), probe_fields(R"("Clip": "chain/a.json")"), "t.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0],
                ::testing::StartsWith("t.json: World/Thing: DataProbe.Clip: asset 'chain/a.json': "));
    EXPECT_THAT(problems[0], ::testing::HasSubstr("refer to each other too deeply"));
}

TEST_F(SceneFileTest, AllProblemsOfAFileAreCollectedAndTheValidPartsBuilt) {
    std::string text = R"({"objects": [
        {"name": "A", "layer": "Nope", "components": [{"type": "DataProbe", "fields": {"Count": 4, "Speed": "fast", "Target": "B"}}]},
        {"name": "B", "components": [{"type": "Missing"}, {"type": "DataProbe", "fields": {"Label": "kept", "Peer": "Z#DataProbe"}}]}
    ]})";
    std::vector<std::string> problems;
    // A false result does not mean an empty scene: the objects, components and fields without a
    // problem are still built, as the checks below show.
    EXPECT_FALSE(load_scene_text(scene(), text, "many.json", problems));
    // Compared without regard to order, so the test does not depend on whether references are
    // resolved after the other fields.
    EXPECT_THAT(problems, ::testing::UnorderedElementsAre(
                              "many.json: A: unknown layer \"Nope\"",
                              "many.json: A: DataProbe.Speed: expected a number, got \"fast\"",
                              "many.json: B: Missing: unknown component type",
                              "many.json: B: DataProbe.Peer: no object at 'Z'"));
    auto* a = probe<DataProbe>(scene(), "A");
    EXPECT_EQ(a->Count, 4);
    EXPECT_EQ(a->Speed, 1.0f) << "a bad value leaves the field as it was";
    // B is written after A and has problems of its own, yet it is built and can be referred to.
    EXPECT_EQ(a->Target.get(), scene().find_by_path("B"));
    EXPECT_EQ(probe<DataProbe>(scene(), "B")->Label, "kept");
}

TEST_F(SceneFileTest, APrefabUsedTwiceReportsItsProblemOnce) {
    std::vector<std::string> problems;
    load_scene_text(
        scene(),
        root_object(R"({"prefab": "prefabs/broken_ref.json"}, {"prefab": "prefabs/broken_ref.json"})"),
        "twice.json", problems, fixture_options());
    // Both instances meet the same dangling reference in the same prefab file, so a second message
    // would say nothing new.
    EXPECT_EQ(problems.size(), 1u) << joined(problems);
}

// Prefabs that place each other: `fan` of them in a row, each placing the next `times` times.
void write_prefab_chain(const std::filesystem::path& root, const std::string& stem, int count, int times) {
    std::filesystem::create_directories(root / "prefabs");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a loader opens it. This one is the end of the chain and places nothing.
    std::ofstream(root / "prefabs" / (stem + "0.json")) << R"({"name": "Leaf"})";
    // File k places file k - 1 `times` times, so the last file, count - 1, is the top. With 10
    // each time, file 3 stands for 1 + 10 + 100 + 1000 = 1,111 objects.
    for (int k = 1; k < count; ++k) {
        std::string kids;
        for (int i = 0; i < times; ++i)
            kids += std::string(i ? ", " : "") + R"({"prefab": "prefabs/)" + stem + std::to_string(k - 1) +
                    R"(.json"})";
        std::ofstream(root / "prefabs" / (stem + std::to_string(k) + ".json"))
            << R"({"name": "Level", "children": [)" << kids << "]}";
    }
}

TEST_F(SceneFileTest, PrefabsThatMultiplyOrNestTooDeepAreRefusedBeforeAnythingIsBuilt) {
    test::TempDir assets("fps-prefab-caps");
    write_prefab_chain(assets.path(), "fan", 7, 10);   // a million objects from seven small files
    write_prefab_chain(assets.path(), "deep", 18, 1);  // eighteen prefabs, each inside the next
    write_prefab_chain(assets.path(), "ok", 4, 10);    // 1,111 objects, well within the caps
    SceneFileOptions options;
    options.root = assets.path().string();
    struct Case {
        std::string top;
        std::string expected;  // empty: builds
    };
    // fan6 comes to 1,111,111 objects, over the limit of 200000, with a nesting of just 7. deep17
    // has few objects but 18 prefabs inside each other. deep15 nests exactly 16, the deepest that
    // is allowed, so it guards the limit from the other side.
    const Case cases[] = {
        {"fan6",
         "s.json: would build more than 200000 objects (prefabs placing each other many times: s.json -> "
         "prefabs/fan6.json -> prefabs/fan5.json -> prefabs/fan4.json -> prefabs/fan3.json -> "
         "prefabs/fan2.json -> prefabs/fan1.json -> prefabs/fan0.json); nothing was built"},
        {"deep17",
         "s.json: prefab instances are nested more than 16 deep (s.json -> prefabs/deep17.json -> "
         "prefabs/deep16.json -> prefabs/deep15.json -> prefabs/deep14.json -> prefabs/deep13.json -> "
         "prefabs/deep12.json -> prefabs/deep11.json -> prefabs/deep10.json -> prefabs/deep9.json -> "
         "prefabs/deep8.json -> prefabs/deep7.json -> prefabs/deep6.json -> prefabs/deep5.json -> "
         "prefabs/deep4.json -> prefabs/deep3.json -> prefabs/deep2.json -> prefabs/deep1.json -> "
         "prefabs/deep0.json); nothing was built"},
        {"deep15", ""},
        {"ok3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        Scene s("caps");
        std::vector<std::string> problems;
        bool ok = load_scene_text(s, R"({"objects": [{"prefab": "prefabs/)" + c.top + R"(.json"}]})",
                                  "s.json", problems, options);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << joined(problems);
            EXPECT_GT(s.objects().size(), 1u);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_THAT(problems, testing::ElementsAre(c.expected));
        // Unlike other problems, which leave the valid parts in place, these refuse the whole
        // load. The size has to be worked out before the first object is made.
        EXPECT_TRUE(s.objects().empty()) << s.objects().size() << " objects were built";
    }
    // Instantiating the prefab at run time, or naming it in a field, is refused the same way.
    std::vector<std::string> problems;
    // There is no scene file here, so the chain in the message starts with the prefab itself.
    EXPECT_EQ(instantiate_prefab(scene(), "prefabs/fan6.json", nullptr, problems, options), nullptr);
    EXPECT_THAT(problems, testing::ElementsAre(testing::StartsWith(
                              "prefabs/fan6.json: would build more than 200000 objects (prefabs placing each "
                              "other many times: prefabs/fan6.json -> prefabs/fan5.json")));
    problems.clear();
    EXPECT_EQ(prefab_template(scene(), "prefabs/deep17.json", problems, options), nullptr);
    EXPECT_THAT(problems, testing::ElementsAre(testing::HasSubstr("nested more than 16 deep")));
}

TEST_F(SceneFileTest, ValidationChecksEverySceneAndPrefabWithoutRunningThem) {
    std::vector<std::string> problems;
    // The list below is complete: any other scene or prefab in the fixtures folder must be free of
    // problems. A new fixture that is wrong on purpose has to be added to it.
    EXPECT_FALSE(validate_all_content(problems, fixtures()));
    EXPECT_THAT(
        problems,
        ::testing::UnorderedElementsAre(
            "scenes/flawed.json: Bad: Recorder.lable: unknown field (did you mean \"label\"?)",
            "prefabs/broken_ref.json: Broken: DataProbe.Target: no object 'Nope' under the prefab's root",
            "prefabs/loop.json: Loop/<prefabs/loop.json>: prefab 'prefabs/loop.json' contains itself",
            "prefabs/scene_ref.json: Reacher: DataProbe.Target: a prefab refers only to its own objects; "
            "'/World' is a scene path"));
}

TEST_F(SceneFileTest, TheShippedContentIsValid) {
    std::vector<std::string> problems;
    // Without a root argument this checks the game's own content instead of the fixtures, so a
    // mistake in a shipped scene or prefab fails here with its message.
    EXPECT_TRUE(validate_all_content(problems)) << joined(problems);
    BuildTable table;
    ASSERT_TRUE(BuildTable::load("", table, problems)) << joined(problems);
    // Asserted before the loop indexes the table. A scene added to the build table changes this
    // count, the loop's bound and perhaps the last name below.
    ASSERT_EQ(table.scenes.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table.scenes[i].index, i);
    EXPECT_EQ(table.find(0)->name, "MainMenu");
    EXPECT_EQ(table.find(11)->name, "ZombieFirstLevel");
}

TEST_F(SceneFileTest, BuildTableProblems) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each row breaks one rule and must give exactly that one message. For the gap, indices 0 and
    // 2 are listed and the missing 1 is named. Entries are numbered from 0, so scenes[1] is the
    // second.
    const Case cases[] = {
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 0, "name": "B", "file": "b.json"}]})",
         "build.json: scenes[1]: build index 0 is listed twice"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 2, "name": "B", "file": "b.json"}]})",
         "build.json: build indices must run from 0 without gaps; 1 is missing"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"}, {"index": 1, "name": "A", "file": "b.json"}]})",
         "build.json: scenes[1]: the name \"A\" is listed twice"},
        {R"({"scenes": [{"index": -1, "name": "A", "file": "a.json"}]})",
         "build.json: scenes[0]: index: expected a build index (0 or more), got -1"},
        {R"({"scenes": [{"index": 0, "file": "a.json"}]})",
         "build.json: scenes[0]: name: expected the scene's name"},
        // The scene file obeys the rule of every other path in the content.
        {R"({"scenes": [{"index": 0, "name": "A", "file": "../../outside.json"}]})",
         "build.json: scenes[0]: file: scene path '../../outside.json' must be relative to the assets "
         "folder"},
        {R"({"scenes": [{"index": 0, "name": "A", "file": "/etc/passwd"}]})",
         "build.json: scenes[0]: file: scene path '/etc/passwd' must be relative to the assets folder"},
    };
    for (const auto& c : cases) {
        BuildTable t;
        std::vector<std::string> problems;
        // Works on parsed JSON; the name "build.json" serves as the label in the messages.
        EXPECT_FALSE(BuildTable::parse(Json::parse(c.text), "build.json", t, problems));
        EXPECT_THAT(problems, ::testing::ElementsAre(c.expected));
    }
}

TEST_F(SceneFileTest, ASceneFileOutsideTheAssetsFolderIsNotOpened) {
    // The file exists (it is this folder's own scene, reached from outside), yet is refused.
    std::vector<std::string> problems;
    // The root ends in "data", so this path leads back into it. It is refused for how it is
    // written, whatever it would lead to.
    EXPECT_FALSE(load_scene_file(scene(), "../data/scenes/alpha.json", problems, fixture_options()));
    EXPECT_THAT(problems, ::testing::ElementsAre("scene path '../data/scenes/alpha.json' must be relative to "
                                                 "the assets folder"));
    EXPECT_TRUE(scene().roots().empty());
}

// A symbolic link is followed before the rule is applied: a scene, prefab or folder that links
// out of the assets folder is refused as a ".." path is, while a link that stays inside loads.
TEST_F(SceneFileTest, LinksOutOfTheAssetsFolderAreRefusedAndLinksInsideItLoad) {
    namespace fs = std::filesystem;
    test::TempDir top("fps-asset-links");
    // The two folders are siblings under one temporary folder, so the link targets really lie
    // outside the assets folder and yet exist and can be read.
    const fs::path assets = top / "assets", outside = top / "outside";
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "prefabs");
    fs::create_directories(outside);
    std::ofstream(outside / "scene.json") << R"({"objects": [{"name": "Outsider"}]})";
    std::ofstream(outside / "prefab.json") << R"({"name": "Outsider"})";
    std::ofstream(assets / "scenes" / "real.json") << R"({"objects": [{"name": "Insider"}]})";
    fs::create_symlink(outside / "scene.json", assets / "scenes" / "linked_out.json");
    // A relative target is resolved from the link's own folder, so this leads to scenes/real.json.
    fs::create_symlink("real.json", assets / "scenes" / "linked_in.json");
    fs::create_symlink(outside / "prefab.json", assets / "prefabs" / "linked_out.json");
    // Here the link is a folder in the middle of the path and the file at the end is an ordinary
    // one. Checking just the last part of "elsewhere/scene.json" would miss it.
    fs::create_symlink(outside, assets / "elsewhere");
    std::ofstream(assets / "scenes" / "places_link.json")
        << R"({"objects": [{"prefab": "prefabs/linked_out.json"}]})";
    SceneFileOptions options;
    options.root = assets.string();
    // The messages show the path with links resolved, and the temporary folder may itself be
    // reached through one, so the expected text is resolved the same way.
    const std::string out = fs::weakly_canonical(outside).string();
    struct Case {
        const char* file;
        std::string expected;  // empty: loads
    };
    // In the third row the scene file is a plain file inside the folder and the prefab it places
    // is the link, so the rule has to be applied again for each prefab path. The fourth shows that
    // a link as such is not refused.
    const Case cases[] = {
        {"scenes/linked_out.json", "scene path 'scenes/linked_out.json' leads out of the assets folder (to " +
                                       out + "/scene.json); links must stay inside it"},
        {"elsewhere/scene.json", "scene path 'elsewhere/scene.json' leads out of the assets folder (to " +
                                     out + "/scene.json); links must stay inside it"},
        {"scenes/places_link.json",
         "scenes/places_link.json: <prefabs/linked_out.json>: prefab path "
         "'prefabs/linked_out.json' leads out of the assets folder (to " +
             out + "/prefab.json); links must stay inside it"},
        {"scenes/linked_in.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Scene s("links");
        std::vector<std::string> problems;
        const bool ok = load_scene_file(s, c.file, problems, options);
        if (c.expected.empty()) {
            EXPECT_TRUE(ok) << joined(problems);
            EXPECT_NE(s.find_by_path("Insider"), nullptr);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_THAT(problems, testing::ElementsAre(c.expected));
        // Both outside files name their object Outsider, so finding it would show that one of them
        // was opened, even if a problem was reported too.
        EXPECT_EQ(s.find_by_path("Outsider"), nullptr) << "the file outside was read";
    }
}

}  // namespace
}  // namespace fps::test
