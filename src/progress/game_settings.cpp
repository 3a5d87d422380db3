/*
 * Turns the stored settings into mixer levels, quality values and widget states, and writes the
 * player's changes back to the store. Nothing is cached here: the routines go to the preference
 * keys directly and work through the header's tables, so an index into a table is also the index
 * of the matching slider, button or speed. Volumes, sensitivity and resolution fall back through
 * stored_or to first-run values when a key is absent; the preset falls back in stored_preset.
 */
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

float stored_or(const char* key, float first_run) {
    return Prefs::has_key(key) ? Prefs::get_float(key) : first_run;
}

// The first preset in table order wins if several keys hold "On".
std::size_t stored_preset() {
    for (std::size_t p = 0; p < kPresets.size(); ++p)
        if (preset_is_on(p)) return p;
    return kFirstRun.preset;
}

void apply_stored_volumes(AudioMixer* mixer, const VolumeSliders& sliders, WidgetUpdate update) {
    for (std::size_t i = 0; i < kVolumes.size(); ++i) {
        const VolumeRow& row = kVolumes[i];
        const float position = stored_or(row.slider_key, kFirstRun.volume_slider);
        // Without a stored level the decibels follow from the slider position, so a stored
        // position of 0.1 alone still gives -20 dB.
        if (mixer) mixer->set_float(row.mixer_parameter, stored_or(row.decibel_key, decibels_of(position)));
        if (Slider* slider = sliders[i]) {
            if (update == WidgetUpdate::Notify)
                slider->set_value(position);
            else
                slider->set_value_without_notify(position);
        }
    }
}

void change_volume(const VolumeRow& row, float v, AudioMixer* mixer, Slider* slider) {
    const float db = decibels_of(v);
    if (mixer) mixer->set_float(row.mixer_parameter, db);
    if (slider) slider->set_value(v);
    Prefs::set_float(row.decibel_key, db);
    // Reads the position back from the slider, so the store holds what the widget has after
    // set_value.
    Prefs::set_float(row.slider_key, slider ? slider->value() : v);
}

void apply_preset(std::size_t chosen, const PresetButtons& buttons, const AssetRef<Sprite>& green,
                  const AssetRef<Sprite>& gray, const Component& who) {
    static constexpr std::array<const char*, 3> kFields{"HighGraphicButton", "MediumGraphicButton",
                                                        "LowGraphicButton"};
    // `chosen` indexes the table directly, so it must be 0 to 2.
    const PresetRow& row = kPresets[chosen];
    QualitySettings& q = QualitySettings::current();
    q.set_anti_aliasing(row.anti_aliasing);
    q.set_master_texture_limit(row.texture_limit);
    q.set_lod_bias(row.lod_bias);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i];
        if (!b) continue;
        Image* image = b->get_component<Image>();
        // A button without an image is skipped after the report, and the remaining buttons still
        // get their sprites.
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
    auto speed = [](std::size_t i) {
        return stored_or(kSensitivities[i].key, kSensitivities[i].factor * kFirstRun.sensitivity);
    };
    // The order follows both kSensitivities and the LookSpeeds fields; reordering one alone would
    // put speeds in the wrong fields.
    return {speed(0), speed(1), speed(2), speed(3), speed(4)};
}

LookSpeeds store_sensitivity(float s) {
    // With s = 1.5 the keys receive 3.0, 3.75, 1.5, 0.9 and 1.5.
    for (const SensitivityRow& row : kSensitivities) Prefs::set_float(row.key, row.factor * s);
    return stored_look_speeds();
}

std::string sensitivity_text(float s) {
    return format_number(s, "0.0") + "X";
}

void apply_resolution_scale(Slider* slider, float& dpi_scale_factor, const Component& who,
                            WidgetUpdate update) {
    float width = Prefs::get_float(saved_key::DefaultScreenWidth);
    // The negated test catches NaN as well as zero and negatives; an infinite width would make the
    // scale 0.
    if (!(width > 0) || !std::isfinite(width)) {
        const int screen_width = Screen::current().width();
        log_warning(
            "{}: no \"DefaultScreenWidth\" stored (the menu writes it on its first run); measuring the "
            "resolution scale against the current screen width {}",
            who.describe(), screen_width);
        width = static_cast<float>(screen_width);
    }
    float value = stored_or(saved_key::ResolutionSliderValue, kFirstRun.resolution_slider);
    if (slider) {
        if (update == WidgetUpdate::Notify)
            slider->set_value(value);
        else
            slider->set_value_without_notify(value);
        // From here the slider's own value counts, so the applied scale matches the widget even if
        // it differs from the stored number.
        value = slider->value();
    }
    dpi_scale_factor = kReferenceWidth / width;
    // A width of 2100 pixels with the slider at 1.05 gives 0.5 * 1.05 = 0.525.
    const float factor = dpi_scale_factor * value;
    // dpi_scale_factor keeps its new value even when the product is rejected here, as with a
    // slider at 0.
    if (!(factor > 0) || !std::isfinite(factor)) {
        log_warning("{}: resolution scale {} (1050 / {} x {}) is not usable; the scale stays {}",
                    who.describe(), factor, width, value,
                    QualitySettings::current().resolution_scaling_fixed_dpi_factor());
        return;
    }
    QualitySettings::current().set_resolution_scaling_fixed_dpi_factor(factor);
}

}  // namespace fps::game_settings
