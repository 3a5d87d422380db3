#pragma once
// Audio without a device: clips have lengths, sources keep track of what they are playing and
// for how long, mixers hold their exposed parameters. Nothing is ever heard; the game reads
// `is_playing`, volumes and mixer levels back.
//
// Files:
//
//     { "type": "AudioClip", "name": "Shot", "length": 0.8 }
//
//     { "type": "AudioMixer", "name": "Main",
//       "groups": [ { "name": "Master" }, { "name": "Music", "parent": "Master" } ],
//       "parameters": [ { "name": "MusicAudioVol", "group": "Music", "default": 0 } ] }
//
// A clip's length is required and positive. A mixer's groups name their parent (an earlier
// group); its exposed parameters are decibel levels with an optional "default" (0), "min"
// (-80) and "max" (20). Fields that pick a mixer group are written "audio/main.mixer.json#SFX".

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/scene.h"
#include "platform/data/assets.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fps {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetType = "AudioClip";
    const char* asset_type() const override { return kAssetType; }
    std::string name;
    float length = 0;  // seconds at pitch 1
};

std::shared_ptr<AudioClip> parse_audio_clip(const Json& j, std::string& error);

class AudioMixer : public Asset {
public:
    static constexpr const char* kAssetType = "AudioMixer";
    const char* asset_type() const override { return kAssetType; }

    struct Group {
        std::string name;
        int parent = -1;  // index of the parent group; -1 for the top
    };
    struct Parameter {
        std::string name;
        int group = -1;  // the group whose level it sets; -1 for none
        float default_value = 0;
        float min = -80;
        float max = 20;
    };

    std::string name;
    std::vector<Group> groups;
    std::vector<Parameter> parameters;

    int find_group(std::string_view name) const;      // -1 when absent
    int find_parameter(std::string_view name) const;  // -1 when absent

    // Exposed parameters. The mixer asset is shared by everything that loads it, so its levels
    // are process-wide and outlive scene changes. Values are clamped to the parameter's range
    // (minus infinity, as from 20·log10(0), becomes the minimum). An unknown name logs one error
    // and returns false; so does a NaN value, which leaves the level as it was.
    bool set_float(std::string_view name, float value);
    bool get_float(std::string_view name, float& out) const;
    // Back to the parameter's default.
    bool clear_float(std::string_view name);
    void reset_parameters();

private:
    void ensure_values() const;
    void report(const std::string& key, const std::string& message) const;
    mutable std::vector<float> values_;
    mutable std::set<std::string> reported_;
};

std::shared_ptr<AudioMixer> parse_audio_mixer(const Json& j, std::string& error);

// One group of a mixer, as an output for sources.
struct AudioMixerGroupRef {
    AssetRef<AudioMixer> mixer;
    int index = -1;

    AudioMixerGroupRef() = default;
    AudioMixerGroupRef(AssetRef<AudioMixer> m, int i) : mixer(std::move(m)), index(i) {}
    // The named group of `m`; empty when there is none.
    static AudioMixerGroupRef find(const AssetRef<AudioMixer>& m, std::string_view group);

    explicit operator bool() const { return mixer && index >= 0; }
    const AudioMixer::Group* group() const;
    // "" when empty.
    std::string name() const;
    bool operator==(const AudioMixerGroupRef& o) const { return mixer == o.mixer && index == o.index; }
};

template <>
struct CustomValueType<AudioMixerGroupRef> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string name() { return "AudioMixerGroup"; }
    static const CustomFieldCodec* codec();
};

// A sound emitter. Playback runs on real time (frame step 8), so it goes on at time scale 0.
class AudioSource : public Component {
public:
    static void reflect(TypeBuilder<AudioSource>& t);

    // ---- settings --------------------------------------------------------------------------------
    const AssetRef<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the clip playing (one-shots go on).
    void set_clip(AssetRef<AudioClip> clip);
    // Stored exactly as given inside 0..1 (0.6 reads back as 0.6); clamped outside it.
    float volume() const { return volume_; }
    void set_volume(float v);
    // -3..3; playback runs at |pitch| times real time, so pitch 2 halves a clip's length.
    float pitch() const { return pitch_; }
    void set_pitch(float p);
    bool loop() const { return loop_; }
    void set_loop(bool l) { loop_ = l; }
    // A muted source still plays (and is_playing stays true); it is only not heard.
    bool mute() const { return mute_; }
    void set_mute(bool m) { mute_ = m; }
    // 0 plain stereo ... 1 fully positional.
    float spatial_blend() const { return spatial_blend_; }
    void set_spatial_blend(float b);
    const AudioMixerGroupRef& output_group() const { return output_group_; }
    void set_output_group(AudioMixerGroupRef g) { output_group_ = std::move(g); }
    // Plays the clip whenever the source is switched on (when it has a clip).
    bool play_on_awake() const { return play_on_awake_; }
    void set_play_on_awake(bool p) { play_on_awake_ = p; }

    // ---- playback ----------------------------------------------------------------------------------
    // Plays the clip from its start (from its end at negative pitch), also when it is already
    // playing; ends a pause. Without a clip, or on a source that is switched off, it logs a
    // warning and plays nothing.
    void play();
    // Plays `clip` once alongside whatever the source plays; overlapping one-shots all count.
    void play_one_shot(const AssetRef<AudioClip>& clip, float volume_scale = 1);
    // Stops the clip and every one-shot.
    void stop();
    // Holds the clip and the one-shots where they are; `is_playing` reads false until unpause
    // (or play).
    void pause();
    void unpause();
    // True while the clip or any one-shot is still sounding (and the source is not paused).
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Position in the clip in seconds.
    float time() const;
    void set_time(float seconds);
    int one_shot_count() const { return static_cast<int>(one_shots_.size()); }

    // ---- engine hooks -------------------------------------------------------------------------------
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    // Frame step 8, by real time.
    void advance(float real_dt);

private:
    struct OneShot {
        AssetRef<AudioClip> clip;
        float volume_scale = 1;
        double played = 0;  // clip seconds
    };
    void warn_once(const std::string& key, const std::string& message);

    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float spatial_blend_ = 0;
    AudioMixerGroupRef output_group_;
    bool play_on_awake_ = true;

    bool playing_ = false;  // the clip (not the one-shots)
    bool paused_ = false;
    double played_ = 0;  // clip seconds played since play
    std::vector<OneShot> one_shots_;
    std::set<std::string> warned_;
};

// The ears of the scene; only its enabled flag matters here.
class AudioListener : public Component {
public:
    static void reflect(TypeBuilder<AudioListener>& t);
};

// Advances the scene's switched-on sources in frame step 8 (real time).
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene&) {}
    int order() const override { return 50; }
    void advance(float scaled_dt, float real_dt) override;
    void add(AudioSource* s) { sources_.add(s); }
    void remove(AudioSource* s) { sources_.remove(s); }

private:
    ComponentList<AudioSource> sources_;
};

}  // namespace fps
