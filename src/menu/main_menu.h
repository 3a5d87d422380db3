#pragma once
// The main menu's controller, on the menu's manager object of the start-up scene.
//
// A fresh one is made every time the menu scene loads and rebuilds the screen from the stored
// keys when it starts: time scale back to 1, the first-run loadout and tank, the equipped tank,
// what was bought in the shops, the levels earned or bought, and the social-follow button.
//
// Its public operations are the menu's screen buttons. Most of them differ only in data (which
// pages go on or off, which level loads through which ad zone, which level is sold at which
// price, which loadout opener waits how long); those are rows of tables in main_menu.cpp,
// registered under the handler names the scene binds to, irregular spellings included. The
// few handlers with their own logic are ordinary members. The garage, the gun and attachment
// shop, the loadout page and its per-frame repaint (main_menu_shops.cpp) read their rows from
// the weapon catalogue (weapon_catalogue.h); the repaint reads only the stored keys.
//
// Launching a level: at most one launch per visit of the menu. A level not yet earned or bought
// is refused whatever button asks. A launch with an ad makes its start button non-interactable,
// shows the loading screen and asks for an interstitial; the first answer that ends the ad
// (closed, show error, request error) starts the one load, later answers are only logged.

#include "menu/main_menu_shop_objects.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"
#include "platform/services/settings.h"
#include "progress/follow_button_host.h"
#include "progress/interstitial_ad_flow.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fps {

class Flare;
class Image;
class Material;
class Sprite;
class Slider;
class Text;

class MainMenu : public Component, public FollowButtonHost {
public:
    MainMenu() = default;

    // ---- values of its own ------------------------------------------------------------------------
    // Ad zones are settings of the build, never scene values: not registered, so they reach no
    // file or dump.
    SecretText InterstitialVideoAD_ZoneID;
    SecretText InterstitialVideoADZombieMode_ZoneID;
    std::string _responseId;
    std::string _responseIdZombieMode;
    bool DoForOnce = true;  // the follow button acts once per visit

    // ---- tank garage ----------------------------------------------------------------------------------
    Ref<GameObject> M1A2TankObj, T54TankObj, T90TankObj, MerkavaTankObj;
    Ref<GameObject> TankM1A2ButtonsGroup, TankT54ButtonsGroup, TankT90ButtonsGroup, TankMerkavaButtonsGroup;
    Ref<GameObject> TankM1A2SelectButton, TankT54SelectButton, TankT90SelectButton, TankMerkavaSelectButton;
    Ref<GameObject> BuyT54FirstButton, BuyT90FirstButton, BuyMerkavaFirstButton;

    // ---- gun shop: buy and equip buttons of the guns and attachments that are sold ---------------------
    Ref<GameObject> Rifle3BuyButton, Rifle3EquipButton, SniperRifleBuyButton, SniperRifleEquipButton,
        Pistol2BuyButton, Pistol2EquipButton, SMGBuyButton, SMGEquipButton;
    // Per attachment <Weapon><Kind><N>: its buy button and its equip button.
    Ref<GameObject> Rifle1Sight1BuyButton, Rifle1Sight1Equip, Rifle1Sight2BuyButton, Rifle1Sight2Equip,
        Rifle1Sight3BuyButton, Rifle1Sight3Equip, Rifle1Sight4BuyButton, Rifle1Sight4Equip,
        Rifle1Sight5BuyButton, Rifle1Sight5Equip, Rifle1Sight6BuyButton, Rifle1Sight6Equip,
        Rifle1Silencer1BuyButton, Rifle1Silencer1Equip, Rifle1Silencer2BuyButton, Rifle1Silencer2Equip,
        Rifle1Silencer3BuyButton, Rifle1Silencer3Equip;
    Ref<GameObject> Rifle3Sight1BuyButton, Rifle3Sight1Equip, Rifle3Sight2BuyButton, Rifle3Sight2Equip,
        Rifle3Sight3BuyButton, Rifle3Sight3Equip, Rifle3Sight4BuyButton, Rifle3Sight4Equip,
        Rifle3Sight5BuyButton, Rifle3Sight5Equip, Rifle3Sight6BuyButton, Rifle3Sight6Equip,
        Rifle3Silencer1BuyButton, Rifle3Silencer1Equip, Rifle3Silencer2BuyButton, Rifle3Silencer2Equip,
        Rifle3Silencer3BuyButton, Rifle3Silencer3Equip;
    Ref<GameObject> SniperRifleSight2BuyButton, SniperRifleSight2Equip, SniperRifleSight3BuyButton,
        SniperRifleSight3Equip, SniperRifleSilencer1BuyButton, SniperRifleSilencer1Equip,
        SniperRifleSilencer2BuyButton, SniperRifleSilencer2Equip, SniperRifleSilencer3BuyButton,
        SniperRifleSilencer3Equip;
    Ref<GameObject> Pistol1Sight1BuyButton, Pistol1Sight1Equip, Pistol1Sight2BuyButton, Pistol1Sight2Equip,
        Pistol1Silencer1BuyButton, Pistol1Silencer1Equip, Pistol1Silencer2BuyButton, Pistol1Silencer2Equip,
        Pistol1Silencer3BuyButton, Pistol1Silencer3Equip;
    Ref<GameObject> SMGSight1BuyButton, SMGSight1Equip, SMGSight2BuyButton, SMGSight2Equip,
        SMGSight3BuyButton, SMGSight3Equip, SMGSilencer1BuyButton, SMGSilencer1Equip, SMGSilencer2BuyButton,
        SMGSilencer2Equip;
    // ---- level selection ----------------------------------------------------------------------------------
    Ref<GameObject> FirstLevelNewLock, SecondLevelLock, ThirdLevelLock, FourthLevelLock;
    Ref<GameObject> Mission2SelectButton, Mission3SelectButton, Mission4SelectButton, Mission5SelectButton;
    Ref<GameObject> Mission1SelectPage, Mission2SelectPage, Mission3SelectPage, Mission4SelectPage,
        Mission5SelectPage, Mission6SelectPage;
    Ref<GameObject> Mission1Page, Mission2Page, Mission3Page;
    Ref<GameObject> ShouldFinishPreviousMissionPage;
    Ref<GameObject> MissionsBuyPage, MissionsBuyNoEnoughCoinsPage, ThirdLevelBuyButton, FourthLevelBuyButton;

