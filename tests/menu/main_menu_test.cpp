// The main menu: its handler names, the start-up from the store, page and side-page switches,
// level purchase, level launch through the interstitial step, the follow reward and the loadout
// openers.

#include "menu/menu_fixture.h"

#include "menu/saved_keys.h"
#include "platform/core/layers.h"
#include "platform/data/scene_file.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/services/app_services.h"
#include "progress/player_profile.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <set>

namespace fps::test {
namespace {

// Every operation the menu's buttons and steps are bound to by name, spelt as the scene binds them.
const std::set<std::string> kHandlers{
    // level selection and detail pages
    "Mission1SelectPageNextButton",
    "Mission2SelectPageBackButton",
    "Mission2SelectPageNextButton",
    "Mission3SelectPageBackButton",
    "Mission3SelectPageNextButton",
    "Mission4SelectPageBackButton",
    "Mission4SelectPageNextButton",
    "Mission5SelectPageBackButton",
    "Mission5SelectPageNextButton",
    "Mission6SelectPageBackButton",
    "Mission1PageSelectButton",
    "Mission2PageSelectButton",
    "Mission3PageSelectButton",
    "Mission1PageBackButton",
    "Mission2PageBackButton",
    "Mission3PageBackButton",
    "FirstLevelCinematicPageSelectButton",
    "FirstLevelNewPageSelectButton",
    "ShouldFinishPreviousMissionButton",
    "ShouldFinishPreviousMissionBackButton",
    // level purchase
    "BuyThirdLevel",
    "BuyFourthLevel",
    "BuyMissionsBackButton",
    "AcceptBuyThirdLevel",
    "AcceptBuyFourthLevel",
    "BuyMissionsNoEnoughCoinsBackButton",
    "BuyMissionsNoEnoughCoinsShopButton",
    // level start
    "FirstLevelCinematicButton",
    "FirstLevelNewButton",
    "SecondLevelButton",
    "ThirdLevelCinematicButton",
    "ThirdLevelButton",
    "FourthLevelCinematicButton",
    "FourthLevelButton",
    "FifthLevelButton",
    "ZombieLevelButton",
    "TutorialButton",
    "LoadLevel",
    "LoadAsynchronously",
    "FirstLevelNewPassedTest",
    // navigation and side pages
    "TapForStart",
    "StartGameButton",
    "StoryModeSelectButton",
    "ZombieModeSelectButton",
    "StartGameBackButton",
    "StartGameCancelButton",
    "CoinButton",
    "CoinPageCancelButton",
    "AboutUsOpen",
    "AboutUsClsoe",
    "OptionsPageOpen",
    "OptionsPageClose",
    "PlayerProfileOpen",
    "PlayerProfileClose",
    "HeartsBuyPageOpen",
    "HeartsBuyPageClose",
    "AchiviementButton",
    "AchievementCancelButton",
    "HeartsNoEnoughCoinCloseButton",
    "HeartsNoEnoughCoinShopButton",
    // social link
    "InstagramButton",
    "FollowInstagram",
    "InstagramFollowPageClose",
    "FollowInstagramDelay",
    // loadout openers and their page-opening steps
    "WeaponSelectButton",
    "FirstLevelNewPageNextButton",
    "ThirdLevelPageNextButton",
    "FifthLevelPageNextButton",
    "ZombieLevelPageNextButton",
    "ZombieSecondLevelNotPassedPageCloseButton",
    "WeaponsPageOpenDelay",
    "FirstLevelNewWeaponsPageOpenDelay",
    "ThirdLevelWeaponsPageOpenDelay",
    "FifthLevelWeaponsPageOpenDelay",
    "ZombieLevelWeaponsPageOpenDelay",
    // tank garage and tank shop
    "TankGarageButton",
    "TankGarageBackButton",
    "TankPageGoToShop",
    "M1A2TankNextButton",
    "M1A2TankPreviousButton",
    "T54TankNextButton",
    "T54TankPreviousButton",
    "T90TankNextButton",
    "T90TankPreviousButton",
    "MerkavaTankNextButton",
    "MerkavaTankPreviousButton",
    "M1A2TankSelectButton",
    "T54TankSelectButton",
    "T90TankSelectButton",
    "MerkavaTankSelectButton",
    "BuyT54Tank",
    "BuyT90Tank",
    "BuyMerkavaTank",
    "BuyTankBackButton",
    "TankBuyPageNoEnoughCoinsBackButton",
    "AcceptBuyT54Tank",
    "AcceptBuyT90Tank",
    "AcceptBuyMerkavaTank",
    // gun and attachment shop
    "BuyRifle3",
    "BuySniperRifle",
    "BuyPistol2",
    "BuySMG",
    "BuyRifle1Sight1",
    "BuyRifle1Sight2",
    "BuyRifle1Sight3",
    "BuyRifle1Sight4",
    "BuyRifle1Sight5",
    "BuyRifle1Sight6",
    "BuyRifle1Silencer1",
    "BuyRifle1Silencer2",
    "BuyRifle1Silencer3",
    "BuyRifle3Sight1",
    "BuyRifle3Sight2",
    "BuyRifle3Sight3",
    "BuyRifle3Sight4",
    "BuyRifle3Sight5",
    "BuyRifle3Sight6",
    "BuyRifle3Silencer1",
    "BuyRifle3Silencer2",
    "BuyRifle3Silencer3",
    "BuySniperRifleSight2",
    "BuySniperRifleSight3",
    "BuySniperRifleSilencer1",
    "BuySniperRifleSilencer2",
    "BuySniperRifleSilencer3",
    "BuyPistol1Sight1",
    "BuyPistol1Sight2",
    "BuyPistol1Silencer1",
    "BuyPistol1Silencer2",
    "BuyPistol1Silencer3",
    "BuySMGSight1",
    "BuySMGSight2",
    "BuySMGSight3",
    "BuySMGSilencer1",
    "BuySMGSilencer2",
    "AcceptBuyRifle3Button",
    "AcceptBuySniperRifleButton",
    "AcceptBuyPistol2Button",
    "AcceptBuySMGButton",
    "AcceptBuyRifle1Sight1Button",
    "AcceptBuyRifle1Sight2Button",
    "AcceptBuyRifle1Sight3Button",
    "AcceptBuyRifle1Sight4Button",
    "AcceptBuyRifle1Sight5Button",
    "AcceptBuyRifle1Sight6Button",
    "AcceptBuyRifle1Silencer1Button",
    "AcceptBuyRifle1Silencer2Button",
    "AcceptBuyRifle1Silencer3Button",
    "AcceptBuyRifle3Sight1Button",
    "AcceptBuyRifle3Sight2Button",
    "AcceptBuyRifle3Sight3Button",
    "AcceptBuyRifle3Sight4Button",
    "AcceptBuyRifle3Sight5Button",
    "AcceptBuyRifle3Sight6Button",
    "AcceptBuyRifle3Silencer1Button",
    "AcceptBuyRifle3Silencer2Button",
    "AcceptBuyRifle3Silencer3Button",
    "AcceptBuySniperRifleSight2Button",
    "AcceptBuySniperRifleSight3Button",
    "AcceptBuySniperRifleSilencer1Button",
    "AcceptBuySniperRifleSilencer2Button",
    "AcceptBuySniperRifleSilencer3Button",
    "AcceptBuyPistol1Sight1Button",
    "AcceptBuyPistol1Sight2Button",
    "AcceptBuyPistol1Silencer1Button",
    "AcceptBuyPistol1Silencer2Button",
    "AcceptBuyPistol1Silencer3Button",
    "AcceptBuySMGSight1Button",
    "AcceptBuySMGSight2Button",
    "AcceptBuySMGSight3Button",
    "AcceptBuySMGSilencer1Button",
    "AcceptBuySMGSilencer2Button",
    "BuyGunsCancelButton",
    "GunsNoEnoughCoinsBackButton",
    "GunsNoEnoughCoinsShopButton",
    // weapon preview, list halves and attachment sub-pages
    "Rifle1Button",
    "Rifle2Button",
    "Rifle3Button",
    "Pistol1Button",
    "Pistol2Button",
    "SniperRifle1Button",
    "SMG1Button",
    "RiflesButton",
    "PistolsButton",
    "SniperRiflesButton",
    "SMGsButton",
    "WeaponSelectBackRiflesPage",
    "WeaponSelectNextPistolsPage",
    "Rifle1SightsUpgradeButton",
    "Rifle1SilencersUpgradeButton",
    "Rifle1SightsBackButton",
    "Rifle1Sight1SelectButton",
    "Rifle1Sight1EquipButton",
    "Rifle1Sight2SelectButton",
    "Rifle1Sight2EquipButton",
    "Rifle1Sight3SelectButton",
    "Rifle1Sight3EquipButton",
    "Rifle1Sight4SelectButton",
    "Rifle1Sight4EquipButton",
    "Rifle1Sight5SelectButton",
    "Rifle1Sight5EquipButton",
    "Rifle1Sight6SelectButton",
    "Rifle1Sight6EquipButton",
    "Rifle1SightNoneSelectButton",
    "Rifle1SightNoneEquipButton",
    "Rifle1Silencer1SelectButton",
    "Rifle1Silencer1EquipButton",
    "Rifle1Silencer2SelectButton",
    "Rifle1Silencer2EquipButton",
    "Rifle1Silencer3SelectButton",
    "Rifle1Silencer3EquipButton",
    "Rifle1SilencerNoneSelectButton",
    "Rifle1SilencerNoneEquipButton",
    "Rifle2SightsUpgradeButton",
    "Rifle2SilencersUpgradeButton",
    "Rifle2SightsBackButton",
    "Rifle2Sight1SelectButton",
    "Rifle2Sight1EquipButton",
    "Rifle2Sight2SelectButton",
    "Rifle2Sight2EquipButton",
    "Rifle2Sight3SelectButton",
    "Rifle2Sight3EquipButton",
    "Rifle2Sight4SelectButton",
    "Rifle2Sight4EquipButton",
    "Rifle2Sight5SelectButton",
    "Rifle2Sight5EquipButton",
    "Rifle2Sight6SelectButton",
    "Rifle2Sight6EquipButton",
    "Rifle2SightNoneSelectButton",
    "Rifle2SightNoneEquipButton",
    "Rifle2Silencer1SelectButton",
    "Rifle2Silencer1EquipButton",
    "Rifle2Silencer2SelectButton",
    "Rifle2Silencer2EquipButton",
    "Rifle2Silencer3SelectButton",
    "Rifle2Silencer3EquipButton",
    "Rifle2SilencerNoneSelectButton",
    "Rifle2SilencerNoneEquipButton",
    "Rifle3SightsUpgradeButton",
    "Rifle3SilencersUpgradeButton",
    "Rifle3SightsBackButton",
    "Rifle3Sight1SelectButton",
    "Rifle3Sight1EquipButton",
    "Rifle3Sight2SelectButton",
    "Rifle3Sight2EquipButton",
    "Rifle3Sight3SelectButton",
    "Rifle3Sight3EquipButton",
    "Rifle3Sight4SelectButton",
    "Rifle3Sight4EquipButton",
    "Rifle3Sight5SelectButton",
    "Rifle3Sight5EquipButton",
    "Rifle3Sight6SelectButton",
    "Rifle3Sight6EquipButton",
    "Rifle3SightNoneSelectButton",
    "Rifle3SightNoneEquipButton",
    "Rifle3Silencer1SelectButton",
    "Rifle3Silencer1EquipButton",
    "Rifle3Silencer2SelectButton",
    "Rifle3Silencer2EquipButton",
    "Rifle3Silencer3SelectButton",
    "Rifle3Silencer3EquipButton",
    "Rifle3SilencerNoneSelectButton",
    "Rifle3SilencerNoneEquipButton",
    "SniperRifleSightsUpgradeButton",
    "SniperRifleSilencersUpgradeButton",
    "SniperRifleSightsBackButton",
    "SniperRifleSight1SelectButton",
    "SniperRifleSight1EquipButton",
    "SniperRifleSight2SelectButton",
    "SniperRifleSight2EquipButton",
    "SniperRifleSight3SelectButton",
    "SniperRifleSight3EquipButton",
    "SniperRifleSightNoneSelectButton",
    "SniperRifleSightNoneEquipButton",
    "SniperRifleSilencer1SelectButton",
    "SniperRifleSilencer1EquipButton",
    "SniperRifleSilencer2SelectButton",
    "SniperRifleSilencer2EquipButton",
    "SniperRifleSilencer3SelectButton",
    "SniperRifleSilencer3EquipButton",
    "SniperRifleSilencerNoneSelectButton",
    "SniperRifleSilencerNoneEquipButton",
    "Pistol1SightsUpgradeButton",
    "Pistol1SilencersUpgradeButton",
    "Pistol1SightsBackButton",
    "Pistol1Sight1SelectButton",
    "Pistol1Sight1EquipButton",
    "Pistol1Sight2SelectButton",
    "Pistol1Sight2EquipButton",
    "Pistol1SightNoneSelectButton",
    "Pistol1SightNoneEquipButton",
    "Pistol1Silencer1SelectButton",
    "Pistol1Silencer1EquipButton",
    "Pistol1Silencer2SelectButton",
    "Pistol1Silencer2EquipButton",
    "Pistol1Silencer3SelectButton",
    "Pistol1Silencer3EquipButton",
    "Pistol1SilencerNoneSelectButton",
    "Pistol1SilencerNoneEquipButton",
    "SMGSightsUpgradeButton",
    "SMGSilencersUpgradeButton",
    "SMGSightsBackButton",
    "SMGSight1SelectButton",
    "SMGSight1EquipButton",
    "SMGSight2SelectButton",
    "SMGSight2EquipButton",
    "SMGSight3SelectButton",
    "SMGSight3EquipButton",
    "SMGSightNoneSelectButton",
    "SMGSightNoneEquipButton",
    "SMGSilencer1SelectButton",
    "SMGSilencer1EquipButton",
    "SMGSilencer2SelectButton",
    "SMGSilencer2EquipButton",
    "SMGSilencerNoneSelectButton",
    "SMGSilencerNoneEquipButton",
    "WeaponSelectCancelButton",
    "FirstLevelNewGunSelectPageBackButton",
    // gun equip buttons
    "Rifle1EquipedButton",
    "Rifle2EquipedButton",
    "Rifle3EquipedButton",
    "SniperRifleEquipedButton",
    "Pistol1EquipedButton",
    "Pistol2EquipedButton",
    "SMGEquipedButton",
};
// The handlers that run over several frames. Each name must also be in kHandlers, because the
// registry test walks that set and looks up here whether the method has to be a routine; the scene
// test leaves these out, as they need no button.
const std::set<std::string> kRoutines{"LoadAsynchronously",
                                      "FollowInstagramDelay",
                                      "WeaponsPageOpenDelay",
                                      "FirstLevelNewWeaponsPageOpenDelay",
                                      "ThirdLevelWeaponsPageOpenDelay",
                                      "FifthLevelWeaponsPageOpenDelay",
                                      "ZombieLevelWeaponsPageOpenDelay"};

// The lookup's result is dereferenced unchecked, so the MainMenu type has to be registered before
// any test calls this.
const TypeInfo& menu_type() {
    return *TypeRegistry::instance().find("MainMenu");
}

// Checks both directions. The first loop finds handlers that lost their registration, the second
// finds methods registered without being listed. A new menu handler therefore has to be added to
// kHandlers, and to kRoutines if it is a routine.
TEST(MainMenuHandlers, EveryHandlerIsRegisteredUnderItsNameAndNothingElseIs) {
    const TypeInfo& type = menu_type();
    for (const std::string& name : kHandlers) {
        const MethodInfo* m = type.find_method(name);
        ASSERT_NE(m, nullptr) << name << " is not registered";
        // The comparison holds both ways: a routine registered as a plain method fails, and so
        // does a plain method registered as a routine.
        EXPECT_EQ(m->is_routine, kRoutines.count(name) == 1) << name;
        const bool takes_index = name == "LoadLevel" || name == "LoadAsynchronously";
        EXPECT_EQ(m->param_type, takes_index ? "int" : "") << name;
    }
    std::set<std::string> seen;
    for (const MethodInfo& m : type.methods) {
        EXPECT_TRUE(kHandlers.count(m.name)) << m.name << " is registered but is no handler of the menu";
        // insert reports false in second when the name was already there, which is how a double
        // registration shows; find_method alone would not reveal it.
        EXPECT_TRUE(seen.insert(m.name).second) << m.name << " is registered twice";
    }
}

// The real scene: every menu handler a player can use has a button, and the test grant has none.
TEST_F(MenuTest, TheMenuSceneBindsEveryPlayerHandlerAndNeverTheTestGrant) {
    // Walks every root of the real scene and gathers the method names bound to MainMenu. Buttons
    // on hidden pages have to be taken in too, since many of the menu's pages are closed at start.
    load_menu_scene();
    std::set<std::string> bound;
    for (GameObject* root : scene().roots())
        for (Button* b : root->get_components_in_children<Button>(true))
            for (const UiBinding& binding : b->on_click)
                if (binding.component == "MainMenu") bound.insert(binding.method);
    EXPECT_EQ(bound.count("FirstLevelNewPassedTest"), 0u) << "the 50000-coin grant must not reach players";
    // A set holds each name once, so a count of 1 means at least one button and several buttons
    // may share a handler. Routines, the test grant and LoadLevel are exempt from having one.
    for (const std::string& name : kHandlers) {
        if (kRoutines.count(name) || name == "FirstLevelNewPassedTest" || name == "LoadLevel") continue;
        EXPECT_EQ(bound.count(name), 1u) << name << " has no button in the menu scene";
    }
}

// ---- start-up ---------------------------------------------------------------------------------------------

const char* const kFirstRunKeys[] = {
    "Rifle1Equip",
    "Rifle1DefaultSightEquip",
    "Rifle1SightsCanShow",
    "Rifle1DefaultSilencerEquip",
    "Rifle3DefaultSightEquip",
    "Rifle3SightsCanShow",
    "Rifle3DefaultSilencerEquip",
    "SniperRifleSight1Equip",
    "SniperRifleSightsCanShow",
    "SniperRifleDefaultSilencerEquip",
    "Pistol1Equip",
    "Pistol1DefaultSightEquip",
    "Pistol1DefaultSilencerEquip",
    "SMGDefaultSightEquip",
    "SMGDefaultSilencerEquip",
};

// Builds base names such as Rifle1Sight1 that serve twice: with Bought added they are store keys,
// and inside Shop/ paths they name the buy button and the equip button.
std::vector<std::string> sold_attachments() {
    std::vector<std::string> out;
    struct W {
        const char* weapon;
        std::vector<int> sights, silencers;
    };
    // The sniper rifle's sights start at 2 because its sight 1 belongs to the first-run loadout
    // and is not sold. Rifle2 and Pistol2 have no attachments for sale here. The rows add up to 33
    // names.
    for (const W& w : {W{"Rifle1", {1, 2, 3, 4, 5, 6}, {1, 2, 3}}, W{"Rifle3", {1, 2, 3, 4, 5, 6}, {1, 2, 3}},
                       W{"SniperRifle", {2, 3}, {1, 2, 3}}, W{"Pistol1", {1, 2}, {1, 2, 3}},
                       W{"SMG", {1, 2, 3}, {1, 2}}}) {
        for (int n : w.sights) out.push_back(std::string(w.weapon) + "Sight" + std::to_string(n));
        for (int n : w.silencers) out.push_back(std::string(w.weapon) + "Silencer" + std::to_string(n));
    }
    return out;
}

// Reads the component's enabled flag, which the locks and purchases switch. It says nothing about
// interactable, the separate flag that the launch and follow tests look at. An object without a
// Button counts as not enabled.
bool enabled_button(GameObject* o) {
    Button* b = o->get_component<Button>();
    return b && b->enabled();
}

// Starts the menu with an empty store and checks both results of the first run: the keys it writes
// and the state it then shows from them.
TEST_F(MenuTest, AFreshInstallGetsTheFirstRunLoadoutAndTankAndShowsTheM1A2Only) {
    Time::set_time_scale(0);  // a level's page left the time stopped
    start(load_start_up_fixture());

    EXPECT_EQ(Time::time_scale(), 1.0f);
    for (const char* key : kFirstRunKeys) EXPECT_EQ(Prefs::get_string(key), "On") << key;
    // These keys must be absent, not merely Off, so a first run that wrote a value for each weapon
    // or tank would fail here.
    for (const char* key :
         {"Rifle2Equip", "Pistol2Equip", "Rifle1SilencersCanShow", "SniperRifleEquip", "T90"})
        EXPECT_FALSE(Prefs::has_key(key)) << key;
    // The two FirstTime flags are what keeps a later start from writing the loadout and the tank
    // again; the next test sets them by hand to get that case.
    EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeGunSelect), "True");
    EXPECT_EQ(Prefs::get_string(saved_key::FirstTimeTankSelect), "True");
    EXPECT_EQ(Prefs::get_string(saved_key::AbramsBF3), "On");

