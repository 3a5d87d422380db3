#pragma once
// Render state: what the game writes about how a scene would look, kept so that game code and
// tests can read it back. Nothing here draws anything.
//
// - RenderSettings: the scene's environment (fog, ambient light, sky), one per scene.
// - Lights, lens flares, terrain, wind zones, level-of-detail groups.
// - Materials (shared assets with named float and colour values), mesh filters, renderers.
// - Post-processing profiles (assets) and volumes, image filters on cameras, outlines.
// - The radar mini-map and its markers.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/scene.h"
#include "platform/data/asset.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fps {

class Camera;

// ---- Assets -------------------------------------------------------------------------------------

// A material: a shader name and named float and colour properties. A material asset is shared
// by every renderer that uses it, so a change is seen by all of them (the game relies on this
// for its vegetation materials); Renderer::material() gives a renderer its own copy.
//
//     { "type": "Material", "name": "Branches", "shader": "Nature/Tree",
//       "floats": { "_WindQuality": 5 }, "colors": { "_Color": [1, 1, 1, 1] } }
class Material : public Asset {
public:
    static constexpr const char* kAssetType = "Material";
    const char* asset_type() const override { return kAssetType; }

    std::string name;
    std::string shader;

    // Setting creates the property when it is missing. Non-finite values are logged and ignored.
    void set_float(std::string_view property, float value);
    void set_color(std::string_view property, Color value);
    // A missing property reads 0 (black) and is logged once per material and name.
    float get_float(std::string_view property) const;
    Color get_color(std::string_view property) const;
    bool has_property(std::string_view property) const;
    bool has_float(std::string_view property) const;
    bool has_color(std::string_view property) const;
    // The main colour, "_Color".
    Color color() const { return get_color("_Color"); }
    void set_color(Color value) { set_color("_Color", value); }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

private:
    std::string label() const;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    mutable std::set<std::string, std::less<>> reported_;
};

// A lens-flare look, referred to by lights and lens-flare components.
//     { "type": "Flare", "name": "Sun" }
class Flare : public Asset {
public:
    static constexpr const char* kAssetType = "Flare";
    const char* asset_type() const override { return kAssetType; }
    std::string name;
};

// One effect of a post-processing profile with its typed parameters.
using PostProcessParameter = std::variant<bool, int, float, Color, std::string>;

struct PostProcessEffect {
    std::string type;  // "Bloom", "Vignette", "Distortion", ...
    bool enabled = true;
    std::map<std::string, PostProcessParameter, std::less<>> parameters;

    bool has(std::string_view name) const { return parameters.find(name) != parameters.end(); }
    // The parameter, or `fallback` when it is missing or of another type (an int reads as a float).
    float get_float(std::string_view name, float fallback = 0.0f) const;
    int get_int(std::string_view name, int fallback = 0) const;
    bool get_bool(std::string_view name, bool fallback = false) const;
    Color get_color(std::string_view name, Color fallback = Color::black()) const;
};

// A stored post-processing look. Volumes swap between profiles; the game compares which
// profile a volume uses.
//
//     { "type": "PostProcessProfile", "name": "FogVision",
//       "effects": [ { "type": "Bloom", "enabled": true,
//                      "parameters": { "intensity": 2.5, "color": [1, 0.9, 0.8], "fastMode": true } } ] }
//
// Parameter values: true/false -> bool, whole numbers -> int, other numbers -> float, lists of
// 3 or 4 numbers -> Color, text -> string.
class PostProcessProfile : public Asset {
public:
    static constexpr const char* kAssetType = "PostProcessProfile";
    const char* asset_type() const override { return kAssetType; }

    std::string name;
    std::vector<PostProcessEffect> effects;

    bool has_effect(std::string_view type) const { return find_effect(type) != nullptr; }
    const PostProcessEffect* find_effect(std::string_view type) const;
    PostProcessEffect* find_effect(std::string_view type);
};

// ---- Environment -------------------------------------------------------------------------------

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The environment values of a scene; a plain struct so that scene files can set it through the
// reflection registry (its StructBuilder reflect below).
struct RenderEnvironment {
    static constexpr const char* kTypeName = "RenderEnvironment";
    static void reflect(StructBuilder<RenderEnvironment>& b);

    bool fog = false;
    FogMode fog_mode = FogMode::ExponentialSquared;
    Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    float fog_density = 0.01f;
    float fog_start_distance = 0.0f;
    float fog_end_distance = 300.0f;
    Color ambient_light{0.212f, 0.227f, 0.259f, 1.0f};
    float ambient_intensity = 1.0f;
    AssetRef<Material> skybox;
};

// The render settings of one scene: made with the scene on first use and gone with it, so a
// new scene starts from the defaults (or from what its file sets).
class RenderSettings : public SceneSystem, public RenderEnvironment {
public:
    explicit RenderSettings(Scene& scene) : scene_(scene) {}
    // The active scene's settings.
    static RenderSettings& current();

    // How much of a surface's colour survives fog at `distance` (1: no fog, 0: all fog), by
    // the fog mode; 1 while fog is off. Bad values (end <= start, negative density) give 1.
    float fog_factor(float distance) const;

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

// ---- Lights -----------------------------------------------------------------------------------

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
public:
    static void reflect(TypeBuilder<Light>& t);
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spot_angle = 30.0f;
    AssetRef<Flare> flare;  // none: no flare
};

class LensFlare : public Component {
public:
    static void reflect(TypeBuilder<LensFlare>& t);
    AssetRef<Flare> flare;
    float brightness = 1.0f;
    float fade_speed = 3.0f;
    Color color = Color::white();
};

