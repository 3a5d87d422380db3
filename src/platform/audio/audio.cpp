/*
 * Parses audio clips and mixers from JSON, holds mixer levels, and imitates playback by counting
 * clip seconds. Each parser stops at the first bad field, fills the error text and returns null,
 * so a half-built asset never gets out. A source joins the scene's AudioSystem when enabled and
 * leaves it when disabled; in between, the system's advance moves the source's counters, which
 * is_playing and time read back. A mixer group reference ties a source to a mixer by index in
 * memory, and the codec turns it into path and group name for files.
 */
#include "platform/audio/audio.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/field_codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fps {

namespace {

// Single quotes mark a path and double quotes a name, so a log line shows which one it had; an
// asset without a path falls back to its name.
std::string describe_asset(const Asset& a, const std::string& name) {
    if (!a.path.empty()) return "'" + a.path + "'";
    return "\"" + name + "\"";
}

// Returns true with `out` untouched when an optional key is absent. A required key must be present
// and non-empty, while an optional one may be "": a group with "parent": "" passes here and is
// then treated as having no parent.
bool read_text(const Json& o, const char* key, std::string& out, bool required, const std::string& where,
               std::string& error) {
    auto prefix = [&] { return where.empty() ? std::string() : where + ": "; };
    if (!o.contains(key)) {
        if (required) error = prefix() + "needs a \"" + key + "\"";
        return !required;
    }
    if (!o[key].is_string() || (required && o[key].get<std::string>().empty())) {
        error = prefix() + "\"" + key + "\" must be non-empty text, got " + json_type_name(o[key]);
        return false;
    }
    out = o[key].get<std::string>();
    return true;
}

// A missing key counts as success and leaves `out` alone, which is how defaults such as a
// parameter's -80 and 20 survive. The finite test runs after conversion to float, so a number too
// large for a float is refused too.
bool read_number(const Json& o, const char* key, float& out, const std::string& where, std::string& error) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number() || !std::isfinite(o[key].get<float>())) {
        error = (where.empty() ? std::string() : where + ": ") + "\"" + key + "\" must be a number, got " +
                json_type_name(o[key]);
        return false;
    }
    out = o[key].get<float>();
    return true;
}

}  // namespace

// ---- clips -----------------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> parse_audio_clip(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object, got " + json_type_name(j);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    if (!read_text(j, "name", clip->name, false, "", error)) return nullptr;
    // Tested separately because read_number accepts a missing key; without this the user would be
    // told that the length is 0 rather than that it is absent.
    if (!j.contains("length")) {
        error = "an audio clip needs a \"length\" in seconds";
        return nullptr;
    }
    if (!read_number(j, "length", clip->length, "", error)) return nullptr;
    // Playback ends or wraps when the played time reaches the length, so a zero length would
    // finish at once and could not be looped.
    if (!(clip->length > 0)) {
        error = fmt::format("\"length\" must be greater than 0 seconds, got {}", clip->length);
        return nullptr;
    }
    return clip;
}

// The lambda only adapts the parser to the registry's signature; the load context goes unused
// because a clip refers to no other asset.
FPS_REGISTER_ASSET_TYPE(AudioClip,
                        [](const Json& j, AssetLoadContext&, std::string& error) -> std::shared_ptr<Asset> {
                            return parse_audio_clip(j, error);
                        })

// ---- mixers ----------------------------------------------------------------------------------------------

int AudioMixer::find_group(std::string_view n) const {
    // Exact, case-sensitive match. The returned index is what child groups, parameters and group
    // references store, so reordering `groups` afterwards would make them point at other groups.
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == n) return static_cast<int>(i);
    return -1;
}

int AudioMixer::find_parameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Keeps values_ parallel to `parameters`, index by index. Only the sizes are compared, so adding a
// parameter later puts every level back to its default on the next access. It is const, with
// values_ mutable, because get_float needs it too.
void AudioMixer::ensure_values() const {
    if (values_.size() == parameters.size()) return;
    values_.clear();
    for (const Parameter& p : parameters) values_.push_back(p.default_value);
}