    EXPECT_TRUE(shown("Garage/M1A2TankObj"));
    EXPECT_TRUE(shown("Garage/TankM1A2ButtonsGroup"));
    // The label's spelling is the game's own text and has to be matched as it stands.
    EXPECT_EQ(at("Garage/TankM1A2SelectButton/Label")->get_component<Text>()->text, "Equiped");
    for (const char* t : {"T54", "T90", "Merkava"}) {
        EXPECT_FALSE(shown(std::string("Garage/") + t + "TankObj")) << t;
        EXPECT_EQ(at(std::string("Garage/Tank") + t + "SelectButton/Label")->get_component<Text>()->text,
                  "Select");
        // An unsold tank keeps its select button disabled and its buy button visible. The two
        // switch together, and the purchase test below relies on the same pair.
        EXPECT_FALSE(enabled_button(at(std::string("Garage/Tank") + t + "SelectButton"))) << t;
        EXPECT_TRUE(shown(std::string("Garage/Buy") + t + "FirstButton")) << t;
    }
    for (const std::string& a : sold_attachments()) {
        EXPECT_TRUE(shown("Shop/" + a + "BuyButton")) << a;
        EXPECT_FALSE(enabled_button(at("Shop/" + a + "Equip"))) << a;
    }
    for (const char* lock : {"FirstLevelNewLock", "SecondLevelLock", "ThirdLevelLock", "FourthLevelLock"})
        EXPECT_TRUE(shown(std::string("Levels/") + lock)) << lock;
    // The follow button depends on a key that the first run does not set, so it stays hidden on a
    // fresh install.
    EXPECT_FALSE(shown("FollowInstagramButton"));
}

