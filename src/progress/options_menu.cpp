/*
 * Every stored setting takes one of two routes here. At start, awake fills in missing preferences
 * and pushes the stored values out to the mixer, the presets, the widgets and the resolution
 * scale. Later, the preset, volume and sensitivity handlers each save a new value and apply it in
 * the same call, while the resolution handler only saves. The click and slider handlers are thin:
 * they pass an index to a shared private method, which looks up the widgets through tables of
 * member pointers.
 */
#include "progress/options_menu.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/game_settings.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

#include <array>

namespace fps {

namespace gs = game_settings;

namespace {

using O = OptionsMenu;

// Holds pointers to members rather than to objects, so one constant table serves any instance;
// select_tab resolves them against its own object with this->*.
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

// The order has to match gs::kVolumes, because change_volume uses a single row index for both
// tables. Swapping two entries here would pair the music row with another row's slider.
const std::array<Ref<Slider> O::*, 3> kVolumeSliders{&O::MasterVolumeSlider, &O::MusicVolumeSlider,
                                                     &O::SFXVolumeSlider};

}  // namespace

// The defaults go first because the second call reads the same keys; in the reverse order a first
// run would read them before anything had been put in them.
void OptionsMenu::awake() {
    write_first_run_defaults();
    apply_stored_settings();
}

// The two guards are independent. A save that already holds the graphics guard but not the
// resolution one gets just the slider default, and its preset, volumes and sensitivity stay as the
// player left them.
void OptionsMenu::write_first_run_defaults() {
    if (Prefs::get_string(saved_key::FirstTimeGraphicSet) != "True") {
        // Recorded only under the guard, so later runs keep the width seen on the first one. The
        // header gives the scale factor as 1050 over this width, so a stored 2100 would mean 0.5.
        Prefs::set_float(saved_key::DefaultScreenWidth, static_cast<float>(Screen::current().width()));
        Prefs::set_string(gs::kPresets[gs::kFirstRun.preset].key, "On");
        for (const gs::VolumeRow& row : gs::kVolumes)
            Prefs::set_float(row.slider_key, gs::kFirstRun.volume_slider);
        gs::store_sensitivity(gs::kFirstRun.sensitivity);
        // Set after the values it guards, so the flag does not go up until the whole block has
        // run.
        Prefs::set_string(saved_key::FirstTimeGraphicSet, "True");
    }
    if (Prefs::get_string(saved_key::FirstTimeResolutionSet) != "True") {
        Prefs::set_float(saved_key::ResolutionSliderValue, gs::kFirstRun.resolution_slider);
        Prefs::set_string(saved_key::FirstTimeResolutionSet, "True");
    }
}

void OptionsMenu::apply_stored_settings() {
    gs::apply_stored_volumes(Mixer.get(),
                             {MasterVolumeSlider.get(), MusicVolumeSlider.get(), SFXVolumeSlider.get()});

    // Each preset has its own on/off key. If none is on, the quality settings are left alone; if
    // several were on, they would be applied in index order and the last would stand.
    for (std::size_t p = 0; p < gs::kPresets.size(); ++p)
        if (gs::preset_is_on(p)) apply_preset(p);

    const float sensitivity = Prefs::get_float(saved_key::MainSensitivitySliderValue);
    // The label below is formatted from the stored number and not from the slider, so it is also
    // right on a page with no slider set.
    if (Slider* s = TouchSensitivitySlider.get()) s->set_value(sensitivity);
    set_text_if_set(TouchSensitivityText, gs::sensitivity_text(sensitivity));

    gs::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this);
}

