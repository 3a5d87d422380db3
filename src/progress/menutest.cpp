/*
 * Drives a pause page with display options and draws a frame-time readout. awake restores the
 * saved resolution choice to the toggles, and update polls the other toggles each frame, so their
 * effect follows without handlers. SetScreenResolution and SetFullscreen apply a change at once
 * and save it; they share activeScreenResIndex, the last windowed choice, which leaving full
 * screen goes back to.
 */
#include "progress/menutest.h"

#include "platform/core/text_format.h"
#include "platform/render/camera.h"
#include "platform/services/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

namespace fps {

void Menutest::awake() {
    activeScreenResIndex = Prefs::get_int(saved_key::ScreenResIndex);
    // A saved index that matches no toggle sets them all to off.
    for (std::size_t i = 0; i < resolutionToggles.size(); ++i)
        if (Toggle* t = resolutionToggles[i].get()) t->set_is_on(static_cast<int>(i) == activeScreenResIndex);
    if (Button* back = Back.get()) back->add_listener([this] { set_active_if_set(PauseMenu, false); }, this);
}

void Menutest::update() {
    // Moves a tenth of the way to the newest frame time: from 0.020 s, a frame of 0.030 s gives
    // 0.021 s. Unscaled time keeps the readout independent of the game's time scale.
    deltaTime += (Time::unscaled_delta_time() - deltaTime) * 0.1f;
    if (Input::get_key_down("P")) set_active_if_set(PauseMenu, true);
    // The toggle works inverted: on sets level 0 and off sets 2.
    if (Toggle* aa = AntiAliasing0.get()) QualitySettings::current().set_anti_aliasing(aa->is_on() ? 0 : 2);
    if (Toggle* pp = PostPro.get()) set_active_if_set(PostProObj, pp->is_on());
    if (Toggle* flare = LensFlare.get()) set_active_if_set(LensFlareObj, flare->is_on());
}

void Menutest::OnGUI() {
    const Screen& screen = Screen::current();
    // The text height is 5% of the screen in integer arithmetic: 1080 gives 54.
    const int h = screen.height() * 5 / 100;
    GuiStyle style;
    style.font_size = h;
    style.color = Color::red();
    style.alignment = TextAnchor::UpperLeft;
    // A smoothed time of 0.02 s reads as 20 ms and 50 fps.
    const float ms = deltaTime * 1000.0f;
    const float fps = 1.0f / deltaTime;
    gui_label({0, 0, static_cast<float>(screen.width()), static_cast<float>(h)},
              format_number(ms, "0.0") + " ms (" + format_number(fps, "0.") + " fps)", style);
}

void Menutest::SetScreenResolution(int i) {
    if (i < 0 || i >= static_cast<int>(resolutionToggles.size())) {
        log_warning("{}: resolution index {} is outside the {} resolution toggles; the resolution stays",
                    describe(), i, resolutionToggles.size());
        return;
    }
    Toggle* toggle = resolutionToggles[static_cast<std::size_t>(i)].get();
    // Ignores a call for a toggle that is off, so only the toggle that is on applies its width.
    if (!toggle || !toggle->is_on()) return;
    // Toggles and widths are separate lists whose lengths may differ, so the index is checked
    // against both.
    if (i >= static_cast<int>(screenWidths.size())) {
        log_warning("{}: resolution toggle {} has no screen width ({} given); the resolution stays",
                    describe(), i, screenWidths.size());
        return;
    }
    activeScreenResIndex = i;
    const int w = screenWidths[static_cast<std::size_t>(i)];
    Screen::current().set_resolution(w, static_cast<int>(static_cast<float>(w) / kAspect), false);
    Prefs::set_int(saved_key::ScreenResIndex, i);
    Prefs::save();
}

void Menutest::SetFullscreen(bool isFullscreen) {
    // Windowed sizes cannot be picked while full screen is on.
    for (const Ref<Toggle>& t : resolutionToggles)
        if (Toggle* toggle = t.get()) toggle->interactable = !isFullscreen;
    if (isFullscreen) {
        Screen& screen = Screen::current();
        const auto& modes = screen.resolutions();
        if (modes.empty()) {
            log_warning("{}: the screen lists no resolutions to go full screen with; the resolution stays",
                        describe());
        } else {
            // Relies on the list ending with the largest mode.
            const Screen::Resolution& largest = modes.back();
            screen.set_resolution(largest.width, largest.height, true);
        }
    } else {
        // Restores the last windowed choice, subject to the same toggle and width checks as a
        // direct call.
        SetScreenResolution(activeScreenResIndex);
    }
    Prefs::set_int(saved_key::Fullscreen, isFullscreen ? 1 : 0);
    Prefs::save();
}

void Menutest::reflect(TypeBuilder<Menutest>& t) {
    FPS_FIELD(t, AntiAliasing0);
    FPS_FIELD(t, PostPro);
    FPS_FIELD(t, LensFlare);
    FPS_FIELD(t, Back);
    FPS_FIELD(t, PauseMenu);
    FPS_FIELD(t, PostProObj);
    FPS_FIELD(t, LensFlareObj);
    FPS_FIELD(t, resolutionToggles);
    FPS_FIELD(t, screenWidths);
    FPS_FIELD(t, activeScreenResIndex);
    FPS_FIELD(t, deltaTime);
    FPS_METHOD(t, OnGUI);
    FPS_METHOD(t, SetScreenResolution);
    FPS_METHOD(t, SetFullscreen);
}
FPS_REGISTER_COMPONENT(Menutest)

}  // namespace fps
