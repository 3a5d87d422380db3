/*
 * Reads materials, flares and post-processing profiles from JSON and implements the lookups and
 * calculations that game code runs on them, on fog, on detail levels and on radar markers. Each
 * parser checks the document as it builds the asset and returns null with a text in `error` at the
 * first rejected value, so a half-read asset is not handed on. Once loaded, a material stays
 * shared between renderers until one of them asks for its own copy. The reflect functions list the
 * fields of the components and the environment under their member names. Selections such as the
 * detail level or the active profile are worked out afresh on each call from the current field
 * values.
 */
#include "platform/render/render_state.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace fps {

// ---- asset files ---------------------------------------------------------------------------------

namespace {

// `out` is written only on success, so a caller's colour survives a failed read. Three numbers
// give alpha 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
bool color_from_json(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
        // Tested after narrowing to float, because a number such as 1e39 is finite in the file but
        // does not fit a float.
        if (!std::isfinite(c[i])) return false;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

// Rejects keys the reader does not know, so that a misspelt key is an error and not silence.
bool only_keys(const Json& j, std::initializer_list<const char*> keys, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            // The text names only the key. The caller knows where the object sits and adds that,
            // as the effect loop below does with its index.
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// A missing key counts as success and leaves `out` untouched, so the member keeps its default.
// Only a value of the wrong type fails, and that includes an explicit null.
bool optional_text(const Json& j, const char* key, std::string& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = std::string("\"") + key + "\" must be text, got " + json_type_name(j[key]);
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// "type" is accepted as a key but not read here. "floats" and "colors" may both be absent, which
// gives a material without properties.
std::shared_ptr<Asset> parse_material(const Json& j, AssetLoadContext&, std::string& error) {
    if (!only_keys(j, {"type", "name", "shader", "floats", "colors"}, error)) return nullptr;
    auto m = std::make_shared<Material>();
    if (!optional_text(j, "name", m->name, error) || !optional_text(j, "shader", m->shader, error))
        return nullptr;
    if (j.contains("floats")) {
        const Json& f = j["floats"];
        if (!f.is_object()) {
            error = "\"floats\" must be an object of name: number";
            return nullptr;
        }
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (!it.value().is_number()) {
                error = "float \"" + it.key() + "\" must be a number, got " + json_type_name(it.value());
                return nullptr;
            }
            // A number too large for a float does not fail the file: set_float logs it and leaves
            // the property out. A colour with such a component is refused by color_from_json and
            // does fail the file.
            m->set_float(it.key(), it.value().get<float>());
        }
    }
    if (j.contains("colors")) {
        const Json& c = j["colors"];
        if (!c.is_object()) {
            error = "\"colors\" must be an object of name: [r, g, b(, a)]";
            return nullptr;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            Color col;
            if (!color_from_json(it.value(), col)) {
                error = "colour \"" + it.key() + "\" must be [r, g, b] or [r, g, b, a], got " +
                        json_type_name(it.value());
                return nullptr;
            }
            m->set_color(it.key(), col);
        }
    }
    return m;
}

std::shared_ptr<Asset> parse_flare(const Json& j, AssetLoadContext&, std::string& error) {
    if (!only_keys(j, {"type", "name"}, error)) return nullptr;
    auto f = std::make_shared<Flare>();
    if (!optional_text(j, "name", f->name, error)) return nullptr;
    return f;
}

// The integer test must come before the general number test, which integers also pass; swapped,
// whole numbers would be stored as floats and get_int would stop finding them. So 2 becomes an
// int, while 2.0 and 2.5 become floats. Whatever matches no earlier branch is tried as a colour,
// which refuses objects, null and lists of the wrong length.
bool parameter_from_json(const Json& v, PostProcessParameter& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number_integer()) {
        out = v.get<int>();
    } else if (v.is_number()) {
        float f = v.get<float>();
        if (!std::isfinite(f)) return false;
        out = f;
    } else if (v.is_string()) {
        out = v.get<std::string>();
    } else {
        Color c;
        if (!color_from_json(v, c)) return false;
        out = c;
    }
    return true;
}

std::shared_ptr<Asset> parse_post_process_profile(const Json& j, AssetLoadContext&, std::string& error) {
    if (!only_keys(j, {"type", "name", "effects"}, error)) return nullptr;
    auto p = std::make_shared<PostProcessProfile>();
    if (!optional_text(j, "name", p->name, error)) return nullptr;
    // A profile without "effects" is valid and simply empty.
    if (!j.contains("effects")) return p;
    if (!j["effects"].is_array()) {
        error = "\"effects\" must be a list";
        return nullptr;
    }
    const Json& list = j["effects"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        // Prefix that places an error in the list, counted from 0: a bad second entry reads
        // "effects[1]: ...".
        std::string where = "effects[" + std::to_string(i) + "]: ";
        // The object test has to come first, since the key lookups here and in only_keys need an
        // object.
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            error = where + "expected an object with a \"type\"";
            return nullptr;
        }
        if (!only_keys(e, {"type", "enabled", "parameters"}, error)) {
            error = where + error;
            return nullptr;
        }
        PostProcessEffect effect;
        effect.type = e["type"].get<std::string>();
        if (e.contains("enabled")) {
            if (!e["enabled"].is_boolean()) {
                error = where + "\"enabled\" must be true or false";
                return nullptr;
            }
            effect.enabled = e["enabled"].get<bool>();
        }
        if (e.contains("parameters")) {
            const Json& params = e["parameters"];
            if (!params.is_object()) {
                error = where + "\"parameters\" must be an object";
                return nullptr;
            }
            for (auto it = params.begin(); it != params.end(); ++it) {
                PostProcessParameter value;
                if (!parameter_from_json(it.value(), value)) {
                    error = where + "parameter \"" + it.key() +
                            "\" must be a bool, number, text or colour, got " + json_type_name(it.value());
                    return nullptr;
                }
                effect.parameters[it.key()] = value;
            }
        }
        // Lookups by type return the first match, so a second effect of the same type could not be
        // reached through them. The test runs before the push_back, as afterwards the effect would
        // find itself.
        if (p->has_effect(effect.type)) {
            error = where + "a second \"" + effect.type + "\" effect";
            return nullptr;
        }
        p->effects.push_back(std::move(effect));
    }
    return p;
}

}  // namespace

