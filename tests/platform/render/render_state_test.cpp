/*
 * Checks the state that render components and assets hold and the answers they compute from it; no
 * drawn image is looked at. Each test places components in the fixture's scene, changes their
 * fields or the assets they share, then asks a question such as which profile is active or how
 * much fog applies. Materials and profiles come either from JSON files under the fixture root,
 * through the asset database and its cache, or from inline text parsed directly. Misuse has to
 * produce a harmless result together with a logged error, so such tests check both.
 */
#include "platform/render/render_state.h"

#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"
#include "support/test_assets.h"

#include <cmath>

using namespace fps;
using namespace fps::test;

namespace {

// Puts every component on an object of its own, so moving, disabling or deactivating one in a test
// leaves the others alone.
class RenderStateTest : public EngineTest {
protected:
    // The returned pointer is borrowed. The object's name matters where an error message has to
    // quote it, as with 'Bare' below.
    template <typename T>
    T* make(const char* name) {
        return scene().create_object(name)->add_component<T>();
    }
    // Goes round the asset database: the text is parsed in place, nothing is read from disk, and a
    // refusal is a null result with the reason left in error.
    std::shared_ptr<Asset> parse(const char* type, const char* text, std::string& error) {
        return parse_asset(type, Json::parse(text), error);
    }

    // Short names such as "branches.json" are looked up below this root. As a member it is built
    // after the EngineTest base and destroyed before it.
    AssetRootScope assets_{std::string(FPS_TEST_FIXTURES) + "/render"};
};

}  // namespace

TEST_F(RenderStateTest, SceneFilesSetEveryFieldTheGameWrites) {
    // The RadarMap row below refers to its target by the name "Player", so that object has to
    // exist before the loop runs.
    scene().create_object("Player");
    struct Case {
        const char* type;
        const char* field;
        const char* value;  // JSON, as a scene file writes it and a dump gives it back
    };
    // The numbers are all exact in binary (0.125, 0.75, 250), so storing one as a float cannot
    // change the digits that come back. Null appears both as a whole value and inside a material
    // list, because an empty slot has to survive as well.
    const Case cases[] = {
        {"Camera", "field_of_view", "25.0"},
        {"Camera", "near_clip_plane", "0.125"},
        {"Camera", "culling_mask", "1025"},
        {"Light", "flare", "\"sun.json\""},
        {"Light", "color", "[1.0, 0.5, 0.25, 1.0]"},
        {"Light", "intensity", "1.5"},
        {"LensFlare", "flare", "null"},
        {"LensFlare", "brightness", "0.75"},
        {"Terrain", "base_map_distance", "250.0"},
        {"Terrain", "tree_billboard_distance", "120.0"},
        {"Terrain", "waving_grass_strength", "0.25"},
        {"Terrain", "waving_grass_speed", "0.125"},
        {"Terrain", "waving_grass_amount", "0.5"},
        {"WindZone", "wind_main", "0.0"},
        {"WindZone", "wind_turbulence", "0.0"},
        {"LODGroup", "transition_heights", "[0.5, 0.25]"},
        {"MeshFilter", "mesh", "\"Bullet\""},
        {"MeshRenderer", "materials", "[\"branches.json\"]"},
        {"SkinnedMeshRenderer", "materials", "[\"branches.json\", null]"},
        {"SkinnedMeshRenderer", "mesh", "\"Soldier\""},
        {"PostProcessVolume", "profile", "\"fog_vision.json\""},
        {"PostProcessVolume", "weight", "0.5"},
        {"GaussianBlurFilter", "blur_size", "4.0"},
        {"GlitchFilter", "interference_speed", "8.0"},
        {"GlitchFilter", "max_displacement", "0.25"},
        {"RadialBlurFilter", "strength", "0.75"},
        {"Outline", "outline_color", "[0.0, 1.0, 0.0, 1.0]"},
        {"RadarMap", "target", "\"Player\""},
        {"RadarMap", "radar_distance", "60.0"},
        {"RadarMarker", "active", "false"},
    };
    for (const Case& c : cases) expect_field_round_trip(scene(), c.type, c.field, c.value);
}

