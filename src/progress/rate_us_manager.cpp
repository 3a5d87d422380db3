/*
 * Runs a prompt that opens in two ways: by itself after the delay awake() starts, or through
 * OpenRateUsPage(). CloseRateUsPage() serves both and switches off both page objects, so it need
 * not know which one was up. The two answers are stored as the text "True", and Wait() reads them
 * back the next time the component awakes.
 */
#include "progress/rate_us_manager.h"

#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "progress/progress_display.h"
#include "progress/saved_keys.h"

#include <array>

namespace fps {

namespace {

using R = RateUsManager;

// Pointers to members, not objects: one constant table serves any instance, and
// set_menu_objects_active() resolves each entry against its own `this`.
const std::array<Ref<GameObject> R::*, 8> kMenuObjects{
    &R::MainMenuMainButtons, &R::ProfileButton, &R::AchievementButton, &R::ExtraHeartButton,
    &R::RateUsButton,        &R::AboutUsButton, &R::WatchAdButton,     &R::CurrentCoinsButton,
};

}  // namespace

void RateUsManager::awake() {
    start_routine(Wait());
}

Routine RateUsManager::Wait() {
    co_await wait_seconds(kAutoPromptDelay);
    // The keys are read after the delay, so an answer given meanwhile still counts. Only the exact
    // text "True" matches; any other text under the two answer keys lets the page open.
    if (Prefs::get_string(saved_key::FifthLevelHasPassed) == "True" &&
        Prefs::get_string(saved_key::RateUsDontShowAgain) != "True" &&
        Prefs::get_string(saved_key::RateUsButtonAccepted) != "True")
        set_active_if_set(RateUsPageAuto, true);
}

Routine RateUsManager::Wait2() {
    co_await wait_seconds(kCloseAfterStoreDelay);
    CloseRateUsPage();
}

void RateUsManager::set_menu_objects_active(bool active) {
    for (auto member : kMenuObjects) set_active_if_set(this->*member, active);
}

void RateUsManager::OpenRateUsPage() {
    set_active_if_set(RateUsPage, true);
    set_main_camera_blur(*this, true);
    set_menu_objects_active(false);
}

void RateUsManager::CloseRateUsPage() {
    set_active_if_set(RateUsPage, false);
    set_active_if_set(RateUsPageAuto, false);
    set_main_camera_blur(*this, false);
    // Wait() opens its page without blur and with the menu still showing; the blur and menu calls
    // here run for that page too.
    set_menu_objects_active(true);
}

void RateUsManager::DontShowAgainRateUsPage() {
    CloseRateUsPage();
    Prefs::set_string(saved_key::RateUsDontShowAgain, "True");
}

std::string RateUsManager::review_address() {
    return Settings::current().text(setting_keys::kAppStoreScheme).reveal() +
           "://comment?id=" + App::application_identifier();
}

void RateUsManager::RateUsInStore() {
    // Whether the store could be opened is not observable; the answer counts either way.
    PlatformBridge::start_view_intent(PlatformBridge::kActionView, review_address());
    // Stored before the closing delay starts, so the answer does not depend on Wait2() running to
    // its end.
    Prefs::set_string(saved_key::RateUsButtonAccepted, "True");
    start_routine(Wait2());
}

void RateUsManager::reflect(TypeBuilder<RateUsManager>& t) {
    FPS_FIELD(t, RateUsPage);
    FPS_FIELD(t, RateUsPageAuto);
    FPS_FIELD(t, MainMenuMainButtons);
    FPS_FIELD(t, ProfileButton);
    FPS_FIELD(t, AchievementButton);
    FPS_FIELD(t, ExtraHeartButton);
    FPS_FIELD(t, RateUsButton);
    FPS_FIELD(t, AboutUsButton);
    FPS_FIELD(t, WatchAdButton);
    FPS_FIELD(t, CurrentCoinsButton);
    FPS_METHOD(t, OpenRateUsPage);
    FPS_METHOD(t, CloseRateUsPage);
    FPS_METHOD(t, DontShowAgainRateUsPage);
    FPS_METHOD(t, RateUsInStore);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
}
FPS_REGISTER_COMPONENT(RateUsManager)

}  // namespace fps
