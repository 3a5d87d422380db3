// The main menu: its handler names, the start-up from the store, page and side-page switches,
// level purchase, level launch through the interstitial step, the follow reward and the loadout
// openers.

#include "menu/menu_fixture.h"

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
};
const std::set<std::string> kRoutines{"LoadAsynchronously",
                                      "FollowInstagramDelay",
                                      "WeaponsPageOpenDelay",
                                      "FirstLevelNewWeaponsPageOpenDelay",
                                      "ThirdLevelWeaponsPageOpenDelay",
                                      "FifthLevelWeaponsPageOpenDelay",
                                      "ZombieLevelWeaponsPageOpenDelay"};

const TypeInfo& menu_type() {
    return *TypeRegistry::instance().find("MainMenu");
}

TEST(MainMenuHandlers, EveryHandlerIsRegisteredUnderItsNameAndNothingElseIs) {
    const TypeInfo& type = menu_type();
    for (const std::string& name : kHandlers) {
        const MethodInfo* m = type.find_method(name);
        ASSERT_NE(m, nullptr) << name << " is not registered";
        EXPECT_EQ(m->is_routine, kRoutines.count(name) == 1) << name;
        const bool takes_index = name == "LoadLevel" || name == "LoadAsynchronously";
        EXPECT_EQ(m->param_type, takes_index ? "int" : "") << name;
    }
    std::set<std::string> seen;
    for (const MethodInfo& m : type.methods) {
        EXPECT_TRUE(kHandlers.count(m.name)) << m.name << " is registered but is no handler of the menu";
        EXPECT_TRUE(seen.insert(m.name).second) << m.name << " is registered twice";
    }
}