// The parsers are local to this source file, so their registration has to stand here, after their
// definitions.
FPS_REGISTER_ASSET_TYPE(Material, parse_material)
FPS_REGISTER_ASSET_TYPE(Flare, parse_flare)
FPS_REGISTER_ASSET_TYPE(PostProcessProfile, parse_post_process_profile)

// ---- Material ---------------------------------------------------------------------------------------

std::string Material::label() const {
    // The path is preferred as the name in log messages. A renderer's own copy has its path
    // cleared and is therefore reported by its "(Instance)" name.
    if (!path.empty()) return "Material '" + path + "'";
    return "Material '" + name + "'";
}

void Material::set_float(std::string_view property, float value) {
    if (!std::isfinite(value)) {
        log_error("{}: float \"{}\" cannot be set to {}; kept", label(), property, value);
        return;
    }
    // The maps compare keys without converting them, so the lookup takes the string_view as it is;
    // a std::string is built only when a new property is added.
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

void Material::set_color(std::string_view property, Color value) {
    if (!std::isfinite(value.r) || !std::isfinite(value.g) || !std::isfinite(value.b) ||
        !std::isfinite(value.a)) {
        log_error("{}: colour \"{}\" cannot be set to a non-finite value; kept", label(), property);
        return;
    }
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::get_float(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    // insert().second is true only the first time a name is added, which limits the log to one
    // line even when the property is read each frame. Floats and colours share this set: a name
    // already reported as a missing float is not reported again as a missing colour.
    if (reported_.insert(std::string(property)).second)
        log_error("{} has no float property \"{}\"; it reads 0", label(), property);
    return 0.0f;
}

Color Material::get_color(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    if (reported_.insert(std::string(property)).second)
        log_error("{} has no colour property \"{}\"; it reads black", label(), property);
    return Color::black();
}

bool Material::has_float(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}
bool Material::has_color(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}
bool Material::has_property(std::string_view property) const {
    return has_float(property) || has_color(property);
}

// ---- Post-processing profiles --------------------------------------------------------------------------

float PostProcessEffect::get_float(std::string_view name, float fallback) const {
    // Does not look at `enabled`: the parameters of a switched-off effect read the same.
    auto it = parameters.find(name);
    if (it == parameters.end()) return fallback;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    // A whole number in a profile file is stored as an int, so "intensity": 2 would read as the
    // fallback without this step.
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return fallback;
}

int PostProcessEffect::get_int(std::string_view name, int fallback) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return fallback;
    // No conversion in this direction: a parameter written as 2.0 is held as a float and gives the
    // fallback here.
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

bool PostProcessEffect::get_bool(std::string_view name, bool fallback) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return fallback;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

Color PostProcessEffect::get_color(std::string_view name, Color fallback) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return fallback;
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    return fallback;
}

// Disabled effects are found too, so callers that care must test `enabled`. The pointer leads into
// the `effects` vector and is invalid once adding or removing effects moves the elements.
const PostProcessEffect* PostProcessProfile::find_effect(std::string_view type) const {
    for (const auto& e : effects)
        if (e.type == type) return &e;
    return nullptr;
}

PostProcessEffect* PostProcessProfile::find_effect(std::string_view type) {
    for (auto& e : effects)
        if (e.type == type) return &e;
    return nullptr;
}

// ---- Environment --------------------------------------------------------------------------------------

void RenderEnvironment::reflect(StructBuilder<RenderEnvironment>& b) {
    // The names listed here are what scene files can set; a new member of the struct needs its own
    // line.
    FPS_FIELD(b, fog);
    FPS_FIELD(b, fog_mode);
    FPS_FIELD(b, fog_color);
    FPS_FIELD(b, fog_density);
    FPS_FIELD(b, fog_start_distance);
    FPS_FIELD(b, fog_end_distance);
    FPS_FIELD(b, ambient_light);
    FPS_FIELD(b, ambient_intensity);
    FPS_FIELD(b, skybox);
}

RenderSettings& RenderSettings::current() {
    // The reference belongs to the scene that is active at the time of the call, so fetch it again
    // after a scene change instead of keeping it.
    return active_scene().system<RenderSettings>();
}

float RenderSettings::fog_factor(float distance) const {
    if (!fog || !std::isfinite(distance)) return 1.0f;
    // A negative distance would turn the exponential below into growth and give a factor above 1.
    distance = std::max(distance, 0.0f);
    switch (fog_mode) {
        case FogMode::Linear:
            // Written as a negated comparison so that NaN ends up here as well; it also keeps the
            // divisor below above zero.
            if (!(fog_end_distance > fog_start_distance)) return 1.0f;
            // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. The clamp covers both
            // sides: with start 50, distance 0 gives 1.2 and becomes 1, and anything beyond the
            // end becomes 0.
            return clamp01((fog_end_distance - distance) / (fog_end_distance - fog_start_distance));
        case FogMode::Exponential:
            if (!(fog_density >= 0.0f)) return 1.0f;
            // Density 0.01 at distance 100 gives exp(-1), about 0.37.
            return std::exp(-fog_density * distance);
        case FogMode::ExponentialSquared: {
            if (!(fog_density >= 0.0f)) return 1.0f;
            float x = fog_density * distance;
            // Density 0.01 at distance 50 gives x = 0.5 and exp(-0.25), about 0.78, where the
            // plain exponential mode gives about 0.61. The squared form stays clearer close by and
            // thickens faster further out.
            return std::exp(-x * x);
        }
    }
    // Reached only when fog_mode holds a value outside the enum, since each case above returns.
    return 1.0f;
}

// ---- Components -----------------------------------------------------------------------------------------

void Light::reflect(TypeBuilder<Light>& t) {
    FPS_FIELD(t, type);
    FPS_FIELD(t, color);
    FPS_FIELD(t, intensity);
    FPS_FIELD(t, range);
    FPS_FIELD(t, spot_angle);
    FPS_FIELD(t, flare);
}
FPS_REGISTER_COMPONENT(Light)

void LensFlare::reflect(TypeBuilder<LensFlare>& t) {
    FPS_FIELD(t, flare);
    FPS_FIELD(t, brightness);
    FPS_FIELD(t, fade_speed);
    FPS_FIELD(t, color);
}
FPS_REGISTER_COMPONENT(LensFlare)

void Terrain::reflect(TypeBuilder<Terrain>& t) {
    FPS_FIELD(t, base_map_distance);
    FPS_FIELD(t, tree_billboard_distance);
    FPS_FIELD(t, tree_distance);
    FPS_FIELD(t, detail_object_distance);
    FPS_FIELD(t, draw_trees_and_foliage);
    FPS_FIELD(t, waving_grass_strength);
    FPS_FIELD(t, waving_grass_speed);
    FPS_FIELD(t, waving_grass_amount);
    FPS_FIELD(t, waving_grass_tint);
}
FPS_REGISTER_COMPONENT(Terrain)

void WindZone::reflect(TypeBuilder<WindZone>& t) {
    FPS_FIELD(t, mode);
    FPS_FIELD(t, radius);
    FPS_FIELD(t, wind_main);
    FPS_FIELD(t, wind_turbulence);
    FPS_FIELD(t, wind_pulse_magnitude);
    FPS_FIELD(t, wind_pulse_frequency);
}
FPS_REGISTER_COMPONENT(WindZone)

void LODGroup::reflect(TypeBuilder<LODGroup>& t) {
    FPS_FIELD(t, size);
    FPS_FIELD(t, transition_heights);
    FPS_FIELD(t, forced_lod);
}
FPS_REGISTER_COMPONENT(LODGroup)

void LODGroup::force_lod(int index) {
    // The size is cast to int because comparing -1 with an unsigned size would turn it into a huge
    // number. With three heights the accepted values are -1 to 2; with none, only -1.
    if (index < -1 || index >= static_cast<int>(transition_heights.size())) {
        log_error("{}: level {} is outside -1..{}; kept {}", describe(), index,
                  static_cast<int>(transition_heights.size()) - 1, forced_lod);
        return;
    }
    forced_lod = index;
}

int LODGroup::current_lod(const Camera& camera) const {
    int levels = static_cast<int>(transition_heights.size());
    // Comes before the forced level, so a disabled group shows level 0 even while another level is
    // forced.
    if (levels == 0 || !enabled()) return 0;
    // forced_lod is a public, reflected field and can be set without the range check in force_lod,
    // and the list of heights can shrink later. A forced 5 with three levels therefore shows level
    // 2.
    if (forced_lod >= 0) return std::min(forced_lod, levels - 1);
    if (!camera.can_project()) return 0;
    float dist = distance(camera.game_object().position(), game_object().position());
    // At distance 0 the view height below would be 0 and the division would fail to give a usable
    // ratio.
    if (dist <= 0.0f) return 0;
    // Height of the camera's view at the object's distance. With a 60 degree field of view and
    // distance 10 it is 2 * 10 * tan(30°), about 11.5. An object of size 2 then fills about 0.17
    // of it, which at bias 1 and the default heights 0.6, 0.3, 0.1 selects level 2; bias 2 doubles
    // the ratio to about 0.35 and selects level 1.
    float view_height = 2.0f * dist * std::tan(glm::radians(camera.field_of_view) * 0.5f);
    float relative = size / view_height * QualitySettings::current().lod_bias();
    // The first height that is met wins, so transition_heights must run from large to small; a
    // height larger than one before it could never be chosen.
    for (int i = 0; i < levels; ++i)
        if (relative >= transition_heights[static_cast<size_t>(i)]) return i;
    return -1;
}

void MeshFilter::reflect(TypeBuilder<MeshFilter>& t) {
    FPS_FIELD(t, mesh);
}
FPS_REGISTER_COMPONENT(MeshFilter)

void Renderer::set_shared_material(AssetRef<Material> m) {
    // Only the first slot is replaced; further materials stay as they are.
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
    // The new material is shared again. If the flag stayed set, material() would hand it out
    // without copying, and changes would reach the other renderers that use it.
    instanced_ = false;
}

Material* Renderer::material() {
    if (materials.empty() || !materials.front()) {
        log_error("{} has no material", describe());
        return nullptr;
    }
    if (!instanced_) {
        // Copies the property values and also the names already reported as missing, so the copy
        // does not log those again. The shared original is left unchanged.
        auto copy = std::make_shared<Material>(*materials.front());
        // The path stands in for an empty name, so it must be read before it is cleared on the
        // next line. "Branches" becomes "Branches (Instance)".
        copy->name = (copy->name.empty() ? copy->path : copy->name) + " (Instance)";
        copy->path.clear();
        // The copy takes the original's place in the list, so shared_material() returns it too
        // from now on, and later calls to material() return the same copy.
        materials.front() = AssetRef<Material>(copy);
        instanced_ = true;
    }
    return materials.front().get();
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    // Adds the fields of the Renderer base. Whether the first material is already a private copy
    // is not among them.
    reflect_renderer(t);
}
FPS_REGISTER_COMPONENT(MeshRenderer)

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    reflect_renderer(t);
    FPS_FIELD(t, mesh);
    FPS_FIELD(t, root_bone);
    FPS_FIELD(t, update_when_offscreen);
}
FPS_REGISTER_COMPONENT(SkinnedMeshRenderer)

