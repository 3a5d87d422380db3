/*
 * Drives the main menu from constant tables: a row describes what one button does, a handler
 * template instantiated per row applies it, and reflect() registers that instantiation under the
 * row's name. At start-up the saved keys are read to unlock items and levels and to show the
 * equipped tank. A level start passes begin_launch, then optionally an interstitial ad, and ends
 * in LoadAsynchronously; launch_started_ keeps a second start out until a load fails. Purchases
 * and rewards write their saved keys before the coins change, because the coin change is what
 * saves both.
 */
#include "menu/main_menu.h"
#include "menu/weapon_catalogue.h"

#include "menu/saved_keys.h"
#include "platform/core/missing_ref.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"
#include "progress/game_settings.h"
#include "progress/interstitial_ad_flow.h"
#include "progress/player_profile.h"
#include "progress/progress_display.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <utility>

namespace fps {

namespace {
using M = MainMenu;
using ObjectField = Ref<GameObject> M::*;
// Three states rather than a bool, so a row can leave a target as it is: Keep makes no call at
// all, while On and Off both set it.
enum class Switch { Keep, On, Off };

// The build indices of the game's scenes; anything else is no scene a button may ask for.
constexpr int kFirstBuildIndex = 0;
// Inclusive: begin_launch accepts 11, the zombie level's index, and refuses 12.
constexpr int kLastBuildIndex = 11;

// Only the exact text "True" counts; "On", "False" or other casing reads as false. Bought, passed
// and first-run keys use this form.
bool reads_true(const char* key) {
    return Prefs::get_string(key) == "True";
}
// Equipment keys use "On" where the unlock keys use "True", so the two readers are not
// interchangeable: a key holding "On" gives false from reads_true.
bool reads_on(const char* key) {
    return Prefs::get_string(key) == "On";
}
}  // namespace

// ---- table rows ---------------------------------------------------------------------------------------

// Pages switched in order; unused steps have no object.
struct MainMenu::PageRow {
    // The defaults matter: a row that lists fewer than four steps has the rest filled with null
    // objects, which switch_pages skips.
    struct Step {
        ObjectField object = nullptr;
        bool on = false;
    };
    // Serves twice: reflect() registers the row under this name, and row_of finds the row by it at
    // compile time.
    const char* handler;
    std::array<Step, 4> steps;
};

// What one side-page handler switches; every handler does its whole row at once and sends its
// analytics event last.
struct MainMenu::SidePageRow {
    const char* handler;
    // One value moves both cameras in opposite directions, so a row cannot leave both on or both
    // off; Keep touches neither.
    Switch canvas_camera;  // On: MainCam off and CanvasCam on; Off: the reverse
    ObjectField page;
    bool page_on;
    Switch main_menu_buttons;  // MainMenuButtons
    // Stands for the nine objects of kMainScreenSet, which are switched together.
    Switch main_screen_set;
    Switch blur;
    Switch sun_flare;  // On: SunFlare, Off: no flare
    // Set only on the row that closes the options page, so the slider's value is applied when the
    // player leaves the page.
    bool reapply_resolution;
    const char* event;  // null: none
};

// Describes one level button. A row with `interstitial` set must also name a start_button, because
// launch() dereferences that member pointer on the ad path; rows without an ad may leave it null.
struct MainMenu::LevelStartRow {
    // Also passed to begin_launch and the ad flow as the name of the caller, so it shows up in the
    // refusal messages.
    const char* handler;
    int build_index;
    bool interstitial;  // through the menu's interstitial step
    bool zombie_zone;   // the zombie zone and response field, else the story ones
    ObjectField start_button;
    bool zombie_background;  // first shows the zombie background and hides the gun list
};

// Ties a price to what the purchase opens. The price is compared with the saved coins and then
// taken off them, so it is written as a positive number.
struct MainMenu::LevelPurchaseRow {
    const char* handler;
    int price;
    // The same key must stand in kOpenLevelRows and in unlock_key_of; otherwise a bought level
    // would be locked again at the next menu start, or refused at launch.
    const char* bought_key;
    ObjectField lock;
    ObjectField select_button;
    const char* analytics_value;
};

// The two values are opposites in both rows, so choosing one variant also clears the mark of the
// other.
struct MainMenu::LevelVariantRow {
    const char* handler;
    const char* cinematic_value;  // "FirstLevelCinematicPageSelect"
    const char* level_value;      // "FirstLevelNewPageSelect"
};

// Describes a button that leads to the weapon page. The null or set start_button selects between
// two modes in open_loadout_page: browsing, or choosing weapons on the way to a level.
struct MainMenu::LoadoutOpenerRow {
    const char* handler;
    // The name under which reflect() registers the delay; the handler itself starts the routine
    // directly through its template, not by this name.
    const char* routine;       // the page-opening step
    float wait;                // scaled seconds before the page opens
    ObjectField start_button;  // null: the weapons button, which opens the page to browse
    bool zombie_gate;          // refuses until level one is won
};

namespace {

using S = Switch;
using Page = M::PageRow;
// Builds a step that shows an object; with off() it lets a table row read as a list of switches.
// Both are constexpr so that the table is built at compile time.
constexpr Page::Step on(ObjectField f) {
    return {f, true};
}
constexpr Page::Step off(ObjectField f) {
    return {f, false};
}

// clang-format off
constexpr std::array kPageRows{
    // navigation
    Page{"TapForStart",            {on(&M::MainMenuButtons), off(&M::FirstStartButton)}},
    Page{"StartGameButton",        {on(&M::MainMenuButtons), on(&M::StoryAndZombieChoosePage)}},
    Page{"StoryModeSelectButton",  {on(&M::SelectMission), off(&M::StoryAndZombieChoosePage)}},
    Page{"StartGameBackButton",    {on(&M::StoryAndZombieChoosePage), off(&M::SelectMission), off(&M::ZombieModePage)}},
    Page{"StartGameCancelButton",  {on(&M::MainMenuButtons), off(&M::SelectMission), off(&M::StoryAndZombieChoosePage),
                                    off(&M::ZombieModePage)}},
    // the level selection carousel
    Page{"Mission1SelectPageNextButton", {on(&M::Mission2SelectPage), off(&M::Mission1SelectPage), off(&M::Mission3SelectPage)}},
    Page{"Mission2SelectPageBackButton", {on(&M::Mission1SelectPage), off(&M::Mission2SelectPage), off(&M::Mission3SelectPage)}},
    Page{"Mission2SelectPageNextButton", {on(&M::Mission3SelectPage), off(&M::Mission1SelectPage), off(&M::Mission2SelectPage)}},
    Page{"Mission3SelectPageBackButton", {on(&M::Mission2SelectPage), off(&M::Mission1SelectPage), off(&M::Mission3SelectPage)}},
    Page{"Mission3SelectPageNextButton", {on(&M::Mission4SelectPage), off(&M::Mission3SelectPage)}},
    Page{"Mission4SelectPageBackButton", {on(&M::Mission3SelectPage), off(&M::Mission4SelectPage)}},
    Page{"Mission4SelectPageNextButton", {on(&M::Mission5SelectPage), off(&M::Mission4SelectPage)}},
    Page{"Mission5SelectPageBackButton", {on(&M::Mission4SelectPage), off(&M::Mission5SelectPage)}},
    Page{"Mission5SelectPageNextButton", {on(&M::Mission6SelectPage), off(&M::Mission5SelectPage)}},
    Page{"Mission6SelectPageBackButton", {on(&M::Mission5SelectPage), off(&M::Mission6SelectPage)}},
    // level detail pages
    Page{"Mission1PageSelectButton", {on(&M::Mission1Page)}},
    Page{"Mission2PageSelectButton", {on(&M::Mission2Page)}},
    Page{"Mission3PageSelectButton", {on(&M::Mission3Page)}},
    Page{"Mission1PageBackButton",   {off(&M::Mission1Page)}},
    Page{"Mission2PageBackButton",   {off(&M::Mission2Page)}},
    Page{"Mission3PageBackButton",   {off(&M::Mission3Page)}},
    // a locked level
    Page{"ShouldFinishPreviousMissionButton",     {on(&M::ShouldFinishPreviousMissionPage)}},
    Page{"ShouldFinishPreviousMissionBackButton", {off(&M::ShouldFinishPreviousMissionPage)}},
    // the level purchase page
    Page{"BuyThirdLevel",         {on(&M::MissionsBuyPage), on(&M::ThirdLevelBuyButton)}},
    Page{"BuyFourthLevel",        {on(&M::MissionsBuyPage), on(&M::FourthLevelBuyButton)}},
    Page{"BuyMissionsBackButton", {off(&M::MissionsBuyPage), off(&M::ThirdLevelBuyButton), off(&M::FourthLevelBuyButton)}},
    Page{"BuyMissionsNoEnoughCoinsBackButton", {off(&M::MissionsBuyPage), off(&M::ThirdLevelBuyButton),
                                                off(&M::FourthLevelBuyButton), off(&M::MissionsBuyNoEnoughCoinsPage)}},
    // small pages that only close
    Page{"InstagramFollowPageClose",                  {off(&M::InstagramFollowPage)}},
    Page{"ZombieSecondLevelNotPassedPageCloseButton", {off(&M::ZombieSecondLevelNotPassedPage)}},
};

using Side = M::SidePageRow;
// Open and close rows come in pairs that undo each other: CoinButton turns the canvas camera and
// blur on and the main screen set off, and CoinPageCancelButton reverses all three. When one row
// of a pair changes, the other has to follow. The last row stands alone and only hides its page,
// leaving the blur and buttons to the hearts page still open beneath it.
constexpr std::array kSidePageRows{
//       handler                          cameras page                          on     buttons set    blur   flare  resolution event
    Side{"CoinButton",                    S::On,  &M::CoinBuyPage,              true,  S::Keep, S::Off, S::On,  S::Keep, false, "CoinShopButton"},
    Side{"CoinPageCancelButton",          S::Off, &M::CoinBuyPage,              false, S::Keep, S::On,  S::Off, S::Keep, false, nullptr},
    Side{"AboutUsOpen",                   S::Keep, &M::AboutUsPage,             true,  S::Keep, S::Off, S::On,  S::Keep, false, "AboutUsButton"},
    Side{"AboutUsClsoe",                  S::Keep, &M::AboutUsPage,             false, S::Keep, S::On,  S::Off, S::Keep, false, nullptr},
    Side{"OptionsPageOpen",               S::Keep, &M::OptionsPage,             true,  S::Off,  S::Off, S::On,  S::Off,  false, "OptionsButton"},
    Side{"OptionsPageClose",              S::Keep, &M::OptionsPage,             false, S::On,   S::On,  S::Off, S::On,   true,  nullptr},
    Side{"PlayerProfileOpen",             S::Keep, &M::PlayerProfilePage,       true,  S::Keep, S::Off, S::On,  S::Keep, false, nullptr},
    Side{"PlayerProfileClose",            S::Keep, &M::PlayerProfilePage,       false, S::Keep, S::On,  S::Off, S::Keep, false, nullptr},
    Side{"HeartsBuyPageOpen",             S::Keep, &M::HeartsBuyPage,           true,  S::Keep, S::Off, S::On,  S::Keep, false, "HeartsBuyButton"},
    Side{"HeartsBuyPageClose",            S::Keep, &M::HeartsBuyPage,           false, S::Keep, S::On,  S::Off, S::Keep, false, nullptr},
    Side{"AchiviementButton",             S::On,  &M::AchievementPage,          true,  S::Keep, S::Off, S::On,  S::Off,  false, nullptr},
    Side{"AchievementCancelButton",       S::Off, &M::AchievementPage,          false, S::Keep, S::On,  S::Off, S::On,   false, nullptr},
    Side{"HeartsNoEnoughCoinCloseButton", S::Keep, &M::HeartsNotEnoughCoinsPage, false, S::Keep, S::Keep, S::Keep, S::Keep, false, nullptr},
};

using Start = M::LevelStartRow;
// The four rows with no ad are also the four with a null start button, which launch() relies on.
// The cinematic rows carry the ad and the playable rows that share their level do not: index 4
// asks for one, index 5 loads directly.
constexpr std::array kLevelStartRows{
//        handler                       index  ad     zombie start button                              zombie background
    Start{"FirstLevelCinematicButton",  1,     true,  false, &M::FirstLevelNewMissionStartButton, false},
    Start{"FirstLevelNewButton",        2,     false, false, nullptr,                             false},
    Start{"SecondLevelButton",          3,     true,  false, &M::SecondLevelMissionStartButton,   false},
    Start{"ThirdLevelCinematicButton",  4,     true,  false, &M::ThirdLevelMissionStartButton,    false},
    Start{"ThirdLevelButton",           5,     false, false, nullptr,                             false},
    Start{"FourthLevelCinematicButton", 6,     true,  false, &M::FourthLevelMissionStartButton,   false},
    Start{"FourthLevelButton",          8,     false, false, nullptr,                             false},
    Start{"FifthLevelButton",           9,     true,  false, &M::FifthLevelMissionStartButton,    false},
    Start{"ZombieLevelButton",          11,    true,  true,  &M::ZombieLevelMissionStartButton,   true},
    Start{"TutorialButton",             10,    false, false, nullptr,                             false},
};

using Purchase = M::LevelPurchaseRow;
// Each row repeats the key, lock and select button of its kOpenLevelRows entry, so buying a level
// changes the same objects as the next start-up does.
constexpr std::array kLevelPurchaseRows{
    Purchase{"AcceptBuyThirdLevel",  5000, saved_key::ThirdLevelBought,  &M::ThirdLevelLock,  &M::Mission4SelectButton, "ThirdLevelBought"},
    Purchase{"AcceptBuyFourthLevel", 7000, saved_key::FourthLevelBought, &M::FourthLevelLock, &M::Mission5SelectButton, "FourthLevelBought"},
};

using Variant = M::LevelVariantRow;
// Both handlers write both keys: the first gives "On" and "Off", the second "Off" and "On", so
// exactly one of the two reads "On" after either press.
constexpr std::array kLevelVariantRows{
    Variant{"FirstLevelCinematicPageSelectButton", "On",  "Off"},
    Variant{"FirstLevelNewPageSelectButton",       "Off", "On"},
};

using Opener = M::LoadoutOpenerRow;
// Only the first row browses, with a null start button and a 3 s wait; the level rows wait 0.1 s.
// The zombie row alone is gated, and its key is the one unlock_key_of returns for scene 11, so the
// page and the launch agree on when the mode is open.
constexpr std::array kLoadoutOpenerRows{
    Opener{"WeaponSelectButton",          "WeaponsPageOpenDelay",              3.0f, nullptr,                             false},
    Opener{"FirstLevelNewPageNextButton", "FirstLevelNewWeaponsPageOpenDelay", 0.1f, &M::FirstLevelNewMissionStartButton, false},
    Opener{"ThirdLevelPageNextButton",    "ThirdLevelWeaponsPageOpenDelay",    0.1f, &M::ThirdLevelMissionStartButton,    false},
    Opener{"FifthLevelPageNextButton",    "FifthLevelWeaponsPageOpenDelay",    0.1f, &M::FifthLevelMissionStartButton,    false},
    Opener{"ZombieLevelPageNextButton",   "ZombieLevelWeaponsPageOpenDelay",   0.1f, &M::ZombieLevelMissionStartButton,   true},
};

// ---- start-up tables ---------------------------------------------------------------------------------------

// Written "On" on the first run, in this order. The second rifle and the second pistol get
// nothing, and no silencer show key is written.
constexpr std::array<const char*, 15> kFirstRunLoadoutKeys{
    saved_key::Rifle1Equip, saved_key::Rifle1DefaultSightEquip, saved_key::Rifle1SightsCanShow, saved_key::Rifle1DefaultSilencerEquip,
    saved_key::Rifle3DefaultSightEquip, saved_key::Rifle3SightsCanShow, saved_key::Rifle3DefaultSilencerEquip,
    saved_key::SniperRifleSight1Equip, saved_key::SniperRifleSightsCanShow, saved_key::SniperRifleDefaultSilencerEquip,
    saved_key::Pistol1Equip, saved_key::Pistol1DefaultSightEquip, saved_key::Pistol1DefaultSilencerEquip,
    saved_key::SMGDefaultSightEquip, saved_key::SMGDefaultSilencerEquip,
};

// A bought item: its buy button goes off and its equip (or select) button is enabled.
struct BoughtRow {
    // The key must read "True", not "On", since unlock_if tests it with reads_true.
    const char* key;
    ObjectField buy_button;
    ObjectField equip_button;
};

// An open level: its lock goes off and its select button is enabled. Level five is never locked.
constexpr std::array kOpenLevelRows{
    BoughtRow{saved_key::FifthLevelHasPassed,    &M::FirstLevelNewLock, &M::Mission2SelectButton},
    BoughtRow{saved_key::FirstLevelNewHasPassed, &M::SecondLevelLock,   &M::Mission3SelectButton},
    BoughtRow{saved_key::ThirdLevelBought,       &M::ThirdLevelLock,    &M::Mission4SelectButton},
    BoughtRow{saved_key::FourthLevelBought,      &M::FourthLevelLock,   &M::Mission5SelectButton},
};
// clang-format on

const std::array<ObjectField, 9> kMainScreenSet{
    &M::AchivementsButton, &M::PlayerProfileButton, &M::CoinsBuyButton,
    &M::ADwatchButton,     &M::AboutusButton,       &M::HeartsBuyButton,
    &M::RateUsButton,      &M::MainMenuMainButtons, &M::CurrentCoins,
};

// Finds a table row by handler name during compilation, so the index can be a template argument.
// The first match wins, so handler names have to be unique within a table.
template <typename Table>
consteval std::size_t row_of(const Table& table, std::string_view handler) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::string_view(table[i].handler) == handler) return i;
    // Reached only for a name that is in no row. A throw cannot be part of a constant expression,
    // so a misspelt handler stops the build instead of failing when the button is pressed.
    throw "no such row";
}

