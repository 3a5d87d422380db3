#include "progress/options_menu.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/game_settings.h"
#include "progress/progress_display.h"

#include <array>

namespace fps {

namespace gs = game_settings;

namespace {

using O = OptionsMenu;

struct TabRow {
    Ref<GameObject> O::*unselected_label;
    Ref<GameObject> O::*selected_label;
    Ref<GameObject> O::*image;
    Ref<GameObject> O::*page;
};
// Audio, graphics, help.
const std::array<TabRow, 3> kTabs{{
    {&O::AudioText1, &O::AudioText2, &O::AudioImage, &O::AudioPage},
    {&O::GraphicsText1, &O::GraphicsText2, &O::GraphicsImage, &O::GraphicsPage},
    {&O::HelpText1, &O::HelpText2, &O::HelpImage, &O::HelpPage},
}};

const std::array<Ref<Slider> O::*, 3> kVolumeSliders{&O::MasterVolumeSlider, &O::MusicVolumeSlider,
                                                     &O::SFXVolumeSlider};

}  // namespace

void OptionsMenu::awake() {
    write_first_run_defaults();
    apply_stored_settings();
}

void OptionsMenu::write_first_run_defaults() {
    if (Prefs::get_string("FirstTimeGraphicSet") != "True") {
        Prefs::set_float("DefaultScreenWidth", static_cast<float>(Screen::current().width()));
        Prefs::set_string("MediumGraphic", "On");
        for (const gs::VolumeRow& row : gs::kVolumes) Prefs::set_float(row.slider_key, 1);
        gs::store_sensitivity(1);
        Prefs::set_string("FirstTimeGraphicSet", "True");
    }
    if (Prefs::get_string("FirstTimeResolutionSet") != "True") {
        Prefs::set_float("ResolutionSliderValue", 1.05f);
        Prefs::set_string("FirstTimeResolutionSet", "True");
    }
}

void OptionsMenu::apply_stored_settings() {
    gs::apply_stored_volumes(Mixer.get(),
                             {MasterVolumeSlider.get(), MusicVolumeSlider.get(), SFXVolumeSlider.get()});

    for (std::size_t p = 0; p < gs::kPresets.size(); ++p)
        if (gs::preset_is_on(p)) apply_preset(p);

    const float sensitivity = Prefs::get_float("MainSensitivitySliderValue");
    if (Slider* s = TouchSensitivitySlider.get()) s->set_value(sensitivity);
    set_text_if_set(TouchSensitivityText, gs::sensitivity_text(sensitivity));

    gs::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this);
}

void OptionsMenu::update() {
    AudioSource* music = BackGroundMainLoopTrack.get();
    if (!music || music->volume() == 1.0f) return;
    // Paced by the physics step length, not the frame time, so the fade is a number of frames.
    lerptime += Time::fixed_delta_time() / 10.0f;
    music->set_volume(lerp(0.0f, 1.0f, lerptime));
}

void OptionsMenu::select_tab(std::size_t tab) {
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const TabRow& row = kTabs[i];
        const bool chosen = i == tab;
        set_active_if_set(this->*row.selected_label, chosen);
        set_active_if_set(this->*row.image, chosen);
        set_active_if_set(this->*row.page, chosen);
        set_active_if_set(this->*row.unselected_label, !chosen);
    }
}

void OptionsMenu::AudioButtonClick() {
    select_tab(0);
}
void OptionsMenu::GraphicsButtonClick() {
    select_tab(1);
}
void OptionsMenu::HelpButtonClick() {
    select_tab(2);
}

void OptionsMenu::apply_preset(std::size_t preset) {
    gs::apply_preset(preset, {HighGraphicButton.get(), MediumGraphicButton.get(), LowGraphicButton.get()},
                     GreenButtonRoundedFilled, GrayButtonRoundedFilled, *this);
}

void OptionsMenu::choose_preset(std::size_t preset) {
    gs::store_preset(preset);
    apply_preset(preset);
}

void OptionsMenu::HighQualityGraphic() {
    choose_preset(gs::kHigh);
}
void OptionsMenu::MediumQualityGraphic() {
    choose_preset(gs::kMedium);
}
void OptionsMenu::LowQualityGraphic() {
    choose_preset(gs::kLow);
}

void OptionsMenu::change_volume(std::size_t row, float v) {
    gs::change_volume(gs::kVolumes[row], v, Mixer.get(), (this->*kVolumeSliders[row]).get());
}