TEST_F(MenuTest, ALaterStartRewritesNoLoadoutOrTankKey) {
    Prefs::set_string("FirstTimeGunSelect", "True");
    Prefs::set_string("FirstTimeTankSelect", "True");
    // The stored values are the reverse of what a first run writes, so any rewrite would turn an
    // Off back to On and show.
    Prefs::set_string("Rifle1Equip", "Off");
    Prefs::set_string("Rifle3Equip", "On");
    Prefs::set_string("Rifle1DefaultSightEquip", "Off");
    Prefs::set_string("AbramsBF3", "Off");
    Prefs::set_string("T90", "On");
    start(load_start_up_fixture());

    EXPECT_EQ(Prefs::get_string(saved_key::Rifle1Equip), "Off");
    EXPECT_EQ(Prefs::get_string(saved_key::Rifle1DefaultSightEquip), "Off");
    EXPECT_EQ(Prefs::get_string(saved_key::AbramsBF3), "Off");
    // Not even a missing key is filled in: Pistol1Equip was never set here and has to stay absent.
    EXPECT_FALSE(Prefs::has_key(saved_key::Pistol1Equip));
    EXPECT_TRUE(shown("Garage/T90TankObj"));
    EXPECT_TRUE(shown("Garage/TankT90ButtonsGroup"));
    EXPECT_FALSE(shown("Garage/M1A2TankObj"));
    EXPECT_EQ(at("Garage/TankT90SelectButton/Label")->get_component<Text>()->text, "Equiped");
}

// Each tank is shown by its own key, with no choice made between them, so a store holding two
// equipped tanks shows two models with both button groups and both labels. The M1A2 stays hidden,
// as its key is absent and the first-run flag keeps it from being written.
TEST_F(MenuTest, TwoEquippedTankKeysShowBothTanks) {
    Prefs::set_string("FirstTimeTankSelect", "True");
    Prefs::set_string("T54", "On");
    Prefs::set_string("Merkava", "On");
    start(load_start_up_fixture());
    for (const char* t : {"T54", "Merkava"}) {
        EXPECT_TRUE(shown(std::string("Garage/") + t + "TankObj")) << t;
        EXPECT_TRUE(shown(std::string("Garage/Tank") + t + "ButtonsGroup")) << t;
        EXPECT_EQ(at(std::string("Garage/Tank") + t + "SelectButton/Label")->get_component<Text>()->text,
                  "Equiped");
    }
    EXPECT_FALSE(shown("Garage/M1A2TankObj"));
}

