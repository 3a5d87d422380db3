/*
 * The same private methods apply settings at start and after a change: awake calls them with
 * stored values, and the preset and sensitivity handlers call them with the value they have just
 * saved. Resolution is the exception, since its handler only saves and the options page's back
 * button applies it. Pausing combines the global time scale, the active pages and the blur on the
 * main camera. Leaving the level starts a routine that waits for the scene load.
 */
#include "progress/pause_menu_firstlevel_new.h"

#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/scene_loader.h"
#include "platform/packages/first_person_controller.h"
#include "platform/packages/tank_package.h"
#include "platform/render/render_state.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/game_settings.h"
#include "progress/look_speed_target.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

#include <array>

namespace fps {

namespace gs = game_settings;

namespace {

using P = PauseMenuFirstlevelNew;

// Indexed by the same row number as gs::kVolumes in change_volume, so the two orders must stay
// equal.
const std::array<Ref<Slider> P::*, 3> kVolumeSliders{&P::MasterVolumeSlider, &P::MusicVolumeSlider,
                                                     &P::SFXVolumeSlider};

// The component a look-controller reference is expected to carry. The references themselves are
// optional (a level has only some of the vehicles); one to an object without the controller is a
// scene mistake.
template <typename T>
T* controller_on(const Ref<GameObject>& holder, const char* field, const Component& who) {
    // An unset reference ends quietly here, while an object that lacks the controller is reported
    // below. Callers get null in both cases and need a single check.
    GameObject* o = holder.get();
    if (!o) return nullptr;
    T* c = o->get_component<T>();
    if (!c) report_missing_component(who, field, *o, demangle(typeid(T).name()), "its look speed is not set");
    return c;
}

}  // namespace

// The page shows and applies what is stored, or the first-run values where nothing is (a level
// started before the menu ever ran), and writes nothing back: only the player's own changes on
// the page are stored.
void PauseMenuFirstlevelNew::awake() {
    // The quiet mode matters because the sliders' handlers save what they receive; a slider that
    // announced its new value would write back a setting the player never touched.
    gs::apply_stored_volumes(Mixer.get(),
                             {MasterVolumeSlider.get(), MusicVolumeSlider.get(), SFXVolumeSlider.get()},
                             gs::WidgetUpdate::Quiet);

    // Calls apply_preset and not choose_preset, so the preset used for a level started without
    // stored settings is not saved as a choice.
    apply_preset(gs::stored_preset());

    const gs::LookSpeeds speeds = gs::stored_look_speeds();
    if (Slider* s = TouchSensitivitySlider.get()) {
        s->set_value_without_notify(speeds.slider);
        set_text_if_set(TouchSensitivityText, gs::sensitivity_text(speeds.slider));
    }
    // Kept outside the slider check, so a level without a sensitivity slider still gets its look
    // speeds.
    apply_look_speeds(speeds);

    gs::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this, gs::WidgetUpdate::Quiet);
}

void PauseMenuFirstlevelNew::apply_preset(std::size_t preset) {
    gs::apply_preset(preset, {HighGraphicButton.get(), MediumGraphicButton.get(), LowGraphicButton.get()},
                     GreenButtonRoundedFilled, GrayButtonRoundedFilled, *this);
    // The shared quality settings and button colours are already done at this point. The returns
    // below therefore skip just the swap of the post-processing profile.
    if (!ZombieLevel) return;
    static constexpr const char* kSkipped = "the bloom profile is not swapped";
    GameObject* holder = get_or_report(*this, PostProObj, "PostProObj", kSkipped);
    if (!holder) return;
    auto* volume = holder->get_component<PostProcessVolume>();
    if (!volume) {
        report_missing_component(*this, "PostProObj", *holder, "PostProcessVolume", kSkipped);
        return;
    }
    // Only the low preset takes the profile without bloom; high and medium both get
    // MainBloomPostPro.
    volume->profile = preset == gs::kLow ? BloomLessPostPro : MainBloomPostPro;
}