// Enables the button component of a scene object; the object stays as it is.
void enable_button(const M& menu, const Ref<GameObject>& object, const char* key) {
    // An unset object is passed over in silence, while an object that exists without a Button is
    // logged along with the saved key that asked for it.
    GameObject* o = object.get();
    if (!o) return;
    if (Button* b = o->get_component<Button>())
        b->set_enabled(true);
    else
        log_warning("{}: '{}' has no Button to enable for \"{}\"", menu.describe(), o->path(), key);
}

// Works in one direction: a key that is not "True" leaves the scene's own state alone, so the
// scene must start with items locked. Running it twice gives the same result.
void unlock_if(const M& menu, const BoughtRow& row) {
    if (!reads_true(row.key)) return;
    set_active_if_set(menu.*row.buy_button, false);
    enable_button(menu, menu.*row.equip_button, row.key);
}

}  // namespace

// ---- creation and start-up -------------------------------------------------------------------------------

void MainMenu::awake() {
    // Both zone identifiers are filled before start() and before a button can launch a level;
    // request_interstitial later picks one of them and keeps a reference to it.
    InterstitialVideoAD_ZoneID = story_interstitial_zone();
    InterstitialVideoADZombieMode_ZoneID = Settings::current().text(setting_keys::kAdZoneZombieInterstitial);
}

