#include "progress/audio_manager.h"

#include "platform/core/missing_ref.h"
#include "progress/game_settings.h"

namespace fps {

void Sound::reflect(StructBuilder<Sound>& b) {
    b.field("name", &Sound::name);
    b.field("clip", &Sound::clip);
    b.field("MixerGroup", &Sound::MixerGroup);
    b.field("volume", &Sound::volume);
    b.field("pitch", &Sound::pitch);
    b.field("loop", &Sound::loop);
    b.field("SpatialBlend", &Sound::SpatialBlend);
    b.field("source", &Sound::source);
}

void AudioManager::awake() {
    AudioManager* live = instance.get();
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
    if (duplicate_) return;
    AudioMixer* mixer = get_or_report(*this, Mixer, "Mixer", "the stored volumes are not applied");
    if (!mixer) return;
    game_settings::apply_stored_volumes(mixer, {});
}

void AudioManager::Play(std::string name) {
    for (Sound& s : sounds) {
        if (s.name != name) continue;
        if (AudioSource* source = s.source.get()) source->play();
        return;
    }
}

void AudioManager::reflect(TypeBuilder<AudioManager>& t) {
    t.field("sounds", &AudioManager::sounds);
    t.field("Mixer", &AudioManager::Mixer);
    t.method("Play", &AudioManager::Play);
}
FPS_REGISTER_COMPONENT(AudioManager)

}  // namespace fps