// The vehicles are handled independently, so a level with just a tank sets the tank's speeds and
// passes over the others. One slider position gives a separate speed for each kind of controller.
void PauseMenuFirstlevelNew::apply_look_speeds(const gs::LookSpeeds& speeds) {
    if (auto* fpc = controller_on<FirstPersonController>(MainFPSCharacter, "MainFPSCharacter", *this)) {
        fpc->x_sensitivity = speeds.fps;
        fpc->y_sensitivity = speeds.fps;
    }
    // The helicopter and the drone are reached through the LookSpeedTarget interface, so this code
    // does not depend on the concrete type of their controller.
    if (auto* r = controller_on<LookSpeedTarget>(HelicopterCharacter, "HelicopterCharacter", *this))
        r->set_look_speed(speeds.helicopter);
    if (auto* orbit = controller_on<TankOrbitCamera>(TankCharacter, "TankCharacter", *this)) {
        orbit->horizontal_orbit_speed = speeds.tank;
        orbit->vertical_orbit_speed = speeds.tank;
    }
    if (auto* r = controller_on<LookSpeedTarget>(DroneCharacter, "DroneCharacter", *this))
        r->set_look_speed(speeds.drone);
}

void PauseMenuFirstlevelNew::PauseButton() {
    Time::set_time_scale(0, "PauseMenuFirstlevelNew");
    set_active_if_set(Pausemenu, true);
    set_active_if_set(MainMenu, false);
    set_main_camera_blur(*this, true);
    // The weapon-change page is closed on pausing, and ResumeButton does not open it again.
    set_active_if_set(GunChangePage, false);
}

// Sets the scale to 1 instead of restoring an earlier value, so a different speed in force before
// the pause does not come back. The two inner pages are not touched: if the options page was open,
// the next pause shows it again.
void PauseMenuFirstlevelNew::ResumeButton() {
    Time::set_time_scale(1, "PauseMenuFirstlevelNew");
    set_active_if_set(Pausemenu, false);
    set_active_if_set(MainMenu, true);
    set_main_camera_blur(*this, false);
}

void PauseMenuFirstlevelNew::OptionsButton() {
    set_active_if_set(MainButtonsPage, false);
    set_active_if_set(OptionsPage, true);
}

void PauseMenuFirstlevelNew::OptionsPageBackButton() {
    set_active_if_set(MainButtonsPage, true);
    set_active_if_set(OptionsPage, false);
    gs::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this, gs::WidgetUpdate::Quiet);
}

void PauseMenuFirstlevelNew::BackToMainMenuButton() {
    LoadLevel(0);
}

// A plain method that starts the routine and returns at once, so the load goes on over later
// frames.
void PauseMenuFirstlevelNew::LoadLevel(int sceneIndex) {
    start_routine(LoadAsynchronously(sceneIndex));
}

Routine PauseMenuFirstlevelNew::LoadAsynchronously(int sceneIndex) {
    // The shared pointer lives in the routine's own frame and keeps the operation alive between
    // frames. The loop tests for failure as well as completion, because a failed load that never
    // counted as done would keep it waiting for ever.
    std::shared_ptr<AsyncOperation> operation = start_scene_load(LoadingScreen, sceneIndex);
    while (!operation->is_done() && !operation->failed()) co_await next_frame();
}

// The row number picks the volume's entry and the matching slider together, which keeps the three
// public handlers down to one line each.
void PauseMenuFirstlevelNew::change_volume(std::size_t row, float v) {
    gs::change_volume(gs::kVolumes[row], v, Mixer.get(), (this->*kVolumeSliders[row]).get());
}

void PauseMenuFirstlevelNew::SetMasterVolumeLevel(float sliderValue) {
    change_volume(gs::kMaster, sliderValue);
}
void PauseMenuFirstlevelNew::SetMusicVolumeLevel(float sliderValue) {
    change_volume(gs::kMusic, sliderValue);
}
void PauseMenuFirstlevelNew::SetSFXVolumeLevel(float sliderValue) {
    change_volume(gs::kSFX, sliderValue);
}