// insert() reports true only for a new key, so each key logs once per mixer object. Callers prefix
// the key with the operation, so a failed set and a failed get of the same name are each logged.
void AudioMixer::report(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) log_error("AudioMixer {}: {}", describe_asset(*this, name), message);
}

bool AudioMixer::set_float(std::string_view n, float value) {
    ensure_values();
    int i = find_parameter(n);
    if (i < 0) {
        report("set:" + std::string(n),
               fmt::format("set_float(\"{}\"): no exposed parameter of that name", n));
        return false;
    }
    // This must come before the clamp: comparisons with NaN are false, so std::clamp would pass it
    // through and store it. Unlike an unknown name, it is logged on every call.
    if (std::isnan(value)) {
        log_error("AudioMixer {}: set_float(\"{}\", NaN): not a number; kept {}", describe_asset(*this, name),
                  n, values_[static_cast<size_t>(i)]);
        return false;
    }
    const Parameter& p = parameters[static_cast<size_t>(i)];
    // With the default range -80..20, a value of 35 is stored as 20; the call still returns true.
    values_[static_cast<size_t>(i)] = std::clamp(value, p.min, p.max);
    return true;
}

// On failure `out` is not written, so the caller's earlier value stays in it.
bool AudioMixer::get_float(std::string_view n, float& out) const {
    ensure_values();
    int i = find_parameter(n);
    if (i < 0) {
        report("get:" + std::string(n),
               fmt::format("get_float(\"{}\"): no exposed parameter of that name", n));
        return false;
    }
    out = values_[static_cast<size_t>(i)];
    return true;
}

bool AudioMixer::clear_float(std::string_view n) {
    ensure_values();
    int i = find_parameter(n);
    if (i < 0) {
        report("clear:" + std::string(n),
               fmt::format("clear_float(\"{}\"): no exposed parameter of that name", n));
        return false;
    }
    // No clamp is needed for a parsed mixer, since the parser refuses a default outside min..max.
    values_[static_cast<size_t>(i)] = parameters[static_cast<size_t>(i)].default_value;
    return true;
}

// Emptying values_ forces the size mismatch that makes ensure_values refill it from the defaults.
void AudioMixer::reset_parameters() {
    values_.clear();
    ensure_values();
}

// Groups are read before parameters because a parameter's "group" is resolved to an index in the
// finished group list.
std::shared_ptr<AudioMixer> parse_audio_mixer(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object, got " + json_type_name(j);
        return nullptr;
    }
    auto m = std::make_shared<AudioMixer>();
    if (!read_text(j, "name", m->name, false, "", error)) return nullptr;
    if (!j.contains("groups") || !j["groups"].is_array() || j["groups"].empty()) {
        error = "a mixer needs a non-empty list \"groups\"";
        return nullptr;
    }
    const Json& gs = j["groups"];
    for (size_t i = 0; i < gs.size(); ++i) {
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (!gs[i].is_object()) {
            error = where + ": expected an object, got " + json_type_name(gs[i]);
            return nullptr;
        }
        AudioMixer::Group g;
        std::string parent;
        if (!read_text(gs[i], "name", g.name, true, where, error) ||
            !read_text(gs[i], "parent", parent, false, where, error))
            return nullptr;
        // Lookups return the first match, so a second group of the same name could never be
        // reached by name.
        if (m->find_group(g.name) >= 0) {
            error = where + ": a second group named \"" + g.name + "\"";
            return nullptr;
        }
        // The group itself is not in the list yet, so it can name only earlier groups. A parent
        // index is therefore lower than the child's own, which rules out cycles: with Master at 0
        // and Music at 1, Music gets parent 0.
        if (!parent.empty()) {
            g.parent = m->find_group(parent);
            if (g.parent < 0) {
                error = where + ": parent \"" + parent + "\" is not a group listed before it";
                return nullptr;
            }
        }
        m->groups.push_back(std::move(g));
    }
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        if (!ps.is_array()) {
            error = "\"parameters\" must be a list, got " + json_type_name(ps);
            return nullptr;
        }
        for (size_t i = 0; i < ps.size(); ++i) {
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!ps[i].is_object()) {
                error = where + ": expected an object, got " + json_type_name(ps[i]);
                return nullptr;
            }
            AudioMixer::Parameter p;
            std::string group;
            if (!read_text(ps[i], "name", p.name, true, where, error) ||
                !read_text(ps[i], "group", group, false, where, error) ||
                !read_number(ps[i], "default", p.default_value, where, error) ||
                !read_number(ps[i], "min", p.min, where, error) ||
                !read_number(ps[i], "max", p.max, where, error))
                return nullptr;
            if (m->find_parameter(p.name) >= 0) {
                error = where + ": a second parameter named \"" + p.name + "\"";
                return nullptr;
            }
            if (!group.empty()) {
                p.group = m->find_group(group);
                if (p.group < 0) {
                    error = where + ": no group is named \"" + group + "\"";
                    return nullptr;
                }
            }
            // Checked after all three reads, so omitted values take part: giving only "max": -10
            // fails, because the default stays 0. It also refuses min above max, as no default can
            // then satisfy both sides.
            if (!(p.min <= p.default_value && p.default_value <= p.max)) {
                error =
                    fmt::format("{}: default {} lies outside {}..{}", where, p.default_value, p.min, p.max);
                return nullptr;
            }
            m->parameters.push_back(std::move(p));
        }
    }
    m->reset_parameters();
    return m;
}