    // ---- level start
    // ----------------------------------------------------------------------------------------
    Ref<GameObject> FirstLevelNewMissionStartButton, SecondLevelMissionStartButton,
        ThirdLevelMissionStartButton, FourthLevelMissionStartButton, FifthLevelMissionStartButton,
        ZombieLevelMissionStartButton;
    Ref<GameObject> ZombieLevelBackGroundImageBeforeStart;
    Ref<GameObject> LoadingScreen;
    Ref<Image> LoadingScreenProgressBar;

    // ---- screens
    // ----------------------------------------------------------------------------------------------
    Ref<GameObject> FirstStartButton;
    Ref<GameObject> MainMenuButtons;  // a button group of the main screen
    Ref<GameObject> StoryAndZombieChoosePage, SelectMission, ZombieModePage;
    Ref<Text> ZombieWaveNumberRecordText, ZombieTimeRecordText;

    // ---- side pages
    // ---------------------------------------------------------------------------------------------
    Ref<GameObject> CoinBuyPage, AboutUsPage, OptionsPage, PlayerProfilePage, HeartsBuyPage,
        HeartsNotEnoughCoinsPage, AchievementPage;

    // ---- the main screen set: hidden by every side page, shown again by its close ------------------
    Ref<GameObject> AchivementsButton, PlayerProfileButton, CoinsBuyButton, ADwatchButton, AboutusButton,
        HeartsBuyButton, RateUsButton, MainMenuMainButtons, CurrentCoins;

    // ---- cameras and look -------------------------------------------------------------------------------
    Ref<GameObject> MainCam;                    // the 3D menu camera
    Ref<GameObject> CanvasCam;                  // the camera of full-screen pages
    Ref<GameObject> FirstLevelCinematicCamera;  // its blur filter blurs the menu behind a page
    Ref<GameObject> sun;                        // its light's flare is none or SunFlare
    AssetRef<Flare> SunFlare;
    Ref<GameObject> LampObj;  // a lens flare among its children

    // ---- loadout page ----------------------------------------------------------------------------------
    Ref<GameObject> WeaponSelectPage, AllGunsPage, Cigrette, MainCanvas, Rifle1, FirstLevelCinematicShotLists;
    Ref<GameObject> ZombieSecondLevelNotPassedPage;

    // ---- shops, garage and loadout page: the objects the weapon catalogue names -------------------
#define FPS_MENU_DECLARE_OBJECT(name) Ref<GameObject> name;
    FPS_MAIN_MENU_SHOP_OBJECTS(FPS_MENU_DECLARE_OBJECT)
#undef FPS_MENU_DECLARE_OBJECT
    AssetRef<Material> TankSkybox, MainSkybox;  // the garage's sky and the menu's
    AssetRef<Flare> LampFlare;                  // the lens flare of LampObj
    AssetRef<Sprite> BlueButtonRoundedFilled;   // the chosen button of a group
    AssetRef<Sprite> BlueButtonRoundedOutline;  // the other buttons of the group
    Ref<Text> FirstLevelCinematicSelectPageButtonText, FirstLevelNewSelectPageButtonText;

    // ---- settings -------------------------------------------------------------------------------------
    Ref<Slider> ResolutionSlider;     // the settings page's resolution slider
    float Screen_dpiScaleFactor = 0;  // 1050 / the stored screen width

    // ---- social link ------------------------------------------------------------------------------------
    Ref<GameObject> FollowInstagramButton, InstagramFollowPage;
    // The rewarded coin ad offers the follow button once it has paid.
    void show_follow_button() override;