void PostProcessVolume::reflect(TypeBuilder<PostProcessVolume>& t) {
    FPS_FIELD(t, profile);
    FPS_FIELD(t, is_global);
    FPS_FIELD(t, weight);
    FPS_FIELD(t, priority);
    FPS_FIELD(t, blend_distance);
}
FPS_REGISTER_COMPONENT(PostProcessVolume)

PostProcessProfile* PostProcessVolume::active_profile() {
    if (!Engine::has_current()) return nullptr;
    PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : find_objects_of_type<PostProcessVolume>()) {
        // The negated comparison also skips a NaN weight. Above 0 the weight plays no part in the
        // choice: priority 5 at weight 0.1 beats priority 1 at weight 1.
        if (!v->enabled() || !v->profile || !(v->weight > 0.0f)) continue;
        // Strictly greater, so that on equal priority the volume met first is kept.
        if (!best || v->priority > best->priority) best = v;
    }
    // The pointer is not owning: the volume's reference is what holds the profile, so ask again
    // instead of storing the result.
    return best ? best->profile.get() : nullptr;
}

void GaussianBlurFilter::reflect(TypeBuilder<GaussianBlurFilter>& t) {
    FPS_FIELD(t, blur_size);
    FPS_FIELD(t, iterations);
    FPS_FIELD(t, downsample);
}
FPS_REGISTER_COMPONENT(GaussianBlurFilter)