void MainMenu::start() {
    // Levels leave for the menu with the time stopped by their pause, win or lose page.
    Time::set_time_scale(1, "MainMenu");
    // The defaults have to be stored before the steps below, which read the same store: on a first
    // run the tank key written here must be present when the equipped tank is looked up.
    write_first_run_loadout();
    show_equipped_tank();
    unlock_bought_items();
    open_earned_levels();
    if (reads_true(saved_key::InstaFollowButtonCanShow)) set_active_if_set(FollowInstagramButton, true);
}

void MainMenu::write_first_run_loadout() {
    // Each guard is written after its defaults: an interruption in between repeats the defaults,
    // which changes nothing.
    if (!reads_true(saved_key::FirstTimeGunSelect)) {
        for (const char* key : kFirstRunLoadoutKeys) Prefs::set_string(key, "On");
        Prefs::set_string(saved_key::FirstTimeGunSelect, "True");
    }
    // Guarded apart from the weapons, so a profile that already has its weapon defaults but no
    // tank default still receives the tank.
    if (!reads_true(saved_key::FirstTimeTankSelect)) {
        Prefs::set_string(saved_key::AbramsBF3, "On");
        Prefs::set_string(saved_key::FirstTimeTankSelect, "True");
    }
}

void MainMenu::show_equipped_tank() {
    for (const catalogue::Tank& row : catalogue::kTanks) {
        // The loop does not stop at the first match: each tank whose key reads "On" is labelled
        // and shown, so the code that equips a tank must turn the other keys off.
        if (!reads_on(row.key)) continue;
        if (GameObject* select = (this->*row.select_button).get()) {
            if (Text* label = select->get_component_in_children<Text>(true))
                label->text = "Equiped";
            else
                log_warning("{}: tank select button '{}' has no Text to label", describe(), select->path());
        }
        // Runs even when the select button or its label is absent; those affect the text only, not
        // the model or its button group.
        set_active_if_set(this->*row.model, true);
        set_active_if_set(this->*row.buttons_group, true);
    }
}