TEST_F(MenuTest, BoughtItemsAreUnlockedOnlyByExactlyTrue) {
    struct Case {
        const char* value;
        bool unlocked;
    };
    // The values are near misses of the exact word: another case, a leading space, and the On that
    // the equip keys use. None of them may count as bought.
    for (const Case& c : {Case{"True", true}, Case{"true", false}, Case{" True", false}, Case{"On", false}}) {
        SCOPED_TRACE(c.value);
        // Clearing the store also removes the first-run flags, so each row begins as a fresh
        // install with only its Bought keys added.
        Prefs::delete_all();
        for (const char* t : {"T54", "T90", "Merkava"})
            Prefs::set_string(std::string(t) + "TankBought", c.value);
        for (const char* g : {"Rifle3", "SniperRifle", "Pistol2", "SMG"})
            Prefs::set_string(std::string(g) + "Bought", c.value);
        for (const std::string& a : sold_attachments()) Prefs::set_string(a + "Bought", c.value);
        start(load_start_up_fixture());

        for (const char* t : {"T54", "T90", "Merkava"}) {
            // The buy button and the select button must be in opposite states for the same key, so
            // one value is tested from both sides.
            EXPECT_EQ(shown(std::string("Garage/Buy") + t + "FirstButton"), !c.unlocked) << t;
            EXPECT_EQ(enabled_button(at(std::string("Garage/Tank") + t + "SelectButton")), c.unlocked) << t;
        }
        for (const char* g : {"Rifle3", "SniperRifle", "Pistol2", "SMG"}) {
            EXPECT_EQ(shown(std::string("Shop/") + g + "BuyButton"), !c.unlocked) << g;
            EXPECT_EQ(enabled_button(at(std::string("Shop/") + g + "EquipButton")), c.unlocked) << g;
        }
        for (const std::string& a : sold_attachments()) {
            EXPECT_EQ(shown("Shop/" + a + "BuyButton"), !c.unlocked) << a;
            EXPECT_EQ(enabled_button(at("Shop/" + a + "Equip")), c.unlocked) << a;
        }
        // The old scene goes before the next row starts, because otherwise two menus would be
        // there and a path could find the earlier one. The list is copied as destroying may change
        // it, and the step lets the removal finish.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

TEST_F(MenuTest, EachLevelOpensByItsOwnKeyPurchaseAndProgressIndependent) {
    struct Case {
        const char* key;
        const char* lock;
        const char* select_button;
    };
    // The names do not line up by number. Mission2 and the FirstLevelNew lock open with
    // FifthLevelHasPassed, Mission3 opens with FirstLevelNewHasPassed, and Mission4 and Mission5
    // open by purchase alone.
    const Case cases[] = {{"FifthLevelHasPassed", "FirstLevelNewLock", "Mission2SelectButton"},
                          {"FirstLevelNewHasPassed", "SecondLevelLock", "Mission3SelectButton"},
                          {"ThirdLevelBought", "ThirdLevelLock", "Mission4SelectButton"},
                          {"FourthLevelBought", "FourthLevelLock", "Mission5SelectButton"}};
    for (const Case& open : cases) {
        SCOPED_TRACE(open.key);
        Prefs::delete_all();
        Prefs::set_string(open.key, "True");
        start(load_start_up_fixture());
        for (const Case& c : cases) {
            // Compares addresses, not contents, so both loops must go over this same array by
            // reference; a copy in either loop would make every lock look closed.
            const bool is_open = &c == &open;
            EXPECT_EQ(shown(std::string("Levels/") + c.lock), !is_open) << c.lock;
            // The other three levels are checked as well, so a key that opened a second level, or
            // a purchase that also needed progress, would fail.
            EXPECT_EQ(enabled_button(at(std::string("Levels/") + c.select_button)), is_open)
                << c.select_button;
        }
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

TEST_F(MenuTest, TheFollowButtonShowsOnlyWhileItsKeyReadsTrue) {
    for (const char* value : {"True", "False", ""}) {
        SCOPED_TRACE(value);
        Prefs::delete_all();
        if (*value) Prefs::set_string("InstaFollowButtonCanShow", value);
        start(load_start_up_fixture());
        // Only the exact text True shows the button. A stored False hides it, and so does a key
        // that was never written.
        EXPECT_EQ(shown("FollowInstagramButton"), std::string(value) == "True");
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

// ---- page switches ----------------------------------------------------------------------------------------

// Each row starts from the opposite state, so every switch the handler should make shows.
TEST_F(MenuTest, PageHandlersSwitchExactlyTheirRowsPages) {
    // on and off list the pages that must end up active and inactive. A page missing from both is
    // not checked, so a new switch in a handler needs an entry here before this test can see it.
    struct Case {
        const char* handler;
        std::vector<std::string> on, off;
    };
    const std::string C = "Canvas/", SM = "Canvas/SelectMission/";
    const Case cases[] = {
        {"TapForStart", {C + "MainMenuButtons"}, {C + "FirstStartButton"}},
        {"StartGameButton", {C + "MainMenuButtons", C + "StoryAndZombieChoosePage"}, {}},
        {"StoryModeSelectButton", {C + "SelectMission"}, {C + "StoryAndZombieChoosePage"}},
        {"ZombieModeSelectButton", {C + "ZombieModePage"}, {C + "StoryAndZombieChoosePage"}},
        {"StartGameBackButton",
         {C + "StoryAndZombieChoosePage"},
         {C + "SelectMission", C + "ZombieModePage"}},
        {"StartGameCancelButton",
         {C + "MainMenuButtons"},
         {C + "SelectMission", C + "StoryAndZombieChoosePage", C + "ZombieModePage"}},
        {"Mission1SelectPageNextButton",
         {SM + "Mission2SelectPage"},
         {SM + "Mission1SelectPage", SM + "Mission3SelectPage"}},
        {"Mission2SelectPageBackButton",
         {SM + "Mission1SelectPage"},
         {SM + "Mission2SelectPage", SM + "Mission3SelectPage"}},
        {"Mission2SelectPageNextButton",
         {SM + "Mission3SelectPage"},
         {SM + "Mission1SelectPage", SM + "Mission2SelectPage"}},
        {"Mission3SelectPageBackButton",
         {SM + "Mission2SelectPage"},
         {SM + "Mission1SelectPage", SM + "Mission3SelectPage"}},
        {"Mission3SelectPageNextButton", {SM + "Mission4SelectPage"}, {SM + "Mission3SelectPage"}},
        {"Mission4SelectPageBackButton", {SM + "Mission3SelectPage"}, {SM + "Mission4SelectPage"}},
        {"Mission4SelectPageNextButton", {SM + "Mission5SelectPage"}, {SM + "Mission4SelectPage"}},
        {"Mission5SelectPageBackButton", {SM + "Mission4SelectPage"}, {SM + "Mission5SelectPage"}},
        {"Mission5SelectPageNextButton", {SM + "Mission6SelectPage"}, {SM + "Mission5SelectPage"}},
        {"Mission6SelectPageBackButton", {SM + "Mission5SelectPage"}, {SM + "Mission6SelectPage"}},
        {"Mission1PageSelectButton", {SM + "Mission1Page"}, {}},
        {"Mission2PageSelectButton", {SM + "Mission2Page"}, {}},
        {"Mission3PageSelectButton", {SM + "Mission3Page"}, {}},
        {"Mission1PageBackButton", {}, {SM + "Mission1Page"}},
        {"Mission2PageBackButton", {}, {SM + "Mission2Page"}},
        {"Mission3PageBackButton", {}, {SM + "Mission3Page"}},
        {"ShouldFinishPreviousMissionButton", {C + "ShouldFinishPreviousMissionPage"}, {}},
        {"ShouldFinishPreviousMissionBackButton", {}, {C + "ShouldFinishPreviousMissionPage"}},
        {"BuyThirdLevel", {C + "MissionsBuyPage", C + "MissionsBuyPage/ThirdLevelBuyButton"}, {}},
        {"BuyFourthLevel", {C + "MissionsBuyPage", C + "MissionsBuyPage/FourthLevelBuyButton"}, {}},
        {"BuyMissionsBackButton",
         {},
         {C + "MissionsBuyPage", C + "MissionsBuyPage/ThirdLevelBuyButton",
          C + "MissionsBuyPage/FourthLevelBuyButton"}},
        {"BuyMissionsNoEnoughCoinsBackButton",
         {},
         {C + "MissionsBuyPage", C + "MissionsBuyPage/ThirdLevelBuyButton",
          C + "MissionsBuyPage/FourthLevelBuyButton", C + "MissionsBuyNoEnoughCoinsPage"}},
        {"InstagramFollowPageClose", {}, {C + "InstagramFollowPage"}},
        {"ZombieSecondLevelNotPassedPageCloseButton", {}, {C + "ZombieSecondLevelNotPassedPage"}},
    };
    // One scene serves all rows. That works because each row first sets its own pages, so what an
    // earlier handler left behind does not matter to it.
    load_menu_scene();
    // Pages are checked by their own flag: the carousel pages sit under the selection screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        for (const auto& p : c.on) set_shown(p, false);
        for (const auto& p : c.off) set_shown(p, true);
        // The handler is called by its name, as a button would do it, so the registration is
        // exercised along with the switch.
        ASSERT_TRUE(call_method(menu, c.handler));
        for (const auto& p : c.on) EXPECT_TRUE(at(p)->active_self()) << p;
        for (const auto& p : c.off) EXPECT_FALSE(at(p)->active_self()) << p;
    }
    // No row clears the events, so this one check covers every handler of the table.
    EXPECT_TRUE(events().names().empty()) << "page switches send nothing";
}

// The side pages: cameras, page, the main screen set, the blur and the sun's flare, and one event.
TEST_F(MenuTest, SidePageHandlersDoTheirWholeRowAndSendTheirEventLast) {
    // Keep means the handler must not touch the switch. It is tested like the others, by checking
    // that the starting value is still there after the call.
    enum S { Keep, On, Off };
    struct Case {
        const char* handler;
        // On stands for the canvas camera on and the main camera off, Off for the reverse; the two
        // always swap together in the rows that touch them.
        S canvas_cam;
        const char* page;
        bool page_on;
        // buttons is the MainMenuButtons group, set is the group of nine main screen items listed
        // below, and blur and flare belong to the background camera and the sun.
        S buttons, set, blur, flare;
        const char* event;
    };
    const Case cases[] = {
        {"CoinButton", On, "Canvas/CoinBuyPage", true, Keep, Off, On, Keep, "CoinShopButton"},
        {"CoinPageCancelButton", Off, "Canvas/CoinBuyPage", false, Keep, On, Off, Keep, nullptr},
        {"AboutUsOpen", Keep, "Canvas/AboutUsPage", true, Keep, Off, On, Keep, "AboutUsButton"},
        {"AboutUsClsoe", Keep, "Canvas/AboutUsPage", false, Keep, On, Off, Keep, nullptr},
        {"OptionsPageOpen", Keep, "OptionsMenu/OptionsPage", true, Off, Off, On, Off, "OptionsButton"},
        {"OptionsPageClose", Keep, "OptionsMenu/OptionsPage", false, On, On, Off, On, nullptr},
        {"PlayerProfileOpen", Keep, "PlayerProfile/PlayerProfilePage", true, Keep, Off, On, Keep, nullptr},
        {"PlayerProfileClose", Keep, "PlayerProfile/PlayerProfilePage", false, Keep, On, Off, Keep, nullptr},
        {"HeartsBuyPageOpen", Keep, "Canvas/HeartsBuyPage", true, Keep, Off, On, Keep, "HeartsBuyButton"},
        {"HeartsBuyPageClose", Keep, "Canvas/HeartsBuyPage", false, Keep, On, Off, Keep, nullptr},
        {"AchiviementButton", On, "PlayerProfile/AchievementPage", true, Keep, Off, On, Off, nullptr},
        {"AchievementCancelButton", Off, "PlayerProfile/AchievementPage", false, Keep, On, Off, On, nullptr},
        {"HeartsNoEnoughCoinCloseButton", Keep, "Canvas/HeartsBuyPage/HeartsNotEnoughCoinsPage", false, Keep,
         Keep, Keep, Keep, nullptr},
    };
    load_menu_scene();
    auto* blur = at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>();
    auto* light = at("World/sun")->get_component<Light>();
    // These nine objects are switched as one group, so each is checked by itself and the message
    // names the one that was left out. The spellings are the scene's own.
    const std::vector<std::string> set{"AchivementsButton", "PlayerProfileButton", "CoinsBuyButton",
                                       "ADwatchButton",     "AboutusButton",       "HeartsBuyButton",
                                       "RateUsButton",      "MainMenuMainButtons", "CurrentCoins"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // The opposite of every switch the row makes; what it keeps starts at a marker value.
        set_shown("World/MainCam", c.canvas_cam != Off);
        // The canvas camera starts on only for rows that must switch it off. Rows that keep the
        // cameras therefore start on the main camera, which the else branch below expects to find
        // still on.
        set_shown("World/CanvasCam", c.canvas_cam == Off);
        set_shown(c.page, !c.page_on);
        // A single expression covers three cases: the group starts hidden only for On, so On has
        // to show it, Off has to hide it and Keep has to leave it visible. The set and the blur
        // are prepared in the same way.
        set_shown("Canvas/MainMenuButtons", c.buttons != On);
        for (const auto& n : set) set_shown("Canvas/MainScreen/" + n, c.set != On);
        blur->set_enabled(c.blur != On);
        // For On the flare starts empty and has to be put back. For Off and Keep it starts as the
        // menu's own flare, so a removal and an untouched value can be told apart.
        light->flare = c.flare == On ? AssetRef<Flare>() : menu->SunFlare;
        events().clear();

        ASSERT_TRUE(call_method(menu, c.handler));
        if (c.canvas_cam != Keep) {
            EXPECT_EQ(at("World/CanvasCam")->active_self(), c.canvas_cam == On);
            EXPECT_EQ(at("World/MainCam")->active_self(), c.canvas_cam == Off);
        } else {
            EXPECT_TRUE(at("World/MainCam")->active_self());
        }
        EXPECT_EQ(at(c.page)->active_self(), c.page_on);
        EXPECT_EQ(at("Canvas/MainMenuButtons")->active_self(), c.buttons != Off);
        for (const auto& n : set) EXPECT_EQ(at("Canvas/MainScreen/" + n)->active_self(), c.set != Off) << n;
        EXPECT_EQ(blur->enabled(), c.blur != Off);
        EXPECT_EQ(static_cast<bool>(light->flare), c.flare != Off);
        if (c.flare == On) {
            // A flare being there is not enough: it has to be the one the menu holds in SunFlare,
            // not just some asset.
            EXPECT_EQ(light->flare, menu->SunFlare);
        }
        // The whole list is compared, so a second event or an event from a row without one fails,
        // not only a wrong name.
        EXPECT_EQ(events().names(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
}

TEST_F(MenuTest, TheHeartsShopsNoCoinsPageLeadsToTheCoinShopAndItsCloseRestoresTheMainScreen) {
    load_menu_scene();
    ASSERT_TRUE(tap("Canvas/MainScreen/HeartsBuyButton"));
    // The coins go to 0 with the hearts page already open, so the purchase has to go by the
    // balance at the moment of the tap.
    Prefs::set_int("Coins", 0);
    ASSERT_TRUE(tap("Canvas/HeartsBuyPage/Buy1HeartButton"));
    ASSERT_TRUE(shown("Canvas/HeartsBuyPage/HeartsNotEnoughCoinsPage"));
    ASSERT_TRUE(tap("Canvas/HeartsBuyPage/HeartsNotEnoughCoinsPage/CoinShopButton"));
    // The hearts page gives way to the coin shop without passing through the main screen: the main
    // screen items stay hidden and the blur stays on, and only the camera changes.
    EXPECT_FALSE(shown("Canvas/HeartsBuyPage"));
    EXPECT_TRUE(shown("Canvas/CoinBuyPage"));
    EXPECT_FALSE(shown("Canvas/MainScreen/CurrentCoins"));
    EXPECT_TRUE(at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled());
    EXPECT_TRUE(shown("World/CanvasCam"));
    // Two page openings, two events in the order of the taps. The refused purchase and the closing
    // of the hearts page add none.
    EXPECT_EQ(events().names(), (std::vector<std::string>{"HeartsBuyButton", "CoinShopButton"}));

    // Closing the coin shop returns to the main screen and not to the hearts page, so it has to
    // undo what both openings switched: items, blur and cameras.
    ASSERT_TRUE(tap("Canvas/CoinBuyPage/CloseButton"));
    EXPECT_TRUE(shown("Canvas/MainScreen/CurrentCoins"));
    EXPECT_FALSE(at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled());
    EXPECT_TRUE(shown("World/MainCam"));
    EXPECT_FALSE(shown("World/CanvasCam"));
}

TEST_F(MenuTest, ClosingTheSettingsPageAppliesTheStoredResolutionByTheSettingsPagesRule) {
    struct Case {
        const char* name;
        bool has_width;
        // The factor is the slider times the current width over the stored width: 1.2 x 1050 /
        // 2100 = 0.6. Without a usable stored width the current one takes its place, so the ratio
        // is 1 and a slider of 0.8 gives 0.8.
        float width, slider, factor;
    };
    // A width that is absent or 0 is measured against the screen (1050 wide here), like the
    // settings page does.
    const Case cases[] = {{"stored 1050, slider 1", true, 1050, 1, 1},
                          {"stored 2100, slider 1.2", true, 2100, 1.2f, 0.6f},
                          {"width 0", true, 0, 1, 1},
                          {"width absent", false, 0, 0.8f, 0.8f}};
    // The screen gets its size before the menu loads, so anything the menu reads from it at start
    // already sees 1050.
    Screen::current().set_size(1050, 600);
    load_menu_scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.has_width)
            Prefs::set_float("DefaultScreenWidth", c.width);
        else
            Prefs::delete_key("DefaultScreenWidth");
        Prefs::set_float("ResolutionSliderValue", c.slider);
        // 0.3 is no row's result, so a close that left the factor alone could not pass by chance.
        QualitySettings::current().set_resolution_scaling_fixed_dpi_factor(0.3f);
        menu->OptionsPageClose();
        EXPECT_FLOAT_EQ(QualitySettings::current().resolution_scaling_fixed_dpi_factor(), c.factor);
        // The row with width 0 is the reason for this check: dividing by the stored value would
        // give infinity, and the field on the menu has to stay finite as well as the applied
        // setting.
        EXPECT_TRUE(std::isfinite(menu->Screen_dpiScaleFactor));
    }
}

TEST_F(MenuTest, ZombieRecordsShowWavesAndMinutesAndSeconds) {
    struct Case {
        int waves;
        float seconds;
        const char* wave_text;
        const char* time_text;
    };
    // Seconds are cut, not rounded: 187.9 is 3 minutes and 7 seconds, and 59.99 stays 00:59
    // instead of becoming 00:60. Minutes do not roll over into hours, so 7505.5 seconds read
    // 125:05.
    const Case cases[] = {{7, 187.9f, "7", "03:07"},
                          {3, 59.99f, "3", "00:59"},
                          {20, 125 * 60 + 5.5f, "20", "125:05"},
                          {0, 300, "0", "00:00"}};  // no run finished: the scene's texts stay
    const std::string scene_wave_text = "0";
    const std::string scene_time_text = "00:00";
    load_menu_scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves);
        Prefs::set_int("ZombieFirstLevelWaveNumberRecord", c.waves);
        Prefs::set_float("ZombieFirstLevelTimeFinishedRecord", c.seconds);
        menu->ZombieModeSelectButton();
        EXPECT_EQ(menu->ZombieWaveNumberRecordText->text, c.wave_text);
        EXPECT_EQ(menu->ZombieTimeRecordText->text, c.time_text);
        // The texts are put back after each row. The last row expects them untouched, and without
        // this it would still find the 20 and 125:05 of the row before.
        menu->ZombieWaveNumberRecordText->text = scene_wave_text;
        menu->ZombieTimeRecordText->text = scene_time_text;
    }
}

TEST_F(MenuTest, LevelOnesVariantChoiceOnlyRecordsTheChoice) {
    load_menu_scene();
    // Neither key exists until a choice is made, so a game that never saw this page has no stored
    // variant at all.
    EXPECT_FALSE(Prefs::has_key(saved_key::FirstLevelCinematicPageSelect));
    EXPECT_FALSE(Prefs::has_key(saved_key::FirstLevelNewPageSelect));
    ASSERT_TRUE(call_method(menu, "FirstLevelNewPageSelectButton"));
    // Both keys are written on each choice, one On and the other Off. Writing only the chosen one
    // would leave two keys On after the player changes his mind.
    EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelCinematicPageSelect), "Off");
    EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelNewPageSelect), "On");
    ASSERT_TRUE(call_method(menu, "FirstLevelCinematicPageSelectButton"));
    EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelCinematicPageSelect), "On");
    EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelNewPageSelect), "Off");
    // An index of -1 means no scene was loaded: the choice is only stored, and starting the level
    // is left to another button.
    EXPECT_EQ(last_loaded_index(), -1);
}