void OptionsMenu::SetMasterVolumeLevel(float sliderValue) {
    change_volume(gs::kMaster, sliderValue);
}
void OptionsMenu::SetMusicVolumeLevel(float sliderValue) {
    change_volume(gs::kMusic, sliderValue);
}
void OptionsMenu::SetSFXVolumeLevel(float sliderValue) {
    change_volume(gs::kSFX, sliderValue);
}

void OptionsMenu::SetTouchSensitivity() {
    Slider* slider = get_or_report(*this, TouchSensitivitySlider, "TouchSensitivitySlider",
                                   "SetTouchSensitivity stores nothing");
    if (!slider) return;
    const float s = slider->value();
    gs::store_sensitivity(s);
    set_text_if_set(TouchSensitivityText, gs::sensitivity_text(s));
}

void OptionsMenu::SetResolution() {
    Slider* slider =
        get_or_report(*this, ResolutionSlider, "ResolutionSlider", "SetResolution stores nothing");
    if (!slider) return;
    // Applied when a page that holds the setting closes or a scene starts, not here.
    Prefs::set_float("ResolutionSliderValue", slider->value());
}

void OptionsMenu::ExitGame() {
    App::quit();
}

void OptionsMenu::reflect(TypeBuilder<OptionsMenu>& t) {
    t.field("AudioButton", &O::AudioButton);
    t.field("GraphicsButton", &O::GraphicsButton);
    t.field("HelpButton", &O::HelpButton);
    t.field("AudioText1", &O::AudioText1);
    t.field("AudioText2", &O::AudioText2);
    t.field("GraphicsText1", &O::GraphicsText1);
    t.field("GraphicsText2", &O::GraphicsText2);
    t.field("HelpText1", &O::HelpText1);
    t.field("HelpText2", &O::HelpText2);
    t.field("AudioImage", &O::AudioImage);
    t.field("GraphicsImage", &O::GraphicsImage);
    t.field("HelpImage", &O::HelpImage);
    t.field("AudioPage", &O::AudioPage);
    t.field("GraphicsPage", &O::GraphicsPage);
    t.field("HelpPage", &O::HelpPage);
    t.field("GrayButtonRoundedFilled", &O::GrayButtonRoundedFilled);
    t.field("GreenButtonRoundedFilled", &O::GreenButtonRoundedFilled);
    t.field("HighGraphicButton", &O::HighGraphicButton);
    t.field("MediumGraphicButton", &O::MediumGraphicButton);
    t.field("LowGraphicButton", &O::LowGraphicButton);
    t.field("Mixer", &O::Mixer);
    t.field("BackGroundMainLoopTrack", &O::BackGroundMainLoopTrack);
    t.field("lerptime", &O::lerptime);
    t.field("MasterVolumeSlider", &O::MasterVolumeSlider);
    t.field("MusicVolumeSlider", &O::MusicVolumeSlider);
    t.field("SFXVolumeSlider", &O::SFXVolumeSlider);
    t.field("TouchSensitivitySlider", &O::TouchSensitivitySlider);
    t.field("TouchSensitivityText", &O::TouchSensitivityText);
    t.field("ResolutionSlider", &O::ResolutionSlider);
    t.field("Screen_dpiScaleFactor", &O::Screen_dpiScaleFactor);

    t.method("AudioButtonClick", &O::AudioButtonClick);
    t.method("GraphicsButtonClick", &O::GraphicsButtonClick);
    t.method("HelpButtonClick", &O::HelpButtonClick);
    t.method("HighQualityGraphic", &O::HighQualityGraphic);
    t.method("MediumQualityGraphic", &O::MediumQualityGraphic);
    t.method("LowQualityGraphic", &O::LowQualityGraphic);
    t.method("SetMasterVolumeLevel", &O::SetMasterVolumeLevel);
    t.method("SetMusicVolumeLevel", &O::SetMusicVolumeLevel);
    t.method("SetSFXVolumeLevel", &O::SetSFXVolumeLevel);
    t.method("SetTouchSensitivity", &O::SetTouchSensitivity);
    t.method("SetResolution", &O::SetResolution);
    t.method("ExitGame", &O::ExitGame);
}
FPS_REGISTER_COMPONENT(OptionsMenu)

}  // namespace fps