void MainMenu::unlock_bought_items() {
    // A tank row with a null bought_key is skipped, as there is no purchase to look up for it.
    for (const catalogue::Tank& tank : catalogue::kTanks)
        if (tank.bought_key) unlock_if(*this, {tank.bought_key, tank.first_buy_button, tank.select_button});
    for (const catalogue::SoldItem& item : catalogue::kSoldItems)
        unlock_if(*this, {item.bought_key, item.buy_button, item.equip_button});
}

void MainMenu::open_earned_levels() {
    for (const BoughtRow& row : kOpenLevelRows) unlock_if(*this, row);
}

// ---- page switches
// -------------------------------------------------------------------------------------------

void MainMenu::switch_pages(const PageRow& row) {
    // Steps run in array order and empty ones are skipped. The null test is on the member pointer
    // and must come before `this->*`, which is undefined for a null one.
    for (const PageRow::Step& step : row.steps)
        if (step.object) set_active_if_set(this->*step.object, step.on);
}

template <std::size_t R>
void MainMenu::PageRowHandler() {
    // One instantiation per row gives each button its own parameterless function, which is what
    // allows reflect() to register a table entry as a method.
    switch_pages(kPageRows[R]);
}

void MainMenu::switch_side_page(const SidePageRow& row) {
    // For CoinButton the value is On, so `canvas` is true: MainCam goes off and CanvasCam on. Its
    // cancel row has Off and gets the reverse.
    if (row.canvas_camera != Switch::Keep) {
        const bool canvas = row.canvas_camera == Switch::On;
        set_active_if_set(MainCam, !canvas);
        set_active_if_set(CanvasCam, canvas);
    }
    set_active_if_set(this->*row.page, row.page_on);
    if (row.main_menu_buttons != Switch::Keep)
        set_active_if_set(MainMenuButtons, row.main_menu_buttons == Switch::On);
    // The slider is read after its page has been hidden, and the chosen scale is applied through
    // game_settings.
    if (row.reapply_resolution)
        game_settings::apply_resolution_scale(ResolutionSlider.get(), Screen_dpiScaleFactor, *this);
    if (row.main_screen_set != Switch::Keep) set_main_screen_set_active(row.main_screen_set == Switch::On);
    if (row.blur != Switch::Keep) set_blur(row.blur == Switch::On);
    if (row.sun_flare != Switch::Keep) set_sun_flare(row.sun_flare == Switch::On);
    if (row.event) Analytics::custom_event(row.event);
}

template <std::size_t R>
void MainMenu::SidePageRowHandler() {
    switch_side_page(kSidePageRows[R]);
}

void MainMenu::set_main_screen_set_active(bool active) {
    for (auto member : kMainScreenSet) set_active_if_set(this->*member, active);
}

void MainMenu::set_blur(bool on) {
    static constexpr const char* kSkipped = "the menu is not blurred behind its pages";
    GameObject* cam = get_or_report(*this, FirstLevelCinematicCamera, "FirstLevelCinematicCamera", kSkipped);
    if (!cam) return;
    if (auto* blur = cam->get_component<GaussianBlurFilter>())
        blur->set_enabled(on);
    else
        report_missing_component(*this, "FirstLevelCinematicCamera", *cam, "GaussianBlurFilter", kSkipped);
}

void MainMenu::set_sun_flare(bool on) {
    static constexpr const char* kSkipped = "the sun's flare is not switched";
    // The helper is given the field's name and the consequence, so an unset sun is reported and
    // the rest of the page switch still runs.
    GameObject* light_object = get_or_report(*this, sun, "sun", kSkipped);
    if (!light_object) return;
    // Off assigns an empty flare to the light but leaves the SunFlare field alone, so a later On
    // still has the asset to put back.
    if (auto* light = light_object->get_component<Light>())
        light->flare = on ? SunFlare : AssetRef<Flare>();
    else
        report_missing_component(*this, "sun", *light_object, "Light", kSkipped);
}

// Gives a table row a plain member name, so other methods can call it; two shop shortcuts below
// do. The row remains the only description of what happens, and reflect() registers the button
// from the table.
void MainMenu::CoinButton() {
    SidePageRowHandler<row_of(kSidePageRows, "CoinButton")>();
}
void MainMenu::OptionsPageOpen() {
    SidePageRowHandler<row_of(kSidePageRows, "OptionsPageOpen")>();
}
void MainMenu::OptionsPageClose() {
    SidePageRowHandler<row_of(kSidePageRows, "OptionsPageClose")>();
}
void MainMenu::HeartsBuyPageOpen() {
    SidePageRowHandler<row_of(kSidePageRows, "HeartsBuyPageOpen")>();
}
void MainMenu::HeartsBuyPageClose() {
    SidePageRowHandler<row_of(kSidePageRows, "HeartsBuyPageClose")>();
}

void MainMenu::HeartsNoEnoughCoinShopButton() {
    // Hides both hearts pages without running their close rows. The blur and the hidden main
    // buttons are therefore left as they are, which is the state CoinButton sets anyway.
    set_active_if_set(HeartsNotEnoughCoinsPage, false);
    set_active_if_set(HeartsBuyPage, false);
    CoinButton();
}

void MainMenu::BuyMissionsNoEnoughCoinsShopButton() {
    // The purchase pages close first, then the cancel row leaves the mission pages and shows
    // MainMenuButtons, so that closing the coin shop returns to the main menu and not to the level
    // selection.
    PageRowHandler<row_of(kPageRows, "BuyMissionsNoEnoughCoinsBackButton")>();
    PageRowHandler<row_of(kPageRows, "StartGameCancelButton")>();
    CoinButton();
}

// ---- zombie records
// ----------------------------------------------------------------------------------------

void MainMenu::ZombieModeSelectButton() {
    set_active_if_set(ZombieModePage, true);
    set_active_if_set(StoryAndZombieChoosePage, false);
    show_zombie_records();
}

void MainMenu::show_zombie_records() {
    // Wave count 0 doubles as the sign that there is no record, so the time record is not read
    // either.
    const int waves = Prefs::get_int(saved_key::ZombieFirstLevelWaveNumberRecord);
    if (waves == 0) return;  // no run finished yet: the texts keep what the scene gives them
    set_text_if_set(ZombieWaveNumberRecordText, std::to_string(waves));
    set_text_if_set(
        ZombieTimeRecordText,
        clock_text(clock_reading_of(Prefs::get_float(saved_key::ZombieFirstLevelTimeFinishedRecord))));
}

// ---- level one's variant
// -----------------------------------------------------------------------------------

template <std::size_t R>
void MainMenu::LevelVariantRowHandler() {
    // Only level one's page reads these (to mark the chosen variant); the start buttons of the
    // scene decide which variant loads.
    Prefs::set_string(saved_key::FirstLevelCinematicPageSelect, kLevelVariantRows[R].cinematic_value);
    Prefs::set_string(saved_key::FirstLevelNewPageSelect, kLevelVariantRows[R].level_value);
}

// ---- coins
// ----------------------------------------------------------------------------------------------------

