#include "progress/game_settings.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/core/text_format.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/saved_keys.h"

#include <cmath>

namespace fps::game_settings {

float decibels_of(float slider_value) {
    // The negated comparison also sends NaN to the floor.
    if (!(slider_value > kSilentSliderValue)) return kSilentDecibels;
    return 20.0f * std::log10(slider_value);
}

void apply_stored_volumes(AudioMixer* mixer, const VolumeSliders& sliders) {
    for (std::size_t i = 0; i < kVolumes.size(); ++i) {
        const VolumeRow& row = kVolumes[i];
        if (mixer) mixer->set_float(row.mixer_parameter, Prefs::get_float(row.decibel_key));
        if (Slider* slider = sliders[i]) slider->set_value(Prefs::get_float(row.slider_key));
    }
}

void change_volume(const VolumeRow& row, float v, AudioMixer* mixer, Slider* slider) {
    const float db = decibels_of(v);
    if (mixer) mixer->set_float(row.mixer_parameter, db);
    if (slider) slider->set_value(v);
    Prefs::set_float(row.decibel_key, db);
    Prefs::set_float(row.slider_key, slider ? slider->value() : v);
}

void apply_preset(std::size_t chosen, const PresetButtons& buttons, const AssetRef<Sprite>& green,
                  const AssetRef<Sprite>& gray, const Component& who) {
    static constexpr std::array<const char*, 3> kFields{"HighGraphicButton", "MediumGraphicButton",
                                                        "LowGraphicButton"};
    const PresetRow& row = kPresets[chosen];
    QualitySettings& q = QualitySettings::current();
    q.set_anti_aliasing(row.anti_aliasing);
    q.set_master_texture_limit(row.texture_limit);
    q.set_lod_bias(row.lod_bias);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i];
        if (!b) continue;
        Image* image = b->get_component<Image>();
        if (!image) {
            report_missing_component(who, kFields[i], b->game_object(), "Image",
                                     "the preset's sprite is not shown");
            continue;
        }
        image->sprite = i == chosen ? green : gray;
    }
}

void store_preset(std::size_t chosen) {
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        Prefs::set_string(kPresets[i].key, i == chosen ? "On" : "Off");
}

bool preset_is_on(std::size_t preset) {
    return Prefs::get_string(kPresets[preset].key) == "On";
}

LookSpeeds stored_look_speeds() {
    return {Prefs::get_float(kSensitivities[0].key), Prefs::get_float(kSensitivities[1].key),
            Prefs::get_float(kSensitivities[2].key), Prefs::get_float(kSensitivities[3].key),
            Prefs::get_float(kSensitivities[4].key)};
}

LookSpeeds store_sensitivity(float s) {
    for (const SensitivityRow& row : kSensitivities) Prefs::set_float(row.key, row.factor * s);
    return stored_look_speeds();
}

std::string sensitivity_text(float s) {
    return format_number(s, "0.0") + "X";
}

void apply_resolution_scale(Slider* slider, float& dpi_scale_factor, const Component& who) {
    float width = Prefs::get_float(saved_key::DefaultScreenWidth);
    if (!(width > 0) || !std::isfinite(width)) {
        const int screen_width = Screen::current().width();
        log_warning(
            "{}: no \"DefaultScreenWidth\" stored (the menu writes it on its first run); measuring the "
            "resolution scale against the current screen width {}",
            who.describe(), screen_width);
        width = static_cast<float>(screen_width);
    }
    float value = Prefs::get_float(saved_key::ResolutionSliderValue);
    if (slider) {
        slider->set_value(value);
        value = slider->value();
    }
    dpi_scale_factor = kReferenceWidth / width;
    const float factor = dpi_scale_factor * value;
    if (!(factor > 0) || !std::isfinite(factor)) {
        log_warning("{}: resolution scale {} (1050 / {} x {}) is not usable; the scale stays {}",
                    who.describe(), factor, width, value,
                    QualitySettings::current().resolution_scaling_fixed_dpi_factor());
        return;
    }
    QualitySettings::current().set_resolution_scaling_fixed_dpi_factor(factor);
}

}  // namespace fps::game_settings