void OptionsMenu::update() {
    AudioSource* music = BackGroundMainLoopTrack.get();
    // A finished fade and an unset track leave by the same test, and a track already at full
    // volume is not faded at all.
    if (!music || music->volume() == 1.0f) return;
    // Paced by the physics step length, not the frame time, so the fade is a number of frames.
    lerptime += Time::fixed_delta_time() / 10.0f;
    // The volume comes from lerptime alone, so any starting volume below 1 is replaced on the
    // first frame. With a physics step of 0.02 s each frame adds 0.002, which takes 500 frames to
    // go from 0 to 1.
    music->set_volume(lerp(0.0f, 1.0f, lerptime));
}

// Sets all rows instead of remembering the previous tab, so the result does not depend on what was
// shown before. With tab 1 the graphics row is switched on and the audio and help rows fall back
// to their unselected labels.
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

// Applies without saving, which is what the start-up path needs. The buttons are passed in the
// order high, medium, low.
void OptionsMenu::apply_preset(std::size_t preset) {
    gs::apply_preset(preset, {HighGraphicButton.get(), MediumGraphicButton.get(), LowGraphicButton.get()},
                     GreenButtonRoundedFilled, GrayButtonRoundedFilled, *this);
}

// The path for a player's own choice: the preset is saved first, so the next start applies the
// same one.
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

// The handler takes no argument and reads the slider itself. Without a slider there is no value to
// save, so the problem is reported and the stored sensitivity stays as it was.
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
    Prefs::set_float(saved_key::ResolutionSliderValue, slider->value());
}

void OptionsMenu::ExitGame() {
    App::quit();
}

// Lists the fields and the handlers meant for the page's controls; the private helpers are left
// out.
void OptionsMenu::reflect(TypeBuilder<OptionsMenu>& t) {
    FPS_FIELD(t, AudioButton);
    FPS_FIELD(t, GraphicsButton);
    FPS_FIELD(t, HelpButton);
    FPS_FIELD(t, AudioText1);
    FPS_FIELD(t, AudioText2);
    FPS_FIELD(t, GraphicsText1);
    FPS_FIELD(t, GraphicsText2);
    FPS_FIELD(t, HelpText1);
    FPS_FIELD(t, HelpText2);
    FPS_FIELD(t, AudioImage);
    FPS_FIELD(t, GraphicsImage);
    FPS_FIELD(t, HelpImage);
    FPS_FIELD(t, AudioPage);
    FPS_FIELD(t, GraphicsPage);
    FPS_FIELD(t, HelpPage);
    FPS_FIELD(t, GrayButtonRoundedFilled);
    FPS_FIELD(t, GreenButtonRoundedFilled);
    FPS_FIELD(t, HighGraphicButton);
    FPS_FIELD(t, MediumGraphicButton);
    FPS_FIELD(t, LowGraphicButton);
    FPS_FIELD(t, Mixer);
    FPS_FIELD(t, BackGroundMainLoopTrack);
    FPS_FIELD(t, lerptime);
    FPS_FIELD(t, MasterVolumeSlider);
    FPS_FIELD(t, MusicVolumeSlider);
    FPS_FIELD(t, SFXVolumeSlider);
    FPS_FIELD(t, TouchSensitivitySlider);
    FPS_FIELD(t, TouchSensitivityText);
    FPS_FIELD(t, ResolutionSlider);
    FPS_FIELD(t, Screen_dpiScaleFactor);

    FPS_METHOD(t, AudioButtonClick);
    FPS_METHOD(t, GraphicsButtonClick);
    FPS_METHOD(t, HelpButtonClick);
    FPS_METHOD(t, HighQualityGraphic);
    FPS_METHOD(t, MediumQualityGraphic);
    FPS_METHOD(t, LowQualityGraphic);
    FPS_METHOD(t, SetMasterVolumeLevel);
    FPS_METHOD(t, SetMusicVolumeLevel);
    FPS_METHOD(t, SetSFXVolumeLevel);
    FPS_METHOD(t, SetTouchSensitivity);
    FPS_METHOD(t, SetResolution);
    FPS_METHOD(t, ExitGame);
}
FPS_REGISTER_COMPONENT(OptionsMenu)

}  // namespace fps