void GlitchFilter::reflect(TypeBuilder<GlitchFilter>& t) {
    FPS_FIELD(t, interference_speed);
    FPS_FIELD(t, max_displacement);
    FPS_FIELD(t, intensity);
    FPS_FIELD(t, color_intensity);
}
FPS_REGISTER_COMPONENT(GlitchFilter)

void RadialBlurFilter::reflect(TypeBuilder<RadialBlurFilter>& t) {
    FPS_FIELD(t, strength);
    FPS_FIELD(t, samples);
    FPS_FIELD(t, center);
}
FPS_REGISTER_COMPONENT(RadialBlurFilter)

void Outline::reflect(TypeBuilder<Outline>& t) {
    FPS_FIELD(t, outline_color);
    FPS_FIELD(t, outline_width);
}
FPS_REGISTER_COMPONENT(Outline)

void RadarMap::reflect(TypeBuilder<RadarMap>& t) {
    FPS_FIELD(t, target);
    FPS_FIELD(t, radar_distance);
}
FPS_REGISTER_COMPONENT(RadarMap)

std::vector<RadarMarker*> RadarMap::visible_markers() const {
    std::vector<RadarMarker*> out;
    GameObject* t = target.get();
    if (!t) return out;
    Vec3 centre = t->position();
    // Searches the scene the map itself belongs to, which need not be the active one.
    for (RadarMarker* m : scene().find_objects_of_type<RadarMarker>()) {
        // The marker's own flag and the component's enabled state are separate switches, and both
        // must be on.
        if (!m->active || !m->enabled()) continue;
        Vec3 d = m->game_object().position() - centre;
        // Height is ignored and the edge counts as inside: an offset of (60, 200, 80) measures
        // sqrt(3600 + 6400) = 100 and is shown at radar_distance 100.
        if (std::sqrt(d.x * d.x + d.z * d.z) <= radar_distance) out.push_back(m);
    }
    return out;
}

void RadarMarker::reflect(TypeBuilder<RadarMarker>& t) {
    FPS_FIELD(t, active);
    FPS_FIELD(t, icon);
}
FPS_REGISTER_COMPONENT(RadarMarker)

}  // namespace fps