void PauseMenuFirstlevelNew::choose_preset(std::size_t preset) {
    gs::store_preset(preset);
    apply_preset(preset);
}

void PauseMenuFirstlevelNew::HighQualityGraphic() {
    choose_preset(gs::kHigh);
}
void PauseMenuFirstlevelNew::MediumQualityGraphic() {
    choose_preset(gs::kMedium);
}
void PauseMenuFirstlevelNew::LowQualityGraphic() {
    choose_preset(gs::kLow);
}

void PauseMenuFirstlevelNew::SetTouchSensitivity() {
    Slider* slider = get_or_report(*this, TouchSensitivitySlider, "TouchSensitivitySlider",
                                   "SetTouchSensitivity stores nothing");
    if (!slider) return;
    const float s = slider->value();
    set_text_if_set(TouchSensitivityText, gs::sensitivity_text(s));
    // Saving returns the look speeds that belong to the new slider value, so the controllers
    // change while the page is still open and no key has to be read again here.
    apply_look_speeds(gs::store_sensitivity(s));
}

void PauseMenuFirstlevelNew::SetResolution() {
    Slider* slider =
        get_or_report(*this, ResolutionSlider, "ResolutionSlider", "SetResolution stores nothing");
    if (!slider) return;
    // Takes effect when the options page closes.
    Prefs::set_float(saved_key::ResolutionSliderValue, slider->value());
}

void PauseMenuFirstlevelNew::reflect(TypeBuilder<PauseMenuFirstlevelNew>& t) {
    FPS_FIELD(t, Pausemenu);
    FPS_FIELD(t, MainMenu);
    FPS_FIELD(t, MainButtonsPage);
    FPS_FIELD(t, OptionsPage);
    FPS_FIELD(t, LoadingScreen);
    FPS_FIELD(t, GunChangePage);
    FPS_FIELD(t, Mixer);
    FPS_FIELD(t, MasterVolumeSlider);
    FPS_FIELD(t, MusicVolumeSlider);
    FPS_FIELD(t, SFXVolumeSlider);
    FPS_FIELD(t, GrayButtonRoundedFilled);
    FPS_FIELD(t, GreenButtonRoundedFilled);
    FPS_FIELD(t, HighGraphicButton);
    FPS_FIELD(t, MediumGraphicButton);
    FPS_FIELD(t, LowGraphicButton);
    FPS_FIELD(t, TouchSensitivitySlider);
    FPS_FIELD(t, TouchSensitivityText);
    FPS_FIELD(t, MainFPSCharacter);
    FPS_FIELD(t, HelicopterCharacter);
    FPS_FIELD(t, DroneCharacter);
    FPS_FIELD(t, TankCharacter);
    FPS_FIELD(t, ResolutionSlider);
    FPS_FIELD(t, Screen_dpiScaleFactor);
    FPS_FIELD(t, ZombieLevel);
    FPS_FIELD(t, PostProObj);
    FPS_FIELD(t, MainBloomPostPro);
    FPS_FIELD(t, BloomLessPostPro);

    FPS_METHOD(t, PauseButton);
    FPS_METHOD(t, ResumeButton);
    FPS_METHOD(t, OptionsButton);
    FPS_METHOD(t, OptionsPageBackButton);
    FPS_METHOD(t, BackToMainMenuButton);
    FPS_METHOD(t, LoadLevel);
    FPS_METHOD(t, SetMasterVolumeLevel);
    FPS_METHOD(t, SetMusicVolumeLevel);
    FPS_METHOD(t, SetSFXVolumeLevel);
    FPS_METHOD(t, HighQualityGraphic);
    FPS_METHOD(t, MediumQualityGraphic);
    FPS_METHOD(t, LowQualityGraphic);
    FPS_METHOD(t, SetTouchSensitivity);
    FPS_METHOD(t, SetResolution);
    // Registered as a routine and not as a plain method, since it returns a Routine that has to be
    // run over several frames.
    FPS_ROUTINE(t, LoadAsynchronously);
}
FPS_REGISTER_COMPONENT(PauseMenuFirstlevelNew)

}  // namespace fps