FPS_REGISTER_ASSET_TYPE(AudioMixer,
                        [](const Json& j, AssetLoadContext&, std::string& error) -> std::shared_ptr<Asset> {
                            return parse_audio_mixer(j, error);
                        })

AudioMixerGroupRef AudioMixerGroupRef::find(const AssetRef<AudioMixer>& m, std::string_view group) {
    // A null mixer or an unknown group gives an empty reference without logging, so the caller has
    // to test the result.
    if (!m) return {};
    int i = m->find_group(group);
    return i < 0 ? AudioMixerGroupRef() : AudioMixerGroupRef(m, i);
}

// Checks the upper bound as well, which operator bool does not, because `groups` is public and may
// have shrunk since the index was taken. The pointer leads into that vector and is good only until
// the vector changes or the mixer goes.
const AudioMixer::Group* AudioMixerGroupRef::group() const {
    if (!mixer || index < 0 || index >= static_cast<int>(mixer->groups.size())) return nullptr;
    return &mixer->groups[static_cast<size_t>(index)];
}

std::string AudioMixerGroupRef::name() const {
    const AudioMixer::Group* g = group();
    return g ? g->name : std::string();
}

namespace {
// Files store the group's name rather than its index, so a saved reference survives groups being
// reordered in the mixer file.
class MixerGroupCodec final : public CustomFieldCodec {
public:
    Json to_json(const void* value, const FieldWriter& w) const override;
    bool from_json(const Json& j, void* value, FieldReader& r, std::string& e) const override;
};
}  // namespace

const CustomFieldCodec* CustomValueType<AudioMixerGroupRef>::codec() {
    // One stateless codec is built on first use and shared by all callers, who must not delete it.
    static const MixerGroupCodec codec;
    return &codec;
}

Json MixerGroupCodec::to_json(const void* value, const FieldWriter& w) const {
    const auto& v = *static_cast<const AudioMixerGroupRef*>(value);
    // An empty reference is written as null, which from_json reads back as empty.
    if (!v) return nullptr;
    return w.asset_path(v.mixer.get()) + "#" + v.name();
}