TEST_F(RenderStateTest, SharedMaterialChangesAreSeenByEveryRendererButInstancesAreTheirOwn) {
    auto branches = AssetDatabase::instance().load<Material>("branches.json");
    ASSERT_TRUE(branches);
    EXPECT_EQ(branches->name, "Branches");
    // These values come from the fixture file. The 5 is the starting point for the rest of the
    // test, which tells the shared material from a private one by whether it reads 5 or 0.
    EXPECT_FLOAT_EQ(branches->get_float("_WindQuality"), 5.0f);
    EXPECT_FLOAT_EQ(branches->get_float("_Cutoff"), 0.35f);
    EXPECT_EQ(branches->color(), (Color{1, 0.9f, 0.8f, 1}));
    EXPECT_EQ(branches->get_color("_HueVariation"), (Color{1, 0.5f, 0, 0.1f}));
    EXPECT_TRUE(branches->has_property("_Color"));
    EXPECT_FALSE(branches->has_property("_Glossiness"));

    auto* tree1 = make<MeshRenderer>("Tree1");
    auto* tree2 = make<MeshRenderer>("Tree2");
    tree1->materials = {branches};
    // Loads by name a second time instead of reusing the pointer. Both loads must yield one
    // object, or the write through tree1 below would not reach tree2.
    tree2->materials = {AssetDatabase::instance().load<Material>("branches.json")};

    // shared_material() hands out the asset itself, so this 0 replaces the loaded 5 for every
    // holder.
    tree1->shared_material()->set_float("_WindQuality", 0);
    EXPECT_FLOAT_EQ(tree2->shared_material()->get_float("_WindQuality"), 0.0f);

    // The first material() call gives tree1 an instance of its own, and later calls return that
    // same one. Writing 5 to it must leave 0 in the asset and in tree2.
    Material* own = tree1->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(tree1->material(), own);  // made once
    own->set_float("_WindQuality", 5);
    EXPECT_FLOAT_EQ(own->get_float("_WindQuality"), 5.0f);
    EXPECT_FLOAT_EQ(tree2->shared_material()->get_float("_WindQuality"), 0.0f);
    EXPECT_FLOAT_EQ(branches->get_float("_WindQuality"), 0.0f);
    // Drops the cached object that now holds 0, so the next load starts again from the file's 5.
    AssetDatabase::instance().clear_cache();  // the shared asset was changed
}

TEST_F(RenderStateTest, MaterialReportsMissingPropertiesOnceAndRefusesNonFiniteValues) {
    Material m;
    m.name = "Fronds";
    m.set_float("_WindQuality", 5);
    // A missing float reads as 0. The same name is asked for twice because code may do so in every
    // frame, and the log must still hold a single message for it.
    EXPECT_FLOAT_EQ(m.get_float("_Wind"), 0.0f);
    EXPECT_FLOAT_EQ(m.get_float("_Wind"), 0.0f);
    EXPECT_EQ(log().count("no float property \"_Wind\""), 1);
    // A missing colour falls back to black, and the message quotes the material's name so that the
    // asset can be found.
    EXPECT_EQ(m.get_color("_TintColor"), Color::black());
    require_error("'Fronds' has no");

    // A refused write leaves the earlier value, here 5, in place. For a colour one bad channel is
    // enough to refuse the whole, so "_Color" is not even created.
    m.set_float("_WindQuality", std::nanf(""));
    m.set_float("_WindQuality", INFINITY);
    EXPECT_FLOAT_EQ(m.get_float("_WindQuality"), 5.0f);
    m.set_color("_Color", Color{NAN, 0, 0, 1});
    EXPECT_FALSE(m.has_color("_Color"));
    require_error("cannot be set");

    // With no material to copy there is no instance to make: the result is null, and callers have
    // to allow for that.
    auto* r = make<MeshRenderer>("Bare");
    EXPECT_EQ(r->material(), nullptr);
    require_error("MeshRenderer on 'Bare' has no material");
}

