/*
 * Builds one audio source per table entry on waking, applies the stored volumes on start, and
 * afterwards plays entries by name. The shared `instance` decides which table does this work.
 */
#include "progress/audio_manager.h"

#include "platform/core/missing_ref.h"
#include "progress/game_settings.h"

namespace fps {

void Sound::reflect(StructBuilder<Sound>& b) {
    FPS_FIELD(b, name);
    FPS_FIELD(b, clip);
    FPS_FIELD(b, MixerGroup);
    FPS_FIELD(b, volume);
    FPS_FIELD(b, pitch);
    FPS_FIELD(b, loop);
    FPS_FIELD(b, SpatialBlend);
    FPS_FIELD(b, source);
}

void AudioManager::awake() {
    AudioManager* live = instance.get();
    // A table already being destroyed does not count, so its successor can take over before it is
    // gone.
    if (live && live != this && !live->is_destroying()) {
        duplicate_ = true;
        destroy(&game_object());
        return;
    }
    instance = this;
    for (Sound& s : sounds) {
        AudioSource* source = game_object().add_component<AudioSource>();
        // The table plays its entries only when asked to.
        source->set_play_on_awake(false);
        source->set_clip(s.clip);
        source->set_output_group(s.MixerGroup);
        source->set_volume(s.volume);
        source->set_pitch(s.pitch);
        source->set_loop(s.loop);
        source->set_spatial_blend(s.SpatialBlend);
        s.source = source;
    }
}

void AudioManager::start() {
    // Keeps a rejected table from touching the mixer if start still runs before its object is
    // removed.
    if (duplicate_) return;
    AudioMixer* mixer = get_or_report(*this, Mixer, "Mixer", "the stored volumes are not applied");
    if (!mixer) return;
    game_settings::apply_stored_volumes(mixer, {});
}

void AudioManager::Play(std::string name) {
    for (Sound& s : sounds) {
        // Case matters, and the search ends at the first match even if its source is gone.
        if (s.name != name) continue;
        if (AudioSource* source = s.source.get()) source->play();
        return;
    }
}

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
    FPS_FIELD(t, sounds);
    FPS_FIELD(t, Mixer);
    FPS_METHOD(t, Play);
}
FPS_REGISTER_COMPONENT(AudioManager)

}  // namespace fps