void add_coins(int amount) {
    // The amount is signed: rewards pass a positive number, and buy_level passes the negated
    // price, for example -5000 for level three.
    PlayerProfile::add_coins(amount);
}

// ---- level purchase
// ------------------------------------------------------------------------------------------

template <std::size_t R>
void MainMenu::LevelPurchaseRowHandler() {
    // The row index is fixed when the handler is registered, so the button supplies no price or
    // key of its own.
    buy_level(kLevelPurchaseRows[R]);
}

void MainMenu::buy_level(const LevelPurchaseRow& row) {
    // A level is sold once: a second purchase would only take the coins again.
    if (reads_true(row.bought_key)) {
        log_info("{}: {} ignored, \"{}\" is already \"True\"", describe(), row.handler, row.bought_key);
        // The page is closed through the ordinary back row, so the player is not left on a
        // purchase page that has nothing to sell.
        PageRowHandler<row_of(kPageRows, "BuyMissionsBackButton")>();
        return;
    }
    // Having exactly the price is enough: 5000 coins buy the 5000-coin level, while 4999 open the
    // notice and change neither the coins nor the key.
    if (Prefs::get_int(saved_key::Coins) < row.price) {
        set_active_if_set(MissionsBuyNoEnoughCoinsPage, true);
        return;
    }
    Prefs::set_string(row.bought_key, "True");
    // Does on the spot what unlock_if would do at the next menu start, so the level can be
    // selected without reloading the menu.
    set_active_if_set(this->*row.lock, false);
    enable_button(*this, this->*row.select_button, row.bought_key);
    PageRowHandler<row_of(kPageRows, "BuyMissionsBackButton")>();
    add_coins(-row.price);  // saves the store, the bought key with it
    // Sent last, after the coins are taken, so neither a refused nor a repeated purchase is
    // counted.
    Analytics::custom_event("ItemsBought", {{"MissionsBought", row.analytics_value}});
}

void MainMenu::FirstLevelNewPassedTest() {
    // This key opens scenes 3 and 11 and the zombie weapon page. The lock object on screen is not
    // touched here; open_earned_levels handles it when the menu next starts.
    Prefs::set_string(saved_key::FirstLevelNewHasPassed, "True");
    add_coins(50000);
}

// ---- level launch
// --------------------------------------------------------------------------------------------

const char* MainMenu::unlock_key_of(int index) {
    // Scenes that belong to one level share a key, such as 1 and 2, or 6, 7 and 8. Scene 7 has no
    // start button in the table but can be asked for through LoadLevel. A null result means no
    // lock, which covers 0, 9 and 10; a new scene index also lands there until it is given a case.
    switch (index) {
        case 1:
        case 2:
            return saved_key::FifthLevelHasPassed;
        case 3:
        case 11:
            return saved_key::FirstLevelNewHasPassed;
        case 4:
        case 5:
            return saved_key::ThirdLevelBought;
        case 6:
        case 7:
        case 8:
            return saved_key::FourthLevelBought;
        default:
            return nullptr;
    }
}

float MainMenu::loading_bar_fill(float progress) {
    // Progress of 0.9 already counts as full: 0.45 gives 0.5, 0.9 gives 1, and 1.0 would give
    // about 1.11 and is capped below.
    const float fill = progress / 0.9f;
    // Written as a negated comparison so that NaN takes this exit too, along with zero and
    // negative values; `fill <= 0` would let NaN through.
    if (!(fill > 0)) return 0;
    return std::min(fill, 1.0f);
}

// The common gate for table buttons and LoadLevel. It checks the index, then the lock, then
// whether a launch is running, and claims the launch only when all three pass, so a refused
// request does not block the next one. A caller that gets true must go on to load, because nothing
// before a failed load gives the claim back.
bool MainMenu::begin_launch(int index, const char* who) {
    if (index < kFirstBuildIndex || index > kLastBuildIndex) {
        log_warning("{}: {} refused: build index {} is not one of the game's scenes ({}-{})", describe(), who,
                    index, kFirstBuildIndex, kLastBuildIndex);
        return false;
    }
    // The saved key is checked again here, whatever the buttons on screen show, so an enabled
    // button or a direct LoadLevel call cannot start a locked scene.
    if (const char* key = unlock_key_of(index); key && !reads_true(key)) {
        log_warning("{}: {} refused: scene {} is locked until \"{}\" reads \"True\"", describe(), who, index,
                    key);
        return false;
    }
    if (launch_started_) {
        log_info("{}: {} ignored, a level is already being started", describe(), who);
        return false;
    }
    // Stays set through the ad and the load; LoadAsynchronously clears it if the load fails.
    launch_started_ = true;
    return true;
}

template <std::size_t R>
void MainMenu::LevelStartRowHandler() {
    launch(kLevelStartRows[R]);
}

void MainMenu::launch(const LevelStartRow& row) {
    // Comes before anything visible changes, so a refused start leaves the pages as they were.
    if (!begin_launch(row.build_index, row.handler)) return;
    if (row.zombie_background) {
        set_active_if_set(ZombieLevelBackGroundImageBeforeStart, true);
        set_active_if_set(AllGunsPage, false);
    }
    // Rows without an ad leave here, before start_button is used; theirs is null. When ads are not
    // allowed, the ad rows take the same direct path and load at once.
    if (!row.interstitial || !InterstitialAdFlow::ads_allowed()) {
        start_load(row.build_index);
        return;
    }
    // The button goes first, so nothing can tap it again once the ad is asked for.
    if (GameObject* b = (this->*row.start_button).get())
        if (Button* button = b->get_component<Button>()) button->interactable = false;
    // Shown while the ad is being requested, ahead of the load that starts only when the flow
    // reports an outcome.
    set_active_if_set(LoadingScreen, true);
    request_interstitial(row);
}

void MainMenu::request_interstitial(const LevelStartRow& row) {
    // One flow per launch: a launch after a failed load starts afresh, and the answers of an
    // earlier ad still reach the flow that asked for it.
    const int index = row.build_index;
    // A reference and not a copy: the flow is handed the menu's own field, and story and zombie
    // launches use separate ones so their answers do not mix.
    std::string& response_id = row.zombie_zone ? _responseIdZombieMode : _responseId;
    // The flow is held through a unique_ptr, so its address stays the same when launch_flows_
    // grows; the callbacks below keep a reference to it. The index is captured by value because
    // the outcome arrives after this function has returned.
    InterstitialAdFlow& flow = *launch_flows_.emplace_back(
        std::make_unique<InterstitialAdFlow>(*this, response_id, [this, index](AdOutcome outcome) {
            // OpenAD is the one outcome that does not load, since the ad is then on screen;
            // another outcome starts the level, so a missing ad does not hold the player back.
            if (outcome != AdOutcome::OpenAD) start_load(index);
        }));
    // Binds to one of the menu's two members, not to a temporary, so the lambda that captures it
    // can still use it when it runs later.
    const SecretText& zone =
        row.zombie_zone ? InterstitialVideoADZombieMode_ZoneID : InterstitialVideoAD_ZoneID;
    // The menu reports no analytics events for its launches.
    flow.start(
        row.handler, [&flow, &zone] { flow.request(zone, [&flow] { flow.show(); }); }, nullptr, nullptr);
}