TEST_F(RenderStateTest, BadAssetFilesAreRefusedWithTheReason) {
    // Each reason is only a part of the message, so the wording around it may change. A row holds
    // a single mistake, which leaves no doubt about what was refused. Effects are counted from 0,
    // so the second "Bloom" is effects[1].
    struct Case {
        const char* type;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"Material", R"({"type": "Material", "floatz": {}})", "unknown key \"floatz\""},
        {"Material", R"({"type": "Material", "floats": {"_A": "x"}})", "float \"_A\" must be a number"},
        {"Material", R"({"type": "Material", "colors": {"_Color": [1, 2]}})", "colour \"_Color\""},
        {"Material", R"({"type": "Material", "name": 3})", "\"name\" must be text"},
        {"PostProcessProfile", R"({"type": "PostProcessProfile", "effects": [{"enabled": true}]})",
         "effects[0]: expected an object with a \"type\""},
        {"PostProcessProfile",
         R"({"type": "PostProcessProfile", "effects": [{"type": "Bloom"}, {"type": "Bloom"}]})",
         "effects[1]: a second \"Bloom\""},
        {"PostProcessProfile",
         R"({"type": "PostProcessProfile", "effects": [{"type": "Bloom", "parameters": {"a": [1]}}]})",
         "parameter \"a\""},
        {"Flare", R"({"type": "Flare", "size": 2})", "unknown key \"size\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(parse(c.type, c.text, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(RenderStateTest, ProfilesKeepTypedParametersAndTheHighestPriorityVolumeWins) {
    auto fog = AssetDatabase::instance().load<PostProcessProfile>("fog_vision.json");
    auto main_look = AssetDatabase::instance().load<PostProcessProfile>("main_look.json");
    ASSERT_TRUE(fog && main_look);
    const PostProcessEffect* bloom = fog->find_effect("Bloom");
    ASSERT_NE(bloom, nullptr);
    EXPECT_FLOAT_EQ(bloom->get_float("intensity"), 2.5f);
    EXPECT_EQ(bloom->get_int("diffusion"), 7);
    EXPECT_FLOAT_EQ(bloom->get_float("diffusion"), 7.0f);  // whole numbers read as floats too
    EXPECT_TRUE(bloom->get_bool("fastMode"));
    EXPECT_EQ(bloom->get_color("color"), (Color{1, 0.9f, 0.8f, 1}));
    // Conversion goes one way only. The whole number 7 reads as 7.0, but 2.5 asked for as an int
    // gives the caller's fallback of -1 and is not cut down to 2.
    EXPECT_EQ(bloom->get_int("intensity", -1), -1);  // a float is not an int
    // A disabled effect is still part of the profile: has_effect() finds it, and whoever applies
    // it must look at enabled as well.
    ASSERT_TRUE(fog->has_effect("Vignette"));
    EXPECT_FALSE(fog->find_effect("Vignette")->enabled);
    EXPECT_FALSE(fog->has_effect("Distortion"));

    EXPECT_EQ(PostProcessVolume::active_profile(), nullptr);
    auto* play = make<PostProcessVolume>("MainPostPro");
    auto* pause = make<PostProcessVolume>("PausePostPro");
    play->profile = main_look;
    pause->profile = fog;
    EXPECT_EQ(PostProcessVolume::active_profile(), main_look.get());  // equal priority: the first made
    // From here one thing changes at a time. Priority 1 beats 0, deactivating the object takes its
    // volume out of the contest despite that priority, and a profile swapped on the winner shows
    // at the next call. Once play is disabled too, no candidate is left and the answer is null.
    pause->priority = 1;
    EXPECT_EQ(PostProcessVolume::active_profile(), fog.get());
    pause->game_object().set_active(false);
    EXPECT_EQ(PostProcessVolume::active_profile(), main_look.get());
    play->profile = fog;  // a level swaps the profile
    EXPECT_EQ(PostProcessVolume::active_profile(), fog.get());
    play->set_enabled(false);
    EXPECT_EQ(PostProcessVolume::active_profile(), nullptr);
}

TEST_F(RenderStateTest, RenderSettingsBelongToTheirSceneAndFogFollowsItsMode) {
    // This reference belongs to the scene that is current now. After the scene swap at the end the
    // checks call current() again instead of using it.
    RenderSettings& rs = RenderSettings::current();
    EXPECT_FALSE(rs.fog);
    EXPECT_FLOAT_EQ(rs.fog_factor(500), 1.0f);  // no fog, nothing fogged

    rs.fog = true;
    rs.fog_mode = FogMode::Linear;
    rs.fog_start_distance = 10;
    rs.fog_end_distance = 110;
    struct Case {
        FogMode mode;
        float distance;
        float factor;
    };
    // Linear fog runs from 10 to 110, so 60 gives (110 - 60) / 100 = 0.5, while 0 and 200 lie
    // outside the band and are clamped to 1 and 0. With density 0.02 the exponent at 50 is 1, and
    // squaring changes nothing; at 100 it is 2, squared 4, which tells the two exponential modes
    // apart.
    const Case cases[] = {
        {FogMode::Linear, 0, 1.0f},
        {FogMode::Linear, 60, 0.5f},
        {FogMode::Linear, 200, 0.0f},
        {FogMode::Exponential, 50, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 50, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 100, std::exp(-4.0f)},
    };
    rs.fog_density = 0.02f;
    for (const Case& c : cases) {
        rs.fog_mode = c.mode;
        EXPECT_NEAR(rs.fog_factor(c.distance), c.factor, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    rs.fog_mode = FogMode::Linear;
    rs.fog_end_distance = rs.fog_start_distance;  // no band: treated as no fog, not a division by 0
    EXPECT_FLOAT_EQ(rs.fog_factor(50), 1.0f);

    // Fog is still on and the ambient light is now red, so anything carried over into the next
    // scene would show up.
    rs.ambient_light = Color::red();
    engine().set_scene(std::make_unique<Scene>("Next"));
    EXPECT_FALSE(RenderSettings::current().fog);
    EXPECT_EQ(RenderSettings::current().ambient_light, RenderEnvironment{}.ambient_light);
}

TEST_F(RenderStateTest, LevelOfDetailFollowsDistanceBiasAndForcing) {
    Camera* cam = make<Camera>("Cam");
    cam->field_of_view = 90;  // the view is 2 x distance tall
    auto* lod = make<LODGroup>("Plane");
    lod->size = 10;
    // Level 0 needs about half the view's height and level 1 a tenth; below that nothing is shown
    // and the level is -1.
    lod->transition_heights = {0.5f, 0.1f};
    QualitySettings::current().set_lod_bias(1);
    struct Case {
        float distance;
        float bias;
        int level;
    };
    // The share of the view is size / (2 x distance), multiplied by the bias. At 60 that is 10 /
    // 120 = 0.083, under 0.1, but a bias of 2 lifts it to 0.167 and level 1. At 20 a bias of 2.6
    // turns 0.25 into 0.65, enough for level 0.
    const Case cases[] = {
        {5, 1, 0},    // fills 100 %
        {9, 1, 0},    // 56 %
        {20, 1, 1},   // 25 %
        {60, 1, -1},  // 8 %: culled
        {60, 2, 1},   // a higher bias keeps detail further out
        {20, 2.6f, 0},
    };
    for (const Case& c : cases) {
        lod->game_object().set_position({0, 0, c.distance});
        QualitySettings::current().set_lod_bias(c.bias);
        EXPECT_EQ(lod->current_lod(*cam), c.level) << "distance " << c.distance << " bias " << c.bias;
    }
    // At distance 5 the size alone would choose level 0, so the 1 can only come from forcing.
    lod->force_lod(1);
    lod->game_object().set_position({0, 0, 5});
    EXPECT_EQ(lod->current_lod(*cam), 1);
    // Two heights give levels 0 and 1. An index past them is refused and the earlier forced level
    // stays; -1 ends the forcing.
    lod->force_lod(2);
    require_error("level 2 is outside -1..1");
    EXPECT_EQ(lod->forced_lod, 1);
    lod->force_lod(-1);
    // At 500 the object fills 1 % of the view and would be culled, but a disabled group no longer
    // chooses and reports full detail.
    lod->set_enabled(false);
    lod->game_object().set_position({0, 0, 500});
    EXPECT_EQ(lod->current_lod(*cam), 0);
}

TEST_F(RenderStateTest, RadarShowsActiveMarkersWithinItsDistanceOnTheGround) {
    auto* map = make<RadarMap>("MiniMap");
    EXPECT_TRUE(map->visible_markers().empty());  // nothing to centre on
    GameObject* player = scene().create_object("Player");
    player->set_position({100, 0, 100});
    map->target = player;
    map->radar_distance = 50;

    auto marker_at = [&](const char* name, Vec3 p) {
        auto* m = make<RadarMarker>(name);
        m->game_object().set_position(p);
        return m;
    };
    // The offset (30, 40) is exactly 50 long, so the limit is inclusive. High is only 20 away on
    // the ground, and Far misses by 1. Hidden and Gone are well inside but switched off, one by
    // the marker's own flag and the other through its game object.
    auto* near = marker_at("Near", {130, 0, 140});    // 50 m away: on the edge
    auto* high = marker_at("High", {100, 400, 120});  // height does not count
    auto* far = marker_at("Far", {151, 0, 100});
    auto* hidden = marker_at("Hidden", {110, 0, 100});
    auto* gone = marker_at("Gone", {105, 0, 100});
    hidden->active = false;
    gone->game_object().set_active(false);

    std::vector<RadarMarker*> seen = map->visible_markers();
    // Comparing whole vectors also fixes the order, which here is the order of creation.
    EXPECT_EQ(seen, (std::vector<RadarMarker*>{near, high}));
    (void)far;
    // Far is now 1 away. The list is worked out anew from current positions at each call, so
    // nothing has to be told that the player moved.
    player->set_position({150, 0, 100});
    seen = map->visible_markers();
    EXPECT_NE(std::find(seen.begin(), seen.end(), far), seen.end());
}