// The target is assigned only on the two success paths, so a failed read leaves the previous
// reference in place.
bool MixerGroupCodec::from_json(const Json& j, void* value, FieldReader& r, std::string& e) const {
    auto& v = *static_cast<AudioMixerGroupRef*>(value);
    if (j.is_null()) {
        v = {};
        return true;
    }
    if (!j.is_string()) {
        e = "expected \"mixer path#group\", got " + json_type_name(j);
        return false;
    }
    const std::string text = j.get<std::string>();
    // Splits at the last '#', so a path may contain that character but a group name may not:
    // "a#b.json#SFX" gives path "a#b.json" and group "SFX". An empty part on either side is
    // refused.
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
        e = "expected \"mixer path#group\", got \"" + text + "\"";
        return false;
    }
    const std::string path = text.substr(0, hash), group = text.substr(hash + 1);
    auto a = r.load_asset(path, AudioMixer::kAssetType, e);
    if (!a) return false;
    auto mixer = std::dynamic_pointer_cast<AudioMixer>(a);
    if (!mixer) {
        e = "asset '" + path + "' is a " + a->asset_type() + ", not an AudioMixer";
        return false;
    }
    int i = mixer->find_group(group);
    if (i < 0) {
        std::string names;
        for (const auto& g : mixer->groups) names += (names.empty() ? "" : ", ") + g.name;
        e = "mixer '" + path + "' has no group \"" + group + "\" (it has " + names + ")";
        return false;
    }
    v = AudioMixerGroupRef(AssetRef<AudioMixer>(mixer), i);
    return true;
}

// ---- sources
// -----------------------------------------------------------------------------------------------

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    // The fields bind straight to the members and bypass the clamping setters, which is why awake
    // checks the ranges again. Playback state such as playing_ and played_ is not registered here.
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("pitch", &AudioSource::pitch_);
    t.field("loop", &AudioSource::loop_);
    t.field("mute", &AudioSource::mute_);
    t.field("spatial_blend", &AudioSource::spatial_blend_);
    t.field("output_group", &AudioSource::output_group_);
    t.field("play_on_awake", &AudioSource::play_on_awake_);
}
FPS_REGISTER_COMPONENT(AudioSource)

void AudioListener::reflect(TypeBuilder<AudioListener>&) {}
FPS_REGISTER_COMPONENT(AudioListener)

namespace {
// Shared by set_pitch and awake so that both enforce the same range.
constexpr float kMinPitch = -3, kMaxPitch = 3;

// Clamps a value set from code or a file into its range; false (value kept) for NaN.
bool clamp_setting(const Component& c, const char* what, float& field, float value, float lo, float hi) {
    if (std::isnan(value)) {
        log_error("{}: {} NaN is not a number; kept {}", c.describe(), what, field);
        return false;
    }
    field = std::clamp(value, lo, hi);
    return true;
}
}  // namespace

// Keys are remembered for the life of the source. play and play_one_shot share the key "off", so
// whichever warns first silences the other.
void AudioSource::warn_once(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) log_warning("{}: {}", describe(), message);
}

void AudioSource::set_clip(AssetRef<AudioClip> clip) {
    // Setting the same clip again must not interrupt it. A different clip stops playback but does
    // not start the new one; paused_ is kept, so held one-shots stay held.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    played_ = 0;
}

void AudioSource::set_volume(float v) {
    clamp_setting(*this, "volume", volume_, v, 0, 1);
}
void AudioSource::set_pitch(float p) {
    clamp_setting(*this, "pitch", pitch_, p, kMinPitch, kMaxPitch);
}
void AudioSource::set_spatial_blend(float b) {
    clamp_setting(*this, "spatial blend", spatial_blend_, b, 0, 1);
}

void AudioSource::awake() {
    // Values from scene files go through the same ranges as values set in code.
    auto check = [&](const char* what, float& field, float lo, float hi) {
        // NaN fails both comparisons and so falls through to the correction below.
        if (field >= lo && field <= hi) return;
        float was = field;
        // NaN becomes 0, or the lower bound where that is above 0; other values go to the nearer
        // bound, so a volume of 1.5 becomes 1.
        field = std::isnan(was) ? (lo > 0 ? lo : 0) : std::clamp(was, lo, hi);
        log_error("{}: {} {} lies outside {}..{}; using {}", describe(), what, was, lo, hi, field);
    };
    check("volume", volume_, 0, 1);
    check("pitch", pitch_, kMinPitch, kMaxPitch);
    check("spatial blend", spatial_blend_, 0, 1);
}

void AudioSource::on_enable() {
    scene().system<AudioSystem>().add(this);
    // The clip test keeps a source without a clip from logging play's warning each time it is
    // enabled.
    if (play_on_awake_ && clip_) play();
}

void AudioSource::on_disable() {
    stop();
    // stop does not touch paused_. Left set, it would hold back one-shots started after the source
    // is enabled again.
    paused_ = false;
    if (AudioSystem* s = scene().find_system<AudioSystem>()) s->remove(this);
}