// Starts a scene by number, with no ad and no zombie background, but under the same index, lock
// and single-launch checks as the table buttons.
void MainMenu::LoadLevel(int SceneIndex) {
    if (!begin_launch(SceneIndex, "LoadLevel")) return;
    start_load(SceneIndex);
}

void MainMenu::start_load(int index) {
    // The shared end of the direct and ad paths. The load runs as a routine, so the menu keeps
    // drawing while it waits.
    start_routine(LoadAsynchronously(index));
}

Routine MainMenu::LoadAsynchronously(int SceneIndex) {
    // Held by the routine itself, so the operation stays alive across the waits between frames.
    std::shared_ptr<AsyncOperation> operation = start_scene_load(LoadingScreen, SceneIndex);
    // Polls once per frame and leaves on either result. Failure has to be tested as well, or a
    // load that never finishes would keep the routine looping.
    while (!operation->is_done() && !operation->failed()) {
        if (Image* bar = LoadingScreenProgressBar.get())
            bar->set_fill_amount(loading_bar_fill(operation->progress()));
        co_await next_frame();
    }
    // Only a failure releases the launch claim, so that begin_launch accepts a new request; after
    // a successful load it stays set.
    if (operation->failed()) {
        log_warning("{}: scene {} could not be loaded; the level buttons work again", describe(), SceneIndex);
        launch_started_ = false;
    }
}

// ---- social link
// ---------------------------------------------------------------------------------------------

void MainMenu::open_profile_address() {
    // The address comes from the settings and is revealed only for this call, not stored in the
    // menu.
    App::open_url(Settings::current().text(setting_keys::kSocialProfileUrl).reveal());
}

void MainMenu::InstagramButton() {
    open_profile_address();
    Analytics::custom_event("InstagramButtonAboutUsPage");
}

void MainMenu::show_follow_button() {
    set_active_if_set(FollowInstagramButton, true);
}

void MainMenu::FollowInstagram() {
    // Together with the line that clears it, this flag allows one reward routine per menu
    // instance. The saved reward key is the lasting guard; this one covers the wait, when that key
    // has not been written yet.
    if (!DoForOnce) return;
    open_profile_address();
    start_routine(FollowInstagramDelay());
    // Disabled at once, while the button itself stays visible until the delay has ended.
    if (GameObject* o = FollowInstagramButton.get())
        if (Button* b = o->get_component<Button>()) b->interactable = false;
    DoForOnce = false;
}

Routine MainMenu::FollowInstagramDelay() {
    // Real seconds, so the wait does not depend on the time scale.
    co_await wait_real_seconds(6.0f);
    // Both flags are written before the coins and reach the disk in the same save, so a process
    // killed at any point either paid and remembered it, or did neither.
    const bool pay = !reads_true(saved_key::InstagramFollowRewardTaken);
    if (pay) Prefs::set_string(saved_key::InstagramFollowRewardTaken, "True");
    Prefs::set_string(saved_key::InstaFollowButtonCanShow, "False");
    // Each branch has to end in a save: add_coins does it when paying, and the other branch calls
    // it directly, or the hidden-button flag could be lost.
    if (pay) {
        add_coins(250);
        set_active_if_set(InstagramFollowPage, true);
    } else {
        Prefs::save();
    }
    // Hidden whether or not a reward was paid, which matches the "False" stored above for the next
    // menu start.
    set_active_if_set(FollowInstagramButton, false);
}

// ---- loadout page
// --------------------------------------------------------------------------------------------

template <std::size_t R>
void MainMenu::LoadoutOpenerRowHandler() {
    const LoadoutOpenerRow& row = kLoadoutOpenerRows[R];
    // Tested before the cameras change, so a refused press only adds the notice on top of the
    // current page.
    if (row.zombie_gate && !reads_true(saved_key::FirstLevelNewHasPassed)) {
        set_active_if_set(ZombieSecondLevelNotPassedPage, true);
        return;
    }
    // The cameras change immediately and the page follows after the row's wait, so for 3 s
    // (weapons button) or 0.1 s (level buttons) the canvas camera is on before the page opens.
    set_active_if_set(CanvasCam, true);
    set_active_if_set(MainCam, false);
    start_routine(LoadoutPageOpenDelay<R>());
}

template <std::size_t R>
Routine MainMenu::LoadoutPageOpenDelay() {
    // Scaled time, so the page would not open at time scale 0; start() sets the scale back to 1 on
    // entering the menu.
    co_await wait_seconds(kLoadoutOpenerRows[R].wait);
    open_loadout_page(kLoadoutOpenerRows[R]);
}

void MainMenu::open_loadout_page(const LoadoutOpenerRow& row) {
    // Decides four things below: the level's start button and the equipped-weapon preview belong
    // to the level path, hiding the main buttons and showing Rifle1 to browsing. The cinematic
    // director is also stopped only on the level path.
    const bool browsing = row.start_button == nullptr;
    set_active_if_set(WeaponSelectPage, true);
    set_active_if_set(AllGunsPage, true);
    // The browsing test is what makes `this->*row.start_button` valid here, since the member
    // pointer is null when browsing.
    if (!browsing) set_active_if_set(this->*row.start_button, true);
    if (browsing) set_active_if_set(MainMenuMainButtons, false);
    set_active_if_set(Cigrette, false);

    // May be null; the canvas is still set up in that case, and only the layer changes further
    // down are skipped.
    GameObject* camera_object = FirstLevelCinematicCamera.get();
    if (GameObject* canvas_object = MainCanvas.get()) {
        if (Canvas* canvas = canvas_object->get_component<Canvas>()) {
            // Draws the canvas through the cinematic camera, on a plane 5 units in front of it, so
            // the page and that camera's scene share one view.
            canvas->render_mode = CanvasRenderMode::ScreenSpaceCamera;
            canvas->world_camera = FirstLevelCinematicCamera;
            canvas->plane_distance = 5;
        } else {
            report_missing_component(*this, "MainCanvas", *canvas_object, "Canvas",
                                     "its canvas is not moved");
        }
    }
    if (browsing) set_active_if_set(Rifle1, true);
    if (camera_object) {
        if (Camera* camera = camera_object->get_component<Camera>()) {
            // Removes one bit per layer from the camera's mask and keeps the rest: for layer
            // number 3, 1 << 3 is 8 and only that bit is cleared.
            for (const char* layer : {"Default", "Enemy", "Bullet"}) {
                const int number = Layers::name_to_layer(layer);
                // A negative number means the name was not found. It must not reach the shift,
                // because shifting by a negative count is undefined.
                if (number >= 0)
                    camera->culling_mask &= ~(1 << number);
                else
                    log_warning("{}: no layer named \"{}\"; FirstLevelCinematicCamera keeps drawing it",
                                describe(), layer);
            }
        } else {
            report_missing_component(*this, "FirstLevelCinematicCamera", *camera_object, "Camera",
                                     "no layers are hidden from it");
        }
    }
    // The sun and the lamp carry separate flares, so both are emptied. The SunFlare field keeps
    // its asset, but the lamp's flare is overwritten with nothing here to remember it.
    set_sun_flare(false);
    if (GameObject* lamp = LampObj.get())
        if (LensFlare* flare = lamp->get_component_in_children<LensFlare>(true))
            flare->flare = AssetRef<Flare>();
    if (!browsing)
        if (GameObject* shots = FirstLevelCinematicShotLists.get())
            if (PlayableDirector* director = shots->get_component<PlayableDirector>())
                director->set_enabled(false);
    // The page itself should be sharp, and it is now drawn through the same camera that carries
    // the blur.
    set_blur(false);
    // Left to the end because it runs another handler by name, which then finds the page, canvas
    // and camera already set up. Browsing has shown Rifle1 instead.
    if (!browsing) select_primary_preview();
}