// ---- level purchase ---------------------------------------------------------------------------------------

TEST_F(MenuTest, ALevelIsBoughtWithEnoughCoinsOnceAndOpensWithoutLeavingTheMenu) {
    // buy and accept are the two steps of a purchase: the first opens the page for that level, the
    // second checks the coins and pays. lock and select_button are paths under the mission
    // selection.
    struct Case {
        const char* buy;
        const char* accept;
        int price;
        const char* key;
        const char* lock;
        const char* select_button;
    };
    const std::string SM = "Canvas/SelectMission/";
    const Case cases[] = {
        {"BuyThirdLevel", "AcceptBuyThirdLevel", 5000, "ThirdLevelBought",
         "Mission4SelectPage/ThirdLevelLock", "Mission4SelectPage/Mission4SelectButton"},
        {"BuyFourthLevel", "AcceptBuyFourthLevel", 7000, "FourthLevelBought",
         "Mission5SelectPage/FourthLevelLock", "Mission5SelectPage/Mission5SelectButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        // Each row gets a new scene and an empty store, so the level bought by the first row is
        // not already open in the second.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
        Prefs::delete_all();
        load_menu_scene();
        // From here on the count of events covers the refused try, the purchase and the repeat,
        // which together must send exactly one.
        events().clear();

        // One coin short: the no-coins page over the purchase page, nothing written or paid.
        Prefs::set_int("Coins", c.price - 1);
        ASSERT_TRUE(call_method(menu, c.buy));
        ASSERT_TRUE(call_method(menu, c.accept));
        EXPECT_TRUE(shown("Canvas/MissionsBuyNoEnoughCoinsPage"));
        EXPECT_TRUE(shown("Canvas/MissionsBuyPage"));
        EXPECT_FALSE(Prefs::has_key(c.key));
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), c.price - 1);
        // Closes the no-coins page and the purchase page together, so the next try starts from the
        // same pages as the first.
        ASSERT_TRUE(call_method(menu, "BuyMissionsNoEnoughCoinsBackButton"));

        // Exactly the price buys and leaves nothing.
        Prefs::set_int("Coins", c.price);
        ASSERT_TRUE(call_method(menu, c.buy));
        ASSERT_TRUE(call_method(menu, c.accept));
        EXPECT_EQ(Prefs::get_string(c.key), "True");
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 0);
        // The balance lives in the store and in the profile's static copy, and a purchase has to
        // update both or the two would drift apart.
        EXPECT_EQ(PlayerProfile::coins, 0);
        // Read from the saved file and not from memory. If the key and the coins were saved
        // separately, a stop in between could leave the player charged without the level, or the
        // reverse.
        EXPECT_EQ(store_on_disk().get_string(c.key), "True") << "paid and bought reach the disk together";
        EXPECT_EQ(store_on_disk().get_int(saved_key::Coins), 0);
        EXPECT_FALSE(shown("Canvas/MissionsBuyPage"));
        EXPECT_FALSE(shown("Canvas/MissionsBuyNoEnoughCoinsPage"));
        // Checked by the object's own flag, because the carousel page it sits on may be closed at
        // this point.
        EXPECT_FALSE(at(SM + c.lock)->active_self());
        EXPECT_TRUE(enabled_button(at(SM + c.select_button)));
        ASSERT_EQ(events().events().size(), 1u);
        EXPECT_EQ(events().events()[0].name, "ItemsBought");
        EXPECT_EQ(events().events()[0].params.at("MissionsBought"), c.key);

        // A bought level is not sold again.
        Prefs::set_int("Coins", 20000);
        ASSERT_TRUE(call_method(menu, c.buy));
        ASSERT_TRUE(call_method(menu, c.accept));
        EXPECT_EQ(Prefs::get_int(saved_key::Coins), 20000);
        EXPECT_FALSE(shown("Canvas/MissionsBuyPage"));
        EXPECT_EQ(events().events().size(), 1u);
    }
}