// Restarts only the clip; one-shots keep their positions, and since the pause flag is shared, any
// that were paused resume.
void AudioSource::play() {
    if (!live(*this)) {
        warn_once("off", "play() on a source that is switched off or on an inactive object; nothing plays");
        return;
    }
    if (!clip_) {
        warn_once("noclip", "play() without a clip; nothing plays");
        return;
    }
    playing_ = true;
    paused_ = false;
    played_ = 0;
}

void AudioSource::play_one_shot(const AssetRef<AudioClip>& clip, float volume_scale) {
    // Null clips are turned away here because advance reads each one-shot's clip length without a
    // test.
    if (!clip) {
        log_error("{}: play_one_shot() was given no clip", describe());
        return;
    }
    if (!live(*this)) {
        warn_once("off",
                  "play_one_shot() on a source that is switched off or on an inactive object; nothing plays");
        return;
    }
    if (!std::isfinite(volume_scale) || volume_scale < 0) {
        log_error("{}: play_one_shot(\"{}\"): volume scale {} must be a finite value >= 0; using 1",
                  describe(), clip->name, volume_scale);
        volume_scale = 1;
    }
    // Unlike play, this does not end a pause: a one-shot added to a paused source waits at 0 until
    // unpause or play.
    one_shots_.push_back(OneShot{clip, volume_scale, 0});
}

void AudioSource::stop() {
    playing_ = false;
    played_ = 0;
    one_shots_.clear();
}

void AudioSource::pause() {
    // Does nothing on an idle source, so a one-shot started later is not held by an earlier pause.
    if (playing_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::unpause() {
    paused_ = false;
}

bool AudioSource::is_playing() const {
    return !paused_ && (playing_ || !one_shots_.empty());
}

// played_ counts upward in either direction, so negative pitch mirrors it: 0.5 seconds into a 2
// second clip reads 1.5. Reads 0 while the clip is not playing.
float AudioSource::time() const {
    if (!clip_ || !playing_) return 0;
    return static_cast<float>(pitch_ < 0 ? clip_->length - played_ : played_);
}

void AudioSource::set_time(float seconds) {
    if (!clip_) return;
    if (!std::isfinite(seconds)) {
        log_error("{}: time {} is not a finite value", describe(), seconds);
        return;
    }
    // Applies the same mirroring as time(), in reverse. Call it after play, which resets played_
    // to 0. Seeking forward playback to the very end makes the next advance finish or wrap the
    // clip.
    const double t = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length));
    played_ = pitch_ < 0 ? clip_->length - t : t;
}

void AudioSource::advance(float real_dt) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (paused_ || !(real_dt > 0)) return;
    // Converts real time to clip time: 0.5 seconds at pitch -2 gives a step of 1. At pitch 0 the
    // step is 0, so a playing clip neither moves nor ends.
    const double step = static_cast<double>(real_dt) * std::fabs(pitch_);
    if (playing_ && clip_) {
        played_ += step;
        const double len = clip_->length;
        if (played_ >= len) {
            if (loop_ && len > 0) {
                // Keeps the overshoot so loops do not drift, even when one step spans several
                // laps: 5 seconds played of a 2 second clip continues at 1.
                played_ = std::fmod(played_, len);
            } else {
                playing_ = false;
                played_ = 0;
            }
        }
    }
    // One-shots follow the source's current pitch but ignore loop_, and each is dropped once its
    // own clip length is reached. They run even when the source has no clip of its own.
    for (OneShot& s : one_shots_) s.played += step;
    one_shots_.erase(std::remove_if(one_shots_.begin(), one_shots_.end(),
                                    [](const OneShot& s) { return s.played >= s.clip->length; }),
                     one_shots_.end());
}

// ---- the system
// --------------------------------------------------------------------------------------------

void AudioSystem::advance(float, float real_dt) {
    // The first argument, scaled time, is deliberately left unnamed and unused.
    sources_.for_each([real_dt](AudioSource& s) { s.advance(real_dt); });
}

}  // namespace fps
