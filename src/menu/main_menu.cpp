#include "menu/main_menu.h"

#include "platform/render/render_state.h"
#include "platform/services/analytics.h"
#include "platform/ui/ui.h"
#include "progress/game_settings.h"
#include "progress/progress_display.h"

#include <array>

namespace fps {

namespace {
using M = MainMenu;
enum class Switch { Keep, On, Off };
}  // namespace

// What one side-page handler switches; every handler does its whole row at once and sends its
// analytics event last.
struct MainMenu::SidePageRow {
    Ref<GameObject> M::*page;
    bool page_on;
    Switch main_menu_buttons;  // MainMenuButtons
    bool main_screen_set_on;   // the main screen set
    bool blur_on;
    Switch sun_flare;  // On: SunFlare, Off: no flare
    bool reapply_resolution;
    const char* event;  // null: none
};

namespace {

using S = Switch;
using Row = M::SidePageRow;
// clang-format off
//                      page               on     buttons  set    blur   flare    resolution event
const Row kOptionsOpen{ &M::OptionsPage,   true,  S::Off,  false, true,  S::Off,  false, "OptionsButton"};
const Row kOptionsClose{&M::OptionsPage,   false, S::On,   true,  false, S::On,   true,  nullptr};
const Row kHeartsOpen{  &M::HeartsBuyPage, true,  S::Keep, false, true,  S::Keep, false, "HeartsBuyButton"};
const Row kHeartsClose{ &M::HeartsBuyPage, false, S::Keep, true,  false, S::Keep, false, nullptr};
// clang-format on

const std::array<Ref<GameObject> M::*, 9> kMainScreenSet{
    &M::AchivementsButton, &M::PlayerProfileButton, &M::CoinsBuyButton,
    &M::ADwatchButton,     &M::AboutusButton,       &M::HeartsBuyButton,
    &M::RateUsButton,      &M::MainMenuMainButtons, &M::CurrentCoins,
};

}  // namespace

void MainMenu::switch_side_page(const SidePageRow& row) {
    set_active_if_set(this->*row.page, row.page_on);
    if (row.main_menu_buttons != Switch::Keep)
        set_active_if_set(MainMenuButtons, row.main_menu_buttons == Switch::On);
    if (row.reapply_resolution)
        game_settings::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this);
    set_main_screen_set_active(row.main_screen_set_on);
    set_blur(row.blur_on);
    if (row.sun_flare != Switch::Keep) set_sun_flare(row.sun_flare == Switch::On);
    if (row.event) Analytics::custom_event(row.event);
}

void MainMenu::set_main_screen_set_active(bool active) {
    for (auto member : kMainScreenSet) set_active_if_set(this->*member, active);
}

void MainMenu::set_blur(bool on) {
    GameObject* cam = FirstLevelCinematicCamera.get();
    if (!cam) return;
    if (auto* blur = cam->get_component<GaussianBlurFilter>())
        blur->set_enabled(on);
    else
        log_warning("{}: FirstLevelCinematicCamera '{}' has no GaussianBlurFilter", describe(), cam->path());
}

void MainMenu::set_sun_flare(bool on) {
    GameObject* light_object = sun.get();
    if (!light_object) return;
    if (auto* light = light_object->get_component<Light>())
        light->flare = on ? SunFlare : AssetRef<Flare>();
    else
        log_warning("{}: sun '{}' has no Light", describe(), light_object->path());
}

void MainMenu::OptionsPageOpen() {
    switch_side_page(kOptionsOpen);
}
void MainMenu::OptionsPageClose() {
    switch_side_page(kOptionsClose);
}
void MainMenu::HeartsBuyPageOpen() {
    switch_side_page(kHeartsOpen);
}
void MainMenu::HeartsBuyPageClose() {
    switch_side_page(kHeartsClose);
}

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    FPS_FIELD(t, MainMenuButtons);
    FPS_FIELD(t, OptionsPage);
    FPS_FIELD(t, HeartsBuyPage);
    FPS_FIELD(t, AchivementsButton);
    FPS_FIELD(t, PlayerProfileButton);
    FPS_FIELD(t, CoinsBuyButton);
    FPS_FIELD(t, ADwatchButton);
    FPS_FIELD(t, AboutusButton);
    FPS_FIELD(t, HeartsBuyButton);
    FPS_FIELD(t, RateUsButton);
    FPS_FIELD(t, MainMenuMainButtons);
    FPS_FIELD(t, CurrentCoins);
    FPS_FIELD(t, FirstLevelCinematicCamera);
    FPS_FIELD(t, sun);
    FPS_FIELD(t, SunFlare);
    FPS_FIELD(t, ResolutionSlider);
    FPS_FIELD(t, Screen_dpiScaleFactor);
    FPS_FIELD(t, FollowInstagramButton);
    FPS_METHOD(t, OptionsPageOpen);
    FPS_METHOD(t, OptionsPageClose);
    FPS_METHOD(t, HeartsBuyPageOpen);
    FPS_METHOD(t, HeartsBuyPageClose);
}
FPS_REGISTER_COMPONENT(MainMenu)

}  // namespace fps