TEST_F(MenuTest, TheLevelPurchasesNoCoinsShopButtonLeavesForTheCoinShop) {
    load_menu_scene();
    // The way in goes through real buttons, so the selection screen is truly open when the shop
    // button has to close it.
    ASSERT_TRUE(tap("Canvas/MainMenuButtons/StartButton"));
    ASSERT_TRUE(tap("Canvas/StoryAndZombieChoosePage/StoryModeButton"));
    ASSERT_TRUE(call_method(menu, "BuyFourthLevel"));
    ASSERT_TRUE(call_method(menu, "AcceptBuyFourthLevel"));  // 1000 coins of the first run
    // One tap closes the no-coins page, the purchase page and the mission selection, and brings
    // the main buttons back under the coin shop. A page left open here would still be there after
    // the shop is closed.
    ASSERT_TRUE(tap("Canvas/MissionsBuyNoEnoughCoinsPage/ShopButton"));
    EXPECT_FALSE(shown("Canvas/MissionsBuyPage"));
    EXPECT_FALSE(shown("Canvas/MissionsBuyNoEnoughCoinsPage"));
    EXPECT_FALSE(shown("Canvas/SelectMission"));
    EXPECT_TRUE(shown("Canvas/MainMenuButtons"));
    EXPECT_TRUE(shown("Canvas/CoinBuyPage"));
    EXPECT_EQ(events().names(), std::vector<std::string>{"CoinShopButton"});
}

TEST_F(MenuTest, TheTestGrantOpensLevelTwoAndNeverOverflowsTheCoins) {
    load_menu_scene();
    Prefs::set_int("Coins", 100);
    menu->FirstLevelNewPassedTest();
    // This is the key that opens the second level, and it is written just as a real win would
    // leave it for the menu.
    EXPECT_EQ(Prefs::get_string(saved_key::FirstLevelNewHasPassed), "True");
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 50100);
    // Adding 50000 here would pass the largest int by 30000, and signed overflow is undefined, so
    // the sum has to be held at INT_MAX. A further grant from the ceiling must leave it there.
    Prefs::set_int("Coins", INT_MAX - 20000);
    menu->FirstLevelNewPassedTest();
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), INT_MAX);
    menu->FirstLevelNewPassedTest();
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), INT_MAX);
    EXPECT_EQ(PlayerProfile::coins, INT_MAX);
}

// ---- level launch
// ------------------------------------------------------------------------------------------

std::string story_zone() {
    // Read from the settings at the call, so the expected zone follows the configuration and is
    // not repeated here as a literal.
    return Settings::current().text(setting_keys::kAdZoneStoryInterstitial).reveal();
}
std::string zombie_zone() {
    return Settings::current().text(setting_keys::kAdZoneZombieInterstitial).reveal();
}

// One start handler with what it needs and what it leads to. index is the build index that must be
// loaded, and zombie picks which of the two ad zones the request has to name.
struct LaunchRow {
    const char* handler;
    const char* unlock_key;  // null: always open
    int index;
    const char* start_button;  // null: no ad, loads at once
    bool zombie;
};
// FirstLevelNewHasPassed opens two starts, and level one's variants both need FifthLevelHasPassed.
// Four of the starts have no ad step; the zombie start is the only one that asks in the zombie
// zone.
const LaunchRow kLaunches[] = {
    {"FirstLevelCinematicButton", "FifthLevelHasPassed", 1,
     "Canvas/WeaponSelectPage/FirstLevelNewMissionStartButton", false},
    {"FirstLevelNewButton", "FifthLevelHasPassed", 2, nullptr, false},
    {"SecondLevelButton", "FirstLevelNewHasPassed", 3,
     "Canvas/SelectMission/Mission3Page/SecondLevelMissionStartButton", false},
    {"ThirdLevelCinematicButton", "ThirdLevelBought", 4,
     "Canvas/WeaponSelectPage/ThirdLevelMissionStartButton", false},
    {"ThirdLevelButton", "ThirdLevelBought", 5, nullptr, false},
    {"FourthLevelCinematicButton", "FourthLevelBought", 6,
     "Canvas/SelectMission/Mission5SelectPage/FourthLevelStartPanel/FourthLevelMissionStartButton", false},
    {"FourthLevelButton", "FourthLevelBought", 8, nullptr, false},
    {"FifthLevelButton", nullptr, 9, "Canvas/WeaponSelectPage/FifthLevelMissionStartButton", false},
    {"ZombieLevelButton", "FirstLevelNewHasPassed", 11,
     "Canvas/WeaponSelectPage/ZombieLevelMissionStartButton", true},
    {"TutorialButton", nullptr, 10, nullptr, false},
};

class MenuLaunchTest : public MenuTest {
protected:
    // A fresh menu in whatever scene is active now (a launch swaps it for a stand-in).
    void reload_menu() {
        // Clears whatever scene a launch left active before loading the menu into it. The copy is
        // needed because destroying may change the list of roots, and the step lets the old
        // objects go before new ones with the same paths arrive.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
        load_menu_scene();
    }
    // Counts the loads since the engine started, so tests compare it with a value taken just
    // before; the figure itself keeps growing over the rows.
    size_t loads() { return engine().service<SceneLoader>().visited().size(); }
};

TEST_F(MenuLaunchTest, EachStartHandlerLoadsItsSceneOnlyOnceItsLevelIsOpen) {
    for (const LaunchRow& row : kLaunches) {
        SCOPED_TRACE(row.handler);
        // Each row goes through three passes: locked, open without ads, and open with ads. The
        // store is cleared first, so a key from an earlier row cannot open this one.
        Prefs::delete_all();
        Prefs::set_string("CanShowAD", "False");
        if (row.unlock_key) {
            reload_menu();
            const size_t before = loads();
            ASSERT_TRUE(call_method(menu, row.handler));
            EXPECT_TRUE(log().contains(LogLevel::Warning, "is locked until"));
            // Half a second gives a wrongly started load time to show up in the count, as loading
            // runs over several frames.
            advance(0.5);
            EXPECT_EQ(loads(), before) << "a locked level must not load";
            // The key is set after the locked pass, and the menu is built again below so that it
            // starts with the level open.
            Prefs::set_string(row.unlock_key, "True");
        }
        // Without ads: at once, and the start button stays usable.
        reload_menu();
        const size_t requests_before = ads().requests().size();
        ASSERT_TRUE(call_method(menu, row.handler));
        if (row.start_button) {
            // Without an ad there is no answer to wait for, so the button is not blocked. The pass
            // with ads below expects the opposite from the same button.
            EXPECT_TRUE(button_at(row.start_button)->interactable);
        }
        EXPECT_TRUE(shown("Canvas/LoadingScreen"));
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), row.index);
        EXPECT_EQ(ads().requests().size(), requests_before) << "no ad without ads";

        // With ads: the start button goes non-interactable, the ad is asked for in the row's
        // zone, and the scene loads when it closes.
        Prefs::delete_key("CanShowAD");
        reload_menu();
        const size_t requests = ads().requests().size();
        ASSERT_TRUE(call_method(menu, row.handler));
        if (row.start_button) {
            EXPECT_FALSE(button_at(row.start_button)->interactable);
            EXPECT_TRUE(shown("Canvas/LoadingScreen"));
            // Exactly one new request over the baseline. The requests add up over the whole test,
            // which is why each pass takes its own starting count.
            ASSERT_EQ(ads().requests().size(), requests + 1);
            EXPECT_EQ(ads().requests().back().zone_id, row.zombie ? zombie_zone() : story_zone());
        } else {
            EXPECT_EQ(ads().requests().size(), requests) << "this start has no ad";
        }
        ASSERT_TRUE(run_until_scene_swapped());
        EXPECT_EQ(last_loaded_index(), row.index);
        if (row.start_button) {
            // The load is tied to the ad's close: its callback has to be in the log by the time
            // the scene has changed.
            EXPECT_TRUE(log().contains("onCloseAd"));
            // Requests and shows are equal over the rows so far, so each ad that was asked for was
            // also shown, with none left over.
            EXPECT_EQ(ads().shows().size(), ads().requests().size());
        }
    }
    EXPECT_TRUE(events().names().empty()) << "no launch path sends an event";
}