// The real scene: every menu handler a player can use has a button, and the test grant has none.
TEST_F(MenuTest, TheMenuSceneBindsEveryPlayerHandlerAndNeverTheTestGrant) {
    load_menu_scene();
    std::set<std::string> bound;
    for (GameObject* root : scene().roots())
        for (Button* b : root->get_components_in_children<Button>(true))
            for (const UiBinding& binding : b->on_click)
                if (binding.component == "MainMenu") bound.insert(binding.method);
    EXPECT_EQ(bound.count("FirstLevelNewPassedTest"), 0u) << "the 50000-coin grant must not reach players";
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

std::vector<std::string> sold_attachments() {
    std::vector<std::string> out;
    struct W {
        const char* weapon;
        std::vector<int> sights, silencers;
    };
    for (const W& w : {W{"Rifle1", {1, 2, 3, 4, 5, 6}, {1, 2, 3}}, W{"Rifle3", {1, 2, 3, 4, 5, 6}, {1, 2, 3}},
                       W{"SniperRifle", {2, 3}, {1, 2, 3}}, W{"Pistol1", {1, 2}, {1, 2, 3}},
                       W{"SMG", {1, 2, 3}, {1, 2}}}) {
        for (int n : w.sights) out.push_back(std::string(w.weapon) + "Sight" + std::to_string(n));
        for (int n : w.silencers) out.push_back(std::string(w.weapon) + "Silencer" + std::to_string(n));
    }
    return out;
}

bool enabled_button(GameObject* o) {
    Button* b = o->get_component<Button>();
    return b && b->enabled();
}

TEST_F(MenuTest, AFreshInstallGetsTheFirstRunLoadoutAndTankAndShowsTheM1A2Only) {
    Time::set_time_scale(0);  // a level's page left the time stopped
    start(load_start_up_fixture());

    EXPECT_EQ(Time::time_scale(), 1.0f);
    for (const char* key : kFirstRunKeys) EXPECT_EQ(Prefs::get_string(key), "On") << key;
    for (const char* key :
         {"Rifle2Equip", "Pistol2Equip", "Rifle1SilencersCanShow", "SniperRifleEquip", "T90"})
        EXPECT_FALSE(Prefs::has_key(key)) << key;
    EXPECT_EQ(Prefs::get_string("FirstTimeGunSelect"), "True");
    EXPECT_EQ(Prefs::get_string("FirstTimeTankSelect"), "True");
    EXPECT_EQ(Prefs::get_string("AbramsBF3"), "On");

    EXPECT_TRUE(shown("Garage/M1A2TankObj"));
    EXPECT_TRUE(shown("Garage/TankM1A2ButtonsGroup"));
    EXPECT_EQ(at("Garage/TankM1A2SelectButton/Label")->get_component<Text>()->text, "Equiped");
    for (const char* t : {"T54", "T90", "Merkava"}) {
        EXPECT_FALSE(shown(std::string("Garage/") + t + "TankObj")) << t;
        EXPECT_EQ(at(std::string("Garage/Tank") + t + "SelectButton/Label")->get_component<Text>()->text,
                  "Select");
        EXPECT_FALSE(enabled_button(at(std::string("Garage/Tank") + t + "SelectButton"))) << t;
        EXPECT_TRUE(shown(std::string("Garage/Buy") + t + "FirstButton")) << t;
    }
    for (const std::string& a : sold_attachments()) {
        EXPECT_TRUE(shown("Shop/" + a + "BuyButton")) << a;
        EXPECT_FALSE(enabled_button(at("Shop/" + a + "Equip"))) << a;
    }
    for (const char* lock : {"FirstLevelNewLock", "SecondLevelLock", "ThirdLevelLock", "FourthLevelLock"})
        EXPECT_TRUE(shown(std::string("Levels/") + lock)) << lock;
    EXPECT_FALSE(shown("FollowInstagramButton"));
}

TEST_F(MenuTest, ALaterStartRewritesNoLoadoutOrTankKey) {
    Prefs::set_string("FirstTimeGunSelect", "True");
    Prefs::set_string("FirstTimeTankSelect", "True");
    Prefs::set_string("Rifle1Equip", "Off");
    Prefs::set_string("Rifle3Equip", "On");
    Prefs::set_string("Rifle1DefaultSightEquip", "Off");
    Prefs::set_string("AbramsBF3", "Off");
    Prefs::set_string("T90", "On");
    start(load_start_up_fixture());

    EXPECT_EQ(Prefs::get_string("Rifle1Equip"), "Off");
    EXPECT_EQ(Prefs::get_string("Rifle1DefaultSightEquip"), "Off");
    EXPECT_EQ(Prefs::get_string("AbramsBF3"), "Off");
    EXPECT_FALSE(Prefs::has_key("Pistol1Equip"));
    EXPECT_TRUE(shown("Garage/T90TankObj"));
    EXPECT_TRUE(shown("Garage/TankT90ButtonsGroup"));
    EXPECT_FALSE(shown("Garage/M1A2TankObj"));
    EXPECT_EQ(at("Garage/TankT90SelectButton/Label")->get_component<Text>()->text, "Equiped");
}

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
    for (const Case& c : {Case{"True", true}, Case{"true", false}, Case{" True", false}, Case{"On", false}}) {
        SCOPED_TRACE(c.value);
        Prefs::delete_all();
        for (const char* t : {"T54", "T90", "Merkava"})
            Prefs::set_string(std::string(t) + "TankBought", c.value);
        for (const char* g : {"Rifle3", "SniperRifle", "Pistol2", "SMG"})
            Prefs::set_string(std::string(g) + "Bought", c.value);
        for (const std::string& a : sold_attachments()) Prefs::set_string(a + "Bought", c.value);
        start(load_start_up_fixture());

        for (const char* t : {"T54", "T90", "Merkava"}) {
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
            const bool is_open = &c == &open;
            EXPECT_EQ(shown(std::string("Levels/") + c.lock), !is_open) << c.lock;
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
        EXPECT_EQ(shown("FollowInstagramButton"), std::string(value) == "True");
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

}  // namespace
}  // namespace fps::test