// ---- Terrain and wind --------------------------------------------------------------------------

class Terrain : public Component {
public:
    static void reflect(TypeBuilder<Terrain>& t);
    // Beyond this distance the terrain shows its low-resolution base map.
    float base_map_distance = 1000.0f;
    // Beyond this distance trees are billboards.
    float tree_billboard_distance = 50.0f;
    float tree_distance = 5000.0f;
    float detail_object_distance = 80.0f;
    bool draw_trees_and_foliage = true;
    float waving_grass_strength = 0.5f;
    float waving_grass_speed = 0.5f;
    float waving_grass_amount = 0.5f;
    Color waving_grass_tint{0.7f, 0.6f, 0.5f, 1.0f};
};

enum class WindZoneMode { Directional = 0, Spherical = 1 };

class WindZone : public Component {
public:
    static void reflect(TypeBuilder<WindZone>& t);
    WindZoneMode mode = WindZoneMode::Directional;
    float radius = 20.0f;
    float wind_main = 1.0f;
    float wind_turbulence = 1.0f;
    float wind_pulse_magnitude = 0.5f;
    float wind_pulse_frequency = 0.01f;
};

// Level-of-detail selection for an object of `size` metres: level i shows while the object
// fills at least transition_heights[i] of the view's height, scaled by the quality settings'
// level-of-detail bias; past the last level the object is culled.
class LODGroup : public Component {
public:
    static void reflect(TypeBuilder<LODGroup>& t);
    float size = 1.0f;
    std::vector<float> transition_heights{0.6f, 0.3f, 0.1f};
    int forced_lod = -1;  // -1: chosen by distance

    // Forces a level (-1 releases it); out-of-range levels are logged and ignored.
    void force_lod(int index);
    // The level `camera` would show, or -1 when culled. While the group is disabled the first
    // level always shows (as when level-of-detail is switched off).
    int current_lod(const Camera& camera) const;
};

// ---- Meshes and renderers ---------------------------------------------------------------------

class MeshFilter : public Component {
public:
    static void reflect(TypeBuilder<MeshFilter>& t);
    std::string mesh;  // empty: no mesh
    bool has_mesh() const { return !mesh.empty(); }
    void clear_mesh() { mesh.clear(); }
};

// Base of the renderers: enabled state (the component's) and materials.
class Renderer : public Component {
public:
    std::vector<AssetRef<Material>> materials;
    bool cast_shadows = true;
    bool receive_shadows = true;

    // The first material, shared with whoever else uses it (null when there is none).
    Material* shared_material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void set_shared_material(AssetRef<Material> m);
    // This renderer's own copy of its first material, made on first use ("<name> (Instance)");
    // changing it changes no other renderer. Null (and logged) when there is no material.
    Material* material();

protected:
    template <typename C>
    static void reflect_renderer(TypeBuilder<C>& t) {
        FPS_FIELD(t, materials);
        FPS_FIELD(t, cast_shadows);
        FPS_FIELD(t, receive_shadows);
    }

private:
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
public:
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

class SkinnedMeshRenderer : public Renderer {
public:
    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
    std::string mesh;  // empty: no mesh
    Ref<GameObject> root_bone;
    bool update_when_offscreen = false;
};

// ---- Post-processing and filters ---------------------------------------------------------------

class PostProcessVolume : public Component {
public:
    static void reflect(TypeBuilder<PostProcessVolume>& t);
    AssetRef<PostProcessProfile> profile;
    bool is_global = true;
    float weight = 1.0f;
    float priority = 0.0f;
    float blend_distance = 0.0f;

    // The profile of the highest-priority enabled volume with a profile and a weight above 0
    // on an active object of the active scene (ties: the earliest made); null when none.
    static PostProcessProfile* active_profile();
};

// Full-screen filters on a camera's object, switched on and off by enabling them.
class GaussianBlurFilter : public Component {
public:
    static void reflect(TypeBuilder<GaussianBlurFilter>& t);
    float blur_size = 3.0f;
    int iterations = 2;
    int downsample = 1;
};

class GlitchFilter : public Component {
public:
    static void reflect(TypeBuilder<GlitchFilter>& t);
    float interference_speed = 10.0f;
    float max_displacement = 0.1f;
    float intensity = 1.0f;
    float color_intensity = 0.5f;
};

class RadialBlurFilter : public Component {
public:
    static void reflect(TypeBuilder<RadialBlurFilter>& t);
    float strength = 0.5f;
    int samples = 10;
    Vec2 center{0.5f, 0.5f};
};

// A highlight outline around an object's renderers, shown while enabled.
class Outline : public Component {
public:
    static void reflect(TypeBuilder<Outline>& t);
    Color outline_color{1.0f, 0.0f, 0.0f, 1.0f};
    float outline_width = 2.0f;
};

// ---- Radar --------------------------------------------------------------------------------------

class RadarMarker;

// The mini-map: centred on `target`, showing markers within `radar_distance` metres.
class RadarMap : public Component {
public:
    static void reflect(TypeBuilder<RadarMap>& t);
    Ref<GameObject> target;
    float radar_distance = 100.0f;

    // The markers the map would show now: on active objects, with their active flag set,
    // within radar_distance of the target on the ground plane (x, z). Empty without a target.
    std::vector<RadarMarker*> visible_markers() const;
};

class RadarMarker : public Component {
public:
    static void reflect(TypeBuilder<RadarMarker>& t);
    bool active = true;
    std::string icon;
};

}  // namespace fps