TEST_F(MenuLaunchTest, EveryAdOutcomeStartsExactlyOneLoad) {
    struct Case {
        const char* name;
        // The answers the ad service plays back: first those to the request, then those to the
        // show. A failed request never gets to a show, so its list is empty.
        std::vector<AdReply> request, show;
        const char* logged;
        double not_before;  // seconds during which nothing may load yet
    };
    // Errors must not strand the player, so they start the load too. The third row reports an
    // error after the close, when the load is already due, and that late answer must not start a
    // second one.
    const Case cases[] = {
        {"request error", {AdReply::request_error("network down")}, {}, "Error network down", 0},
        {"show error", {AdReply::fill("r1")}, {AdReply::show_error("player gone")}, "onError player gone", 0},
        {"close then error",
         {AdReply::fill("r2")},
         {AdReply::opened(), AdReply::closed(), AdReply::show_error("late")},
         "onError late",
         0},
        {"a long ad", {AdReply::fill("r3")}, {AdReply::opened(), AdReply::closed(120)}, "onCloseAd", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload_menu();
        ads().script_request(c.request);
        if (!c.show.empty()) ads().script_show(c.show);
        const size_t before = loads();
        ASSERT_TRUE(call_method(menu, "FifthLevelButton"));
        // The three calls follow each other with no frame in between, so the menu has to remember
        // at once that a start is under way. Waiting for the load to begin would let the second
        // and third through.
        ASSERT_TRUE(call_method(menu, "FifthLevelButton")) << "a second tap";
        ASSERT_TRUE(call_method(menu, "TutorialButton")) << "another start while the ad runs";
        if (c.not_before > 0) {
            // For the long ad the load has to be still waiting after 1.5 s with the loading screen
            // up, so it follows the close and not the opening.
            advance(c.not_before);
            EXPECT_EQ(loads(), before);
            EXPECT_TRUE(shown("Canvas/LoadingScreen"));
        }
        ASSERT_TRUE(run_until_scene_swapped(4));
        EXPECT_EQ(loads(), before + 1);
        // 9 belongs to the first start. The tutorial asked for during the ad would be 10, so the
        // later request must neither replace the first nor be queued after it.
        EXPECT_EQ(last_loaded_index(), 9);
        EXPECT_TRUE(log().contains(c.logged)) << c.logged << "\n"
                                              << [&] {
                                                     // Gathers the whole log into the failure message, so
                                                     // a missing line can be compared with what was
                                                     // logged instead.
                                                     std::string all;
                                                     for (const auto& l : log().lines()) all += l.text + "\n";
                                                     return all;
                                                 }();
        // The loader logs when a load is asked for on top of another. Its silence shows that the
        // menu dropped the extra starts itself and did not lean on the loader to refuse them.
        EXPECT_FALSE(log().contains("SceneLoader: load of build index")) << "no second load was asked for";
    }
}

TEST_F(MenuLaunchTest, ASilentAdServiceKeepsTheLoadingScreenAndLoadsNothing) {
    load_menu_scene();
    // An empty script means the service never answers. The menu has no time limit of its own for
    // that: after five seconds it still waits and -1 shows that nothing was loaded.
    ads().script_request({});
    ASSERT_TRUE(call_method(menu, "FifthLevelButton"));
    advance(5);
    EXPECT_EQ(last_loaded_index(), -1);
    EXPECT_TRUE(shown("Canvas/LoadingScreen"));
}

TEST_F(MenuLaunchTest, TheZombieStartShowsItsBackgroundBeforeAnyAdAlsoWhenAdsAreOff) {
    for (const bool ads_on : {true, false}) {
        SCOPED_TRACE(ads_on);
        Prefs::set_string("FirstLevelNewHasPassed", "True");
        Prefs::set_string("CanShowAD", ads_on ? "True" : "False");
        reload_menu();
        // The guns page is opened by hand so that its hiding by the handler can be seen.
        set_shown("Canvas/WeaponSelectPage/AllGunsPage", true);
        // With no answer from the service the start stays at the ad step, so the background found
        // below was shown before any ad and not after it.
        ads().script_request({});
        ASSERT_TRUE(call_method(menu, "ZombieLevelButton"));
        EXPECT_TRUE(at("Canvas/ZombieLevelBackGroundImageBeforeStart")->active_self());
        EXPECT_FALSE(at("Canvas/WeaponSelectPage/AllGunsPage")->active_self());
        if (!ads_on) {
            // With ads off the handler has already begun a load. Running it to the end shows that
            // the background does not hold the start back.
            ASSERT_TRUE(run_until_scene_swapped());
        }
    }
}

TEST_F(MenuLaunchTest, TheLoadingBarFillsToFullAtNinetyPercent) {
    struct Case {
        // The fill is progress over 0.9, held between 0 and 1: 0.45 gives 0.5, and 1 would give
        // 1.11 and is cut to 1. Negative progress and NaN both give an empty bar.
        float progress, fill;
    };
    for (const Case& c :
         {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.9f, 1}, Case{1, 1}, Case{-0.1f, 0}, Case{NAN, 0}})
        EXPECT_FLOAT_EQ(MainMenu::loading_bar_fill(c.progress), c.fill) << c.progress;

    Prefs::set_string("CanShowAD", "False");
    load_menu_scene();
    Image* bar = menu->LoadingScreenProgressBar.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(call_method(menu, "TutorialButton"));
    // Checked before any frame has run, so the bar starts empty whatever fill the scene's image
    // was saved with.
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0);
    // The loader reports 0.3, 0.6 and 0.9 at the ends of the next frames; the bar follows a frame later.
    step(2);
    // 0.3 / 0.9 is a third and 0.6 / 0.9 two thirds. Each expected value is the progress of the
    // frame before, so one step more or less here would compare with the wrong report.
    EXPECT_NEAR(bar->fill_amount(), 0.3f / 0.9f, 1e-5);
    step();
    EXPECT_NEAR(bar->fill_amount(), 0.6f / 0.9f, 1e-5);
}

TEST_F(MenuLaunchTest, LoadLevelRefusesIndicesThatAreNoSceneOfTheGame) {
    load_menu_scene();
    // 12 is the first index past 11, the highest one in the launch table, and -1 lies just below
    // the range, so both edges are tested along with a far value.
    for (int index : {-1, 12, 1000}) {
        SCOPED_TRACE(index);
        menu->LoadLevel(index);
        EXPECT_TRUE(log().contains(LogLevel::Warning, "is not one of the game's scenes"));
    }
    advance(0.5);
    EXPECT_EQ(last_loaded_index(), -1);
    // A valid index works right after the refusals, so a refused call must not leave the menu
    // believing that a start is under way.
    menu->LoadLevel(10);
    ASSERT_TRUE(run_until_scene_swapped());
    EXPECT_EQ(last_loaded_index(), 10);
}

// ---- social link -----------------------------------------------------------------------------------------

class MenuFollowTest : public MenuTest {
protected:
    void SetUp() override {
        // The key has to be in the store before the menu loads, because the button's visibility is
        // decided at start. Each test then begins with the button shown.
        Prefs::set_string("InstaFollowButtonCanShow", "True");
        load_menu_scene();
        ASSERT_TRUE(shown("Canvas/FollowInstagramButton"));
    }
    // The addresses the app service was asked to open, in order; the tests count them to see how
    // often the link was followed.
    const std::vector<std::string>& opened() { return App::service().opened_urls(); }
};

TEST_F(MenuFollowTest, TheFollowRewardIsPaidOnceSixRealSecondsAfterOneTap) {
    Time::set_time_scale(0);  // real seconds: a stopped clock does not hold the reward back
    ASSERT_TRUE(tap("Canvas/FollowInstagramButton"));
    EXPECT_FALSE(tap("Canvas/FollowInstagramButton")) << "non-interactable after the tap";
    // Called directly, this goes past the button's own block. The single opened address below
    // shows that the handler itself also ignores a second call during the wait.
    menu->FollowInstagram();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], Settings::current().text(setting_keys::kSocialProfileUrl).reveal());

    // The two advances put the checks at 5.9 s and 6.1 s, on either side of the six seconds. The
    // balance goes from the 1000 coins of the first run to 1250, a reward of 250.
    advance(5.9);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000);
    advance(0.2);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1250);
    EXPECT_TRUE(shown("Canvas/InstagramFollowPage"));
    EXPECT_FALSE(shown("Canvas/FollowInstagramButton"));
    // Paid and remembered reach the disk in one save.
    const PrefsStore disk = store_on_disk();
    // The coins, the taken mark and the hidden button have to be on disk together. Coins saved
    // without the mark could be collected again after a restart.
    EXPECT_EQ(disk.get_int(saved_key::Coins), 1250);
    EXPECT_EQ(disk.get_string(saved_key::InstagramFollowRewardTaken), "True");
    EXPECT_EQ(disk.get_string(saved_key::InstaFollowButtonCanShow), "False");
}