    void awake() override;
    void start() override;
    // The repaint of the loadout page and level one's page from the stored keys alone.
    void update() override;

    // ---- handlers with logic of their own (the table rows are registered by name) ------------------
    void ZombieModeSelectButton();
    void CoinButton();
    void OptionsPageOpen();
    void OptionsPageClose();
    void HeartsBuyPageOpen();
    void HeartsBuyPageClose();
    void HeartsNoEnoughCoinShopButton();
    void BuyMissionsNoEnoughCoinsShopButton();
    void InstagramButton();
    void FollowInstagram();
    void FirstLevelNewPassedTest();
    void LoadLevel(int SceneIndex);

    // ---- garage, shops and loadout page (catalogue rows are registered by name) ----------------
    void TankGarageButton();
    void TankGarageBackButton();
    void TankPageGoToShop();
    void BuyTankBackButton();
    void TankBuyPageNoEnoughCoinsBackButton();
    void BuyGunsCancelButton();
    void GunsNoEnoughCoinsBackButton();
    void GunsNoEnoughCoinsShopButton();
    void WeaponSelectBackRiflesPage();
    void WeaponSelectNextPistolsPage();
    void WeaponSelectCancelButton();
    void FirstLevelNewGunSelectPageBackButton();
    void repaint();
    Routine LoadAsynchronously(int SceneIndex);
    Routine FollowInstagramDelay();

    // Row R of each table, registered under the row's handler name.
    template <std::size_t R>
    void PageRowHandler();
    template <std::size_t R>
    void SidePageRowHandler();
    template <std::size_t R>
    void LevelStartRowHandler();
    template <std::size_t R>
    void LevelPurchaseRowHandler();
    template <std::size_t R>
    void LevelVariantRowHandler();
    template <std::size_t R>
    void LoadoutOpenerRowHandler();
    template <std::size_t R>
    Routine LoadoutPageOpenDelay();
    template <std::size_t R>
    void TankShowHandler();  // shows row R of the garage's carousel
    template <std::size_t R>
    void TankSelectHandler();
    template <std::size_t R>
    void TankBuyHandler();
    template <std::size_t R>
    void TankAcceptHandler();
    template <std::size_t R>
    void ItemBuyHandler();
    template <std::size_t R>
    void ItemAcceptHandler();
    template <std::size_t R>
    void PreviewHandler();
    template <std::size_t R>
    void CategoryHandler();
    template <std::size_t R>
    void GunEquipHandler();
    template <std::size_t R>
    void SightsUpgradeHandler();
    template <std::size_t R>
    void SilencersUpgradeHandler();
    template <std::size_t R>
    void SubPageBackHandler();
    template <std::size_t R>
    void ChoiceSelectHandler();
    template <std::size_t R>
    void ChoiceEquipHandler();

    // The loading bar's fill for a load's progress: clamp01(progress / 0.9).
    static float loading_bar_fill(float progress);
    // The key that must read "True" before build index `index` may be launched (null: always open).
    static const char* unlock_key_of(int index);

    static void reflect(TypeBuilder<MainMenu>& t);
    static void reflect_shops(TypeBuilder<MainMenu>& t);

    struct PageRow;
    struct SidePageRow;
    struct LevelStartRow;
    struct LevelPurchaseRow;
    struct LevelVariantRow;
    struct LoadoutOpenerRow;

private:
    void switch_pages(const PageRow& row);
    void switch_side_page(const SidePageRow& row);
    void launch(const LevelStartRow& row);
    void request_interstitial(const LevelStartRow& row);
    void buy_level(const LevelPurchaseRow& row);
    void open_loadout_page(const LoadoutOpenerRow& row);
    void select_primary_preview();
    void show_zombie_records();
    void set_main_screen_set_active(bool active);
    void set_blur(bool on);
    void set_sun_flare(bool on);
    bool begin_launch(int index, const char* who);
    void start_load(int index);
    void open_profile_address();
    void show_tank(std::size_t row);
    void select_tank(std::size_t row);
    void buy_tank(std::size_t row);
    void set_garage_look(bool open);
    void close_tank_question();
    void open_buy_page(std::size_t item);
    void buy_item(std::size_t item);
    void preview(std::size_t row);
    void open_sub_page(std::size_t weapon, bool sights);
    void close_sub_page(std::size_t weapon);
    void select_choice(std::size_t group, std::size_t choice);
    void equip_choice(std::size_t group, std::size_t choice);
    void equip_gun(std::size_t gun);
    void restore_from_loadout_page();
    void paint_button(GameObject* button, bool chosen, const char* chosen_label, const char* other_label);

    // Start-up steps.
    void write_first_run_loadout();
    void show_equipped_tank();
    void unlock_bought_items();
    void open_earned_levels();

    bool launch_started_ = false;
    std::vector<std::unique_ptr<InterstitialAdFlow>> launch_flows_;
};

// Adds `amount` coins through the profile's update pattern, stopping at the largest balance the
// 32-bit count can hold.
void add_coins(int amount);

}  // namespace fps
