#pragma once
// The main menu's controller, on the menu's manager object.
//
// It holds what the settings page, the hearts shop and the rewarded coin ad rely on: the
// settings and hearts side pages (opening hides the main screen set behind a blurred menu;
// closing the settings page also re-applies the resolution scale the page stored), and the
// social-follow button that the coin ad's reward shows.

#include "platform/core/core.h"

namespace fps {

class Flare;
class Slider;

class MainMenu : public Component {
public:
    // ---- screens and side pages ------------------------------------------------------------------
    Ref<GameObject> MainMenuButtons;  // a button group of the main screen
    Ref<GameObject> OptionsPage;
    Ref<GameObject> HeartsBuyPage;

    // ---- the main screen set: hidden by every side page, shown again by its close ------------------
    Ref<GameObject> AchivementsButton, PlayerProfileButton, CoinsBuyButton, ADwatchButton, AboutusButton,
        HeartsBuyButton, RateUsButton, MainMenuMainButtons, CurrentCoins;

    // ---- look ---------------------------------------------------------------------------------------
    Ref<GameObject> FirstLevelCinematicCamera;  // its blur filter blurs the menu behind a page
    Ref<GameObject> sun;                        // its light's flare is none or SunFlare
    AssetRef<Flare> SunFlare;

    // ---- settings -------------------------------------------------------------------------------------
    Ref<Slider> ResolutionSlider;     // the settings page's resolution slider
    float Screen_dpiScaleFactor = 0;  // 1050 / the stored screen width

    // ---- social link ------------------------------------------------------------------------------------
    Ref<GameObject> FollowInstagramButton;

    void OptionsPageOpen();
    void OptionsPageClose();
    void HeartsBuyPageOpen();
    void HeartsBuyPageClose();

    static void reflect(TypeBuilder<MainMenu>& t);

    struct SidePageRow;

private:
    void switch_side_page(const SidePageRow& row);
    void set_main_screen_set_active(bool active);
    void set_blur(bool on);
    void set_sun_flare(bool on);
};

}  // namespace fps