TEST_F(MenuFollowTest, ALaterFollowAfterTheRewardPaysNothing) {
    // The button is showing although the reward was already taken, so the mark alone has to
    // prevent the payment.
    Prefs::set_string("InstagramFollowRewardTaken", "True");
    ASSERT_TRUE(tap("Canvas/FollowInstagramButton"));
    advance(6.5);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000);
    EXPECT_FALSE(shown("Canvas/InstagramFollowPage"));
    // The button still goes away and its False is saved, so a follow without pay ends the offer
    // just like a paid one; only the coins and the thank-you page are left out.
    EXPECT_FALSE(shown("Canvas/FollowInstagramButton"));
    EXPECT_EQ(store_on_disk().get_string(saved_key::InstaFollowButtonCanShow), "False");
}

TEST_F(MenuFollowTest, LeavingTheMenuDuringTheWaitPaysAndWritesNothing) {
    ASSERT_TRUE(tap("Canvas/FollowInstagramButton"));
    // The load ends the menu while the six seconds are running, and its waiting step must end with
    // it. The 7 s afterwards would be enough for the payment if the wait lived on.
    menu->LoadLevel(10);
    ASSERT_TRUE(run_until_scene_swapped());
    advance(7);
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 1000);
    EXPECT_FALSE(Prefs::has_key(saved_key::InstagramFollowRewardTaken));
    // Since nothing was written the key still reads True, so the next start of the menu offers the
    // button again.
    EXPECT_EQ(Prefs::get_string(saved_key::InstaFollowButtonCanShow), "True");
}

TEST_F(MenuFollowTest, TheAboutPagesLinkOpensTheProfileAndSaysSo) {
    ASSERT_TRUE(tap("Canvas/MainScreen/AboutusButton"));
    ASSERT_TRUE(tap("Canvas/AboutUsPage/InstagramButton"));
    EXPECT_EQ(opened().size(), 1u);
    // The link on the about page is a separate button from the follow button: it opens the address
    // and sends an event, and it has no reward or wait attached.
    EXPECT_EQ(events().names(), (std::vector<std::string>{"AboutUsButton", "InstagramButtonAboutUsPage"}));
    ASSERT_TRUE(tap("Canvas/AboutUsPage/CloseButton"));
    EXPECT_FALSE(shown("Canvas/AboutUsPage"));
}

// ---- loadout openers ------------------------------------------------------------------------------------

class MenuLoadoutTest : public MenuTest {
protected:
    Camera* page_camera() { return at("World/FirstLevelCinematicCamera")->get_component<Camera>(); }
    PlayableDirector* director() {
        return at("World/FirstLevelCinematicShotLists")->get_component<PlayableDirector>();
    }
    // What each way of opening the weapons page has in common. The main buttons, the start buttons
    // and the background's director differ between the openers, so the tests check those
    // themselves.
    void expect_page_open() {
        EXPECT_TRUE(shown("Canvas/WeaponSelectPage"));
        EXPECT_TRUE(shown("Canvas/WeaponSelectPage/AllGunsPage"));
        EXPECT_FALSE(shown("World/Cigrette"));
        Canvas* canvas = at("Canvas")->get_component<Canvas>();
        // The page is drawn through the background camera at a distance of 5, so the weapon models
        // in the world and the canvas share one view.
        EXPECT_EQ(canvas->render_mode, CanvasRenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->world_camera.get(), at("World/FirstLevelCinematicCamera"));
        EXPECT_EQ(canvas->plane_distance, 5);
        for (const char* layer : {"Default", "Enemy", "Bullet"})
            EXPECT_FALSE(page_camera()->draws_layer(Layers::name_to_layer(layer))) << layer;
        // The interface layer has to stay on: the canvas is now drawn by this same camera, and
        // dropping the layer along with the others would make the page vanish.
        EXPECT_TRUE(page_camera()->draws_layer(Layers::name_to_layer("UI")));
        // Both flares and the blur would lie over the page, as they belong to the camera that now
        // draws it.
        EXPECT_FALSE(at("World/sun")->get_component<Light>()->flare);
        EXPECT_FALSE(at("World/LampObj/LampFlare")->get_component<LensFlare>()->flare);
        EXPECT_FALSE(at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled());
    }
};

TEST_F(MenuLoadoutTest, TheWeaponsButtonOpensThePageToBrowseAfterThreeSeconds) {
    load_menu_scene();
    // The blur is switched on first, because otherwise the common check could not tell whether
    // opening the page turned it off.
    at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->set_enabled(true);
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    // The cameras change with the tap, while the page itself waits for three seconds: it is still
    // closed at 2.9 s and open at 3.1 s.
    EXPECT_TRUE(shown("World/CanvasCam"));
    EXPECT_FALSE(shown("World/MainCam"));
    advance(2.9);
    EXPECT_FALSE(shown("Canvas/WeaponSelectPage"));
    advance(0.2);
    expect_page_open();
    EXPECT_TRUE(shown("World/Rifle1"));
    // Browsing hides the main buttons and lets the background's director run on. The level openers
    // in the next test do the reverse on both counts.
    EXPECT_FALSE(shown("Canvas/MainScreen/MainMenuMainButtons"));
    EXPECT_TRUE(director()->enabled()) << "the background keeps playing";
    // Opened from the main menu the page belongs to no level, so it must offer none of the four
    // start buttons.
    for (const char* b : {"FirstLevelNewMissionStartButton", "ThirdLevelMissionStartButton",
                          "FifthLevelMissionStartButton", "ZombieLevelMissionStartButton"})
        EXPECT_FALSE(shown(std::string("Canvas/WeaponSelectPage/") + b)) << b;
}

TEST_F(MenuLoadoutTest, LevelOpenersOpenThePageWithTheirStartButtonAndTheEquippedPrimarysPreview) {
    struct Case {
        const char* opener;
        const char* start_button;
        // primary_key marks the equipped gun, preview_key is what the opener has to write, and
        // preview_model is the object shown for it. For the sniper rifle the preview key ends in 1
        // and the model's name does not.
        const char* primary_key;
        const char* preview_key;
        const char* preview_model;
    };
    const Case cases[] = {
        {"FirstLevelNewPageNextButton", "FirstLevelNewMissionStartButton", "Rifle1Equip", "Rifle1", "Rifle1"},
        {"ThirdLevelPageNextButton", "ThirdLevelMissionStartButton", "Rifle2Equip", "Rifle2", "Rifle2"},
        {"FifthLevelPageNextButton", "FifthLevelMissionStartButton", "Rifle3Equip", "Rifle3", "Rifle3"},
        {"ZombieLevelPageNextButton", "ZombieLevelMissionStartButton", "SniperRifleEquip", "SniperRifle1",
         "SniperRifle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
        Prefs::delete_all();
        // Only the zombie opener needs this key, as it shows the not-passed page without it; it is
        // set in each row to keep the rows alike.
        Prefs::set_string("FirstLevelNewHasPassed", "True");
        // With this flag the first run writes no loadout. Otherwise it would equip Rifle1 beside
        // the row's gun, and the preview would have two primaries to choose from.
        Prefs::set_string("FirstTimeGunSelect", "True");
        Prefs::set_string(c.primary_key, "On");
        load_menu_scene();
        log().clear();
        ASSERT_TRUE(call_method(menu, c.opener));
        EXPECT_TRUE(shown("World/CanvasCam"));
        // The level openers wait far less than the browse button: 0.15 s is enough here against
        // three seconds there.
        advance(0.15);
        expect_page_open();
        EXPECT_TRUE(shown(std::string("Canvas/WeaponSelectPage/") + c.start_button));
        EXPECT_TRUE(shown("Canvas/MainScreen/MainMenuMainButtons"));
        EXPECT_FALSE(director()->enabled());
        // The opener previews the equipped primary gun; the repaint then shows its model.
        EXPECT_EQ(Prefs::get_string(c.preview_key), "On") << c.preview_key;
        EXPECT_EQ(shown(std::string("World/") + c.preview_model), true) << c.preview_model;
    }
}

TEST_F(MenuLoadoutTest, TheZombieOpenerShowsOnlyTheNotPassedPageUntilLevelOneIsWon) {
    load_menu_scene();
    // The store is fresh, so the key for a won level one is missing and the opener has to stop
    // before it changes the cameras.
    ASSERT_TRUE(call_method(menu, "ZombieLevelPageNextButton"));
    EXPECT_TRUE(shown("Canvas/ZombieSecondLevelNotPassedPage"));
    EXPECT_TRUE(shown("World/MainCam"));
    EXPECT_FALSE(shown("World/CanvasCam"));
    // One second is well beyond the 0.15 s in which a level opener has its page up, so a page that
    // was only delayed would be open by now.
    advance(1);
    EXPECT_FALSE(shown("Canvas/WeaponSelectPage"));
    ASSERT_TRUE(tap("Canvas/ZombieSecondLevelNotPassedPage/CloseButton"));
    EXPECT_FALSE(shown("Canvas/ZombieSecondLevelNotPassedPage"));
}

}  // namespace
}  // namespace fps::test