void MainMenu::select_primary_preview() {
    // The primary keys are one-hot, so one preview handler runs.
    const char* handler = nullptr;
    // The later tests overwrite the earlier ones, so if several keys did read "On" the sniper
    // rifle would win, then rifle three, then rifle one over rifle two.
    if (reads_on(saved_key::Rifle1Equip))
        handler = "Rifle1Button";
    else if (reads_on(saved_key::Rifle2Equip))
        handler = "Rifle2Button";
    if (reads_on(saved_key::Rifle3Equip)) handler = "Rifle3Button";
    if (reads_on(saved_key::SniperRifleEquip)) handler = "SniperRifle1Button";
    // No primary weapon is equipped, so the preview is left alone without a warning.
    if (!handler) return;
    // The preview's handlers belong to the weapon preview page; without them the preview stays
    // as it is.
    if (const MethodInfo* m = type_info().find_method(handler))
        run_method(*this, *m);
    else
        log_warning("{}: the weapon preview has no handler \"{}\"; the preview stays as it is", describe(),
                    handler);
}

// ---- reflection
// ---------------------------------------------------------------------------------------------

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, _responseId);
    FPS_FIELD(t, _responseIdZombieMode);
    FPS_FIELD(t, M1A2TankObj);
    FPS_FIELD(t, T54TankObj);
    FPS_FIELD(t, T90TankObj);
    FPS_FIELD(t, MerkavaTankObj);
    FPS_FIELD(t, TankM1A2ButtonsGroup);
    FPS_FIELD(t, TankT54ButtonsGroup);
    FPS_FIELD(t, TankT90ButtonsGroup);
    FPS_FIELD(t, TankMerkavaButtonsGroup);
    FPS_FIELD(t, TankM1A2SelectButton);
    FPS_FIELD(t, TankT54SelectButton);
    FPS_FIELD(t, TankT90SelectButton);
    FPS_FIELD(t, TankMerkavaSelectButton);
    FPS_FIELD(t, BuyT54FirstButton);
    FPS_FIELD(t, BuyT90FirstButton);
    FPS_FIELD(t, BuyMerkavaFirstButton);
    FPS_FIELD(t, Rifle3BuyButton);
    FPS_FIELD(t, Rifle3EquipButton);
    FPS_FIELD(t, SniperRifleBuyButton);
    FPS_FIELD(t, SniperRifleEquipButton);
    FPS_FIELD(t, Pistol2BuyButton);
    FPS_FIELD(t, Pistol2EquipButton);
    FPS_FIELD(t, SMGBuyButton);
    FPS_FIELD(t, SMGEquipButton);
    FPS_FIELD(t, Rifle1Sight1BuyButton);
    FPS_FIELD(t, Rifle1Sight1Equip);
    FPS_FIELD(t, Rifle1Sight2BuyButton);
    FPS_FIELD(t, Rifle1Sight2Equip);
    FPS_FIELD(t, Rifle1Sight3BuyButton);
    FPS_FIELD(t, Rifle1Sight3Equip);
    FPS_FIELD(t, Rifle1Sight4BuyButton);
    FPS_FIELD(t, Rifle1Sight4Equip);
    FPS_FIELD(t, Rifle1Sight5BuyButton);
    FPS_FIELD(t, Rifle1Sight5Equip);
    FPS_FIELD(t, Rifle1Sight6BuyButton);
    FPS_FIELD(t, Rifle1Sight6Equip);
    FPS_FIELD(t, Rifle1Silencer1BuyButton);
    FPS_FIELD(t, Rifle1Silencer1Equip);
    FPS_FIELD(t, Rifle1Silencer2BuyButton);
    FPS_FIELD(t, Rifle1Silencer2Equip);
    FPS_FIELD(t, Rifle1Silencer3BuyButton);
    FPS_FIELD(t, Rifle1Silencer3Equip);
    FPS_FIELD(t, Rifle3Sight1BuyButton);
    FPS_FIELD(t, Rifle3Sight1Equip);
    FPS_FIELD(t, Rifle3Sight2BuyButton);
    FPS_FIELD(t, Rifle3Sight2Equip);
    FPS_FIELD(t, Rifle3Sight3BuyButton);
    FPS_FIELD(t, Rifle3Sight3Equip);
    FPS_FIELD(t, Rifle3Sight4BuyButton);
    FPS_FIELD(t, Rifle3Sight4Equip);
    FPS_FIELD(t, Rifle3Sight5BuyButton);
    FPS_FIELD(t, Rifle3Sight5Equip);
    FPS_FIELD(t, Rifle3Sight6BuyButton);
    FPS_FIELD(t, Rifle3Sight6Equip);
    FPS_FIELD(t, Rifle3Silencer1BuyButton);
    FPS_FIELD(t, Rifle3Silencer1Equip);
    FPS_FIELD(t, Rifle3Silencer2BuyButton);
    FPS_FIELD(t, Rifle3Silencer2Equip);
    FPS_FIELD(t, Rifle3Silencer3BuyButton);
    FPS_FIELD(t, Rifle3Silencer3Equip);
    FPS_FIELD(t, SniperRifleSight2BuyButton);
    FPS_FIELD(t, SniperRifleSight2Equip);
    FPS_FIELD(t, SniperRifleSight3BuyButton);
    FPS_FIELD(t, SniperRifleSight3Equip);
    FPS_FIELD(t, SniperRifleSilencer1BuyButton);
    FPS_FIELD(t, SniperRifleSilencer1Equip);
    FPS_FIELD(t, SniperRifleSilencer2BuyButton);
    FPS_FIELD(t, SniperRifleSilencer2Equip);
    FPS_FIELD(t, SniperRifleSilencer3BuyButton);
    FPS_FIELD(t, SniperRifleSilencer3Equip);
    FPS_FIELD(t, Pistol1Sight1BuyButton);
    FPS_FIELD(t, Pistol1Sight1Equip);
    FPS_FIELD(t, Pistol1Sight2BuyButton);
    FPS_FIELD(t, Pistol1Sight2Equip);
    FPS_FIELD(t, Pistol1Silencer1BuyButton);
    FPS_FIELD(t, Pistol1Silencer1Equip);
    FPS_FIELD(t, Pistol1Silencer2BuyButton);
    FPS_FIELD(t, Pistol1Silencer2Equip);
    FPS_FIELD(t, Pistol1Silencer3BuyButton);
    FPS_FIELD(t, Pistol1Silencer3Equip);
    FPS_FIELD(t, SMGSight1BuyButton);
    FPS_FIELD(t, SMGSight1Equip);
    FPS_FIELD(t, SMGSight2BuyButton);
    FPS_FIELD(t, SMGSight2Equip);
    FPS_FIELD(t, SMGSight3BuyButton);
    FPS_FIELD(t, SMGSight3Equip);
    FPS_FIELD(t, SMGSilencer1BuyButton);
    FPS_FIELD(t, SMGSilencer1Equip);
    FPS_FIELD(t, SMGSilencer2BuyButton);
    FPS_FIELD(t, SMGSilencer2Equip);
    FPS_FIELD(t, FirstLevelNewLock);
    FPS_FIELD(t, SecondLevelLock);
    FPS_FIELD(t, ThirdLevelLock);
    FPS_FIELD(t, FourthLevelLock);
    FPS_FIELD(t, Mission2SelectButton);
    FPS_FIELD(t, Mission3SelectButton);
    FPS_FIELD(t, Mission4SelectButton);
    FPS_FIELD(t, Mission5SelectButton);
    FPS_FIELD(t, Mission1SelectPage);
    FPS_FIELD(t, Mission2SelectPage);
    FPS_FIELD(t, Mission3SelectPage);
    FPS_FIELD(t, Mission4SelectPage);
    FPS_FIELD(t, Mission5SelectPage);
    FPS_FIELD(t, Mission6SelectPage);
    FPS_FIELD(t, Mission1Page);
    FPS_FIELD(t, Mission2Page);
    FPS_FIELD(t, Mission3Page);
    FPS_FIELD(t, ShouldFinishPreviousMissionPage);
    FPS_FIELD(t, MissionsBuyPage);
    FPS_FIELD(t, MissionsBuyNoEnoughCoinsPage);
    FPS_FIELD(t, ThirdLevelBuyButton);
    FPS_FIELD(t, FourthLevelBuyButton);
    FPS_FIELD(t, FirstLevelNewMissionStartButton);
    FPS_FIELD(t, SecondLevelMissionStartButton);
    FPS_FIELD(t, ThirdLevelMissionStartButton);
    FPS_FIELD(t, FourthLevelMissionStartButton);
    FPS_FIELD(t, FifthLevelMissionStartButton);
    FPS_FIELD(t, ZombieLevelMissionStartButton);
    FPS_FIELD(t, ZombieLevelBackGroundImageBeforeStart);
    FPS_FIELD(t, LoadingScreen);
    FPS_FIELD(t, LoadingScreenProgressBar);
    FPS_FIELD(t, FirstStartButton);
    FPS_FIELD(t, MainMenuButtons);
    FPS_FIELD(t, StoryAndZombieChoosePage);
    FPS_FIELD(t, SelectMission);
    FPS_FIELD(t, ZombieModePage);
    FPS_FIELD(t, ZombieWaveNumberRecordText);
    FPS_FIELD(t, ZombieTimeRecordText);
    FPS_FIELD(t, CoinBuyPage);
    FPS_FIELD(t, AboutUsPage);
    FPS_FIELD(t, OptionsPage);
    FPS_FIELD(t, PlayerProfilePage);
    FPS_FIELD(t, HeartsBuyPage);
    FPS_FIELD(t, HeartsNotEnoughCoinsPage);
    FPS_FIELD(t, AchievementPage);
    FPS_FIELD(t, AchivementsButton);
    FPS_FIELD(t, PlayerProfileButton);
    FPS_FIELD(t, CoinsBuyButton);
    FPS_FIELD(t, ADwatchButton);
    FPS_FIELD(t, AboutusButton);
    FPS_FIELD(t, HeartsBuyButton);
    FPS_FIELD(t, RateUsButton);
    FPS_FIELD(t, MainMenuMainButtons);
    FPS_FIELD(t, CurrentCoins);
    FPS_FIELD(t, MainCam);
    FPS_FIELD(t, CanvasCam);
    FPS_FIELD(t, FirstLevelCinematicCamera);
    FPS_FIELD(t, sun);
    FPS_FIELD(t, SunFlare);
    FPS_FIELD(t, LampObj);
    FPS_FIELD(t, WeaponSelectPage);
    FPS_FIELD(t, AllGunsPage);
    FPS_FIELD(t, Cigrette);
    FPS_FIELD(t, MainCanvas);
    FPS_FIELD(t, Rifle1);
    FPS_FIELD(t, FirstLevelCinematicShotLists);
    FPS_FIELD(t, ZombieSecondLevelNotPassedPage);
    FPS_FIELD(t, ResolutionSlider);
    FPS_FIELD(t, Screen_dpiScaleFactor);
    FPS_FIELD(t, FollowInstagramButton);
    FPS_FIELD(t, InstagramFollowPage);

    // The table rows, each under its handler's name.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kPageRows[I].handler, &M::PageRowHandler<I>), ...);
    }
    (std::make_index_sequence<kPageRows.size()>{});
    // The index sequence runs from 0 to the table size minus one, here 0 to 12 for 13 rows, and
    // the fold makes one registration per index. Adding a row to a table is therefore enough to
    // make its handler available; no further line is needed here.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kSidePageRows[I].handler, &M::SidePageRowHandler<I>), ...);
    }
    (std::make_index_sequence<kSidePageRows.size()>{});
    // Here too the name and the template index come from the same row, so reordering the table
    // cannot attach a name to another level's launch.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kLevelStartRows[I].handler, &M::LevelStartRowHandler<I>), ...);
    }
    (std::make_index_sequence<kLevelStartRows.size()>{});
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kLevelPurchaseRows[I].handler, &M::LevelPurchaseRowHandler<I>), ...);
    }
    (std::make_index_sequence<kLevelPurchaseRows.size()>{});
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kLevelVariantRows[I].handler, &M::LevelVariantRowHandler<I>), ...);
    }
    (std::make_index_sequence<kLevelVariantRows.size()>{});
    // The one table that registers two entries per row, the button's handler and the delay routine
    // it starts, so the names in both columns have to be unique.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.method(kLoadoutOpenerRows[I].handler, &M::LoadoutOpenerRowHandler<I>), ...);
        (t.routine(kLoadoutOpenerRows[I].routine, &M::LoadoutPageOpenDelay<I>), ...);
    }
    (std::make_index_sequence<kLoadoutOpenerRows.size()>{});

    reflect_shops(t);

    // Handlers of their own.
    FPS_METHOD(t, ZombieModeSelectButton);
    // Only handlers that are in no table are listed from here on. CoinButton, OptionsPageOpen and
    // the other thin wrappers are already registered through their rows.
    FPS_METHOD(t, HeartsNoEnoughCoinShopButton);
    FPS_METHOD(t, BuyMissionsNoEnoughCoinsShopButton);
    FPS_METHOD(t, InstagramButton);
    FPS_METHOD(t, FollowInstagram);
    FPS_METHOD(t, FirstLevelNewPassedTest);
    FPS_METHOD(t, LoadLevel);
    // Registered as routines and not as methods, because these two suspend and resume over several
    // frames.
    FPS_ROUTINE(t, LoadAsynchronously);
    FPS_ROUTINE(t, FollowInstagramDelay);
}
FPS_REGISTER_COMPONENT(MainMenu)

}  // namespace fps
