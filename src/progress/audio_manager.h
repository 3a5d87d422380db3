#pragma once
// The scene's sound table: named entries, each turned into an audio source on the table's own
// object, played by name. Callers find it by type; there is one per scene.
//
// When its object is created (awake) the table makes itself the live one, unless a live table
// already exists, in which case it removes its own object and does nothing else. When it starts
// it sets the mixer's three exposed levels from the stored decibels, so every scene with a
// table plays at the player's volumes even without a settings page.

#include "platform/audio/audio.h"
#include "platform/core/core.h"

#include <string>
#include <vector>

namespace fps {

// One entry of the table; everything but `source` is set in the scene.
struct Sound {
    static constexpr const char* kTypeName = "Sound";

    std::string name;
    AssetRef<AudioClip> clip;
    AudioMixerGroupRef MixerGroup;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float SpatialBlend = 0;   // 0 plain stereo ... 1 fully positional
    Ref<AudioSource> source;  // made by the table when its object is created

    static void reflect(StructBuilder<Sound>& b);
};

class AudioManager : public Component {
public:
    std::vector<Sound> sounds;
    AssetRef<AudioMixer> Mixer;

    // The live table of the process; reads null once that table's scene is gone.
    static inline Ref<AudioManager> instance;

    void awake() override;
    void start() override;

    // Plays the source of the first entry called exactly `name`; nothing when none is.
    void Play(std::string name);

    static void reflect(TypeBuilder<AudioManager>& t);

private:
    bool duplicate_ = false;
};

}  // namespace fps
