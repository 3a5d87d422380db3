// The garage and the tank shop, the gun and attachment shop, the loadout page's preview and
// sub-pages, the gun equip buttons and the repaint, on the real menu scene; and the loadout the
// menu stores arriving in a level.

#include "menu/menu_fixture.h"

#include "combat/gun_upgrade_manager.h"
#include "menu/menu_guns_rotate.h"
#include "menu/saved_keys.h"
#include "menu/weapon_catalogue.h"
#include "platform/core/layers.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/render_state.h"
#include "platform/ui/input.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace fps::test {
namespace {

using M = MainMenu;
using catalogue::kSoldItems;
using catalogue::kTanks;

// Runs the menu's shop handlers by name or by tapping their buttons, then checks which objects are
// on, what the preference keys hold and what store_on_disk reads back. Handlers take effect at
// once, while the repaint of gun buttons, models and tints is checked after a step. The
// catalogue's tables supply the member pointers, keys and handler names that the loops go through.
// The helpers read through the fixture's menu pointer, so a scene has to be loaded first. The
// closing tests carry attachment keys into a level scene.
class ShopsTest : public MenuTest {
protected:
    // A player who has run the game before, with `coins`.
    void returning_player(int coins) {
        // Has to run before load_menu_scene. The guard keys mark the first-run gifts as already
        // given, so the purse is still exactly `coins` when the menu has started; the price tests
        // depend on that to the last coin.
        Prefs::delete_all();
        for (const char* guard : {"CoinsHasIncreased", "HeartsHasIncreased", "SetMissionStars"})
            Prefs::set_string(guard, "True");
        Prefs::set_int("Coins", coins);
    }
    // The member pointer names a field of the menu, so tables and lists of fields can be looped
    // over. The helpers below dereference the result, so the field must be assigned in the loaded
    // scene.
    GameObject* obj(Ref<GameObject> M::*field) { return (menu->*field).get(); }
    // Reads the object's own switch, so it can be true while a parent page is off. The fixture's
    // shown() asks about the whole hierarchy instead.
    bool on(Ref<GameObject> M::*field) { return obj(field)->active_self(); }
    // Looks at the Button component's own switch, which is separate from whether its object is on
    // and from the button's interactable flag.
    bool enabled(Ref<GameObject> M::*field) { return obj(field)->get_component<Button>()->enabled(); }
    std::string label(Ref<GameObject> M::*field) {
        return obj(field)->get_component_in_children<Text>(true)->text;
    }
    bool filled(Ref<GameObject> M::*field) {
        return obj(field)->get_component<Image>()->sprite == menu->BlueButtonRoundedFilled;
    }
    bool outlined(Ref<GameObject> M::*field) {
        return obj(field)->get_component<Image>()->sprite == menu->BlueButtonRoundedOutline;
    }
    Color tint(Ref<GameObject> M::*field) { return obj(field)->get_component<Image>()->color; }
    // Runs the handler on the menu directly, without going through a button, so hidden or disabled
    // buttons do not stop it as they would a tap. The assertion leaves only this helper when it
    // fails; the calling test carries on.
    void call(const char* handler) { ASSERT_TRUE(call_method(menu, handler)) << handler; }
    std::string key(const char* k) { return Prefs::get_string(k); }
};

// The tint that marks the current choice in the lists and around the previewed gun. Channels run
// from 0 to 1, so 200 of 255 is about 0.784 and 90 is about 0.353.
const Color kChosen{200 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1};

// ---- garage -----------------------------------------------------------------------------------------------

TEST_F(ShopsTest, TheCarouselShowsOneTankAndWrapsAround) {
    load_menu_scene();
    const struct {
        const char* handler;
        // An index into kTanks, whose order the cases fix as M1A2, T54, T90, Merkava. Next from 3
        // gives 0 and previous from 0 gives 3.
        std::size_t shown;
    } cases[] = {
        {"M1A2TankNextButton", 1},    {"M1A2TankPreviousButton", 3},    {"T54TankNextButton", 2},
        {"T54TankPreviousButton", 0}, {"T90TankNextButton", 3},         {"T90TankPreviousButton", 1},
        {"MerkavaTankNextButton", 0}, {"MerkavaTankPreviousButton", 2},
    };
    // The scene is not reset between cases. M1A2TankPreviousButton runs while tank 1 is out and
    // still has to show tank 3, so the target depends on the handler and not on the tank currently
    // shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        call(c.handler);
        for (std::size_t i = 0; i < kTanks.size(); ++i) {
            EXPECT_EQ(on(kTanks[i].model), i == c.shown) << kTanks[i].name;
            EXPECT_EQ(on(kTanks[i].buttons_group), i == c.shown) << kTanks[i].name;
        }
    }
}

TEST_F(ShopsTest, SelectingATankWritesTheFourKeysOneHotAndLabelsOnlyIt) {
    load_menu_scene();
    call("T54TankSelectButton");
    EXPECT_EQ(key("AbramsBF3"), "Off");
    EXPECT_EQ(key("Merkava"), "Off");
    EXPECT_EQ(key("T54"), "On");
    EXPECT_EQ(key("T90"), "Off");
    // No step comes between the handler and this loop, so the selection itself has to relabel all
    // the tanks, including the one that was selected before.
    for (const auto& tank : kTanks)
        EXPECT_EQ(label(tank.select_button), std::string(tank.name) == "T54" ? "Equiped" : "Select")
            << tank.name;
    EXPECT_EQ(store_on_disk().get_string(saved_key::T54), "On") << "a selection survives a restart";
}

TEST_F(ShopsTest, ATankIsBoughtWithItsPriceExactlyAndNotWithOneCoinLess) {
    // 3000 is the price itself and 2999 the nearest purse that must fail, so the pair pins the
    // comparison as "at least the price".
    for (const int coins : {3000, 2999}) {
        SCOPED_TRACE(coins);
        returning_player(coins);
        load_menu_scene();
        // Drops whatever was reported while the scene started, so the count of one below can only
        // come from the purchase.
        events().clear();
        EXPECT_FALSE(enabled(&M::TankT90SelectButton));
        call("T90TankPreviousButton");  // shows the T54; its next is the T90
        call("T54TankNextButton");
        // A tap works only on a button the player could use, which is why the carousel had to
        // bring out the T90's group first.
        ASSERT_TRUE(tap("World/Garage/TankT90ButtonsGroup/BuyT90FirstButton"));
        EXPECT_TRUE(on(&M::BuyTankAskPage));
        EXPECT_TRUE(on(&M::BuyT90Button));
        ASSERT_TRUE(tap("Canvas/BuyTankAskPage/BuyT90Button"));
        // The question closes whether or not the purchase succeeds. The gun shop differs: its buy
        // page stays open under the shortage page.
        EXPECT_FALSE(on(&M::BuyTankAskPage));
        EXPECT_FALSE(on(&M::BuyT90Button));
        if (coins == 3000) {
            EXPECT_EQ(key("T90TankBought"), "True");
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), 0);
            EXPECT_EQ(store_on_disk().get_int(saved_key::Coins), 0);
            EXPECT_FALSE(on(&M::BuyT90FirstButton));
            EXPECT_TRUE(enabled(&M::TankT90SelectButton));
            EXPECT_EQ(key("AbramsBF3"), "On") << "buying does not select";
            ASSERT_EQ(events().events().size(), 1u);
            EXPECT_EQ(events().events()[0].name, "ItemsBought");
            EXPECT_EQ(events().events()[0].params.at("TanksBought"), "T90TankBought");
        } else {
            EXPECT_TRUE(on(&M::BuyTankNoEnoughCoinsPage));
            // has_key tells a key that was never written from one holding some other value; a
            // failed purchase must leave no trace at all.
            EXPECT_FALSE(Prefs::has_key(saved_key::T90TankBought));
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), 2999);
            EXPECT_TRUE(on(&M::BuyT90FirstButton));
            EXPECT_FALSE(enabled(&M::TankT90SelectButton));
            EXPECT_TRUE(events().events().empty());
        }
        // The roots are copied into a vector so the loop does not walk a list that destroy may
        // change. The step then lets the old scene go before the next round loads its own.
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

TEST_F(ShopsTest, TheGarageHasItsOwnLookAndItsShopButtonLeavesForTheCoinShop) {
    load_menu_scene();
    RenderSettings& env = RenderSettings::current();
    // Switched on by hand so that the check after entering the garage proves the garage turns the
    // blur off, rather than finding it off already.
    at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->set_enabled(true);
    call("TankGarageButton");
    EXPECT_TRUE(on(&M::TankSelectCam));
    EXPECT_FALSE(on(&M::MainCam));
    EXPECT_FALSE(on(&M::SelectMission));
    EXPECT_TRUE(on(&M::TankSelectPage));
    EXPECT_TRUE(on(&M::TanksParentPage));
    EXPECT_EQ(env.skybox, menu->TankSkybox);
    // A negative start puts some fog at the camera itself. Read as linear fog, -12 to 48 gives
    // 12/60, or 20%, at distance zero, while the menu's -20 to 100 gives 20/120, about 17%.
    EXPECT_EQ(env.fog_start_distance, -12);
    EXPECT_EQ(env.fog_end_distance, 48);
    EXPECT_EQ(env.fog_color, (Color{135 / 255.0f, 130 / 255.0f, 129 / 255.0f, 1}));
    EXPECT_FALSE(at("World/sun")->get_component<Light>()->flare);
    EXPECT_FALSE(at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled());

    call("TankGarageBackButton");
    EXPECT_TRUE(on(&M::SelectMission));
    EXPECT_EQ(env.skybox, menu->MainSkybox);
    EXPECT_EQ(env.fog_start_distance, -20);
    EXPECT_EQ(env.fog_end_distance, 100);
    EXPECT_EQ(env.fog_color, (Color{112 / 255.0f, 107 / 255.0f, 115 / 255.0f, 1}));
    EXPECT_TRUE(at("World/sun")->get_component<Light>()->flare);
    EXPECT_FALSE(at("World/FirstLevelCinematicCamera")->get_component<GaussianBlurFilter>()->enabled())
        << "leaving the garage does not blur again";

    // The garage is entered again with a purchase question left open, so the way to the coin shop
    // has to close the question and its buy button as well as restore the menu's sky and fog.
    call("TankGarageButton");
    call("BuyT54Tank");
    events().clear();
    call("TankPageGoToShop");
    EXPECT_FALSE(on(&M::BuyTankAskPage));
    EXPECT_FALSE(on(&M::BuyT54Button));
    EXPECT_FALSE(on(&M::TankSelectPage));
    EXPECT_FALSE(on(&M::SelectMission));
    EXPECT_EQ(env.skybox, menu->MainSkybox);
    EXPECT_EQ(env.fog_end_distance, 100);
    EXPECT_TRUE(on(&M::CoinBuyPage));
    EXPECT_EQ(events().names(), std::vector<std::string>{"CoinShopButton"});
}

// ---- gun and attachment shop ---------------------------------------------------------------------------

TEST_F(ShopsTest, APurchaseAtThePriceBuysAndOneCoinShortOpensTheShortagePage) {
    struct Case {
        const char* item;
        int coins;
        bool bought;
        // Only a gun that was really bought reports an event. Sights and silencers are bought
        // silently, and a purchase that falls short reports nothing.
        const char* event_value;  // "GunsBought", null: no event
    };
    const Case cases[] = {
        {"Rifle3", 5000, true, "Rifle3GunBought"}, {"Rifle3", 4999, false, nullptr},
        {"Rifle1Sight1", 200, true, nullptr},      {"SniperRifleSight3", 1499, false, nullptr},
        {"SMGSilencer2", 300, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.coins));
        returning_player(c.coins);
        load_menu_scene();
        events().clear();
        const catalogue::SoldItem* item = nullptr;
        // Keeps the address of the table's entry, not a copy. The accept button check below
        // compares addresses, so both loops have to bind by reference; with copies no entry would
        // ever match.
        for (const auto& i : kSoldItems)
            if (std::string(i.item) == c.item) item = &i;
        ASSERT_NE(item, nullptr);
        // Buying takes two handlers: this one only opens the buy page with the item's accept
        // button, and accept_handler later compares the purse with the price and takes the coins.
        call(item->buy_handler);
        EXPECT_TRUE(on(&M::GunsBuyPage));
        EXPECT_FALSE(on(&M::AllGunsPage));
        for (const auto& i : kSoldItems) EXPECT_EQ(on(i.accept_button), &i == item) << i.item;
        call(item->accept_handler);
        if (c.bought) {
            EXPECT_EQ(key(item->bought_key), "True");
            // Each successful case starts with exactly the item's price, so anything other than 0
            // means a wrong price or a second charge.
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), 0);
            EXPECT_EQ(store_on_disk().get_int(saved_key::Coins), 0);
            EXPECT_FALSE(on(item->buy_button));
            EXPECT_TRUE(enabled(item->equip_button));
            EXPECT_FALSE(on(&M::GunsBuyPage));
            EXPECT_TRUE(on(&M::AllGunsPage));
            for (const auto& i : kSoldItems) EXPECT_FALSE(on(i.accept_button)) << i.item;
        } else {
            EXPECT_TRUE(on(&M::GunsNoEnoughCoinsPage));
            EXPECT_TRUE(on(&M::GunsBuyPage)) << "the buy page stays under the shortage page";
            EXPECT_FALSE(Prefs::has_key(item->bought_key));
            EXPECT_EQ(Prefs::get_int(saved_key::Coins), c.coins);
            EXPECT_TRUE(on(item->buy_button));
            EXPECT_FALSE(enabled(item->equip_button));
        }
        if (c.event_value) {
            ASSERT_EQ(events().events().size(), 1u);
            EXPECT_EQ(events().events()[0].name, "ItemsBought");
            EXPECT_EQ(events().events()[0].params.at("GunsBought"), c.event_value);
        } else {
            EXPECT_TRUE(events().events().empty());
        }
        for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
        step();
    }
}

TEST_F(ShopsTest, ASecondBuyPageShowsOnlyItsOwnAcceptButton) {
    load_menu_scene();
    // The first buy page is left open on purpose. If the second handler did not hide the first
    // item's accept button, the player could pay for Rifle3 on the silencer's page.
    call("BuyRifle3");
    call("BuyPistol1Silencer2");
    for (const auto& i : kSoldItems)
        EXPECT_EQ(on(i.accept_button), std::string(i.item) == "Pistol1Silencer2") << i.item;
}

TEST_F(ShopsTest, AllItemsBoughtShowAtTheNextVisit) {
    returning_player(100);
    // The keys are written before the scene loads, because what is checked is that the menu's
    // start reads them. No handler and no step runs in between.
    for (const auto& i : kSoldItems) Prefs::set_string(i.bought_key, "True");
    load_menu_scene();
    for (const auto& i : kSoldItems) {
        EXPECT_FALSE(on(i.buy_button)) << i.item;
        EXPECT_TRUE(enabled(i.equip_button)) << i.item;
    }
}

TEST_F(ShopsTest, TheShortagePagesShopButtonClosesTheLoadoutPageForTheCoinShop) {
    returning_player(0);
    load_menu_scene();
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    advance(3.1);
    // With an empty purse this stacks four layers: the loadout page, the rifle's sights page, the
    // buy page and the shortage page. The shop button must take down all of them, not just the
    // topmost.
    call("Rifle3SightsUpgradeButton");
    call("BuyRifle3Sight2");
    call("AcceptBuyRifle3Sight2Button");
    ASSERT_TRUE(on(&M::GunsNoEnoughCoinsPage));
    events().clear();
    call("GunsNoEnoughCoinsShopButton");
    EXPECT_FALSE(on(&M::GunsNoEnoughCoinsPage));
    EXPECT_FALSE(on(&M::GunsBuyPage));
    EXPECT_FALSE(on(&M::WeaponSelectPage));
    EXPECT_FALSE(on(&M::Rifle3UpgradeSightsPage));
    // The gun's own sights button has to come back along with the closed sub-page, or the next
    // visit would find no way into the sights.
    EXPECT_TRUE(on(&M::Rifle3SightsButton));
    EXPECT_TRUE(on(&M::CoinBuyPage));
    EXPECT_FALSE(on(&M::MainCam)) << "as the coin shop sets the cameras";
    EXPECT_TRUE(on(&M::CanvasCam));
    // A key named after the gun alone holds which gun is previewed; the key ending in Equip holds
    // which one is in the loadout. Rifle3's sights were open here, yet the preview returns to
    // Rifle1.
    EXPECT_EQ(key("Rifle1"), "On") << "the equipped primary is previewed";
    EXPECT_EQ(events().names(), std::vector<std::string>{"CoinShopButton"});
}

// ---- preview and sub-pages ------------------------------------------------------------------------------

TEST_F(ShopsTest, CategoriesAndListHalvesPreviewOneGun) {
    load_menu_scene();
    const char* const kPreviewKeys[] = {"Rifle1",  "Rifle2",       "Rifle3", "Pistol1",
                                        "Pistol2", "SniperRifle1", "SMG1"};
    const struct {
        const char* handler;
        // A null keeps the equip keys of the round before. The last case therefore runs with
        // SniperRifleEquip set to "On", and RiflesButton must still preview Rifle1 rather than the
        // equipped sniper.
        const char* equipped;  // set "On" first, or null
        const char* previewed;
    } cases[] = {
        {"PistolsButton", nullptr, "Pistol1"},
        {"SniperRiflesButton", nullptr, "SniperRifle1"},
        {"WeaponSelectNextPistolsPage", "SMGEquip", "SMG1"},
        {"WeaponSelectBackRiflesPage", "SniperRifleEquip", "SniperRifle1"},
        {"RiflesButton", nullptr, "Rifle1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        if (c.equipped) {
            // Clears the competing guns first, the default Rifle1 among them, so that the half of
            // the list being opened has one clear equipped gun to preview.
            for (const char* k : {"Rifle1Equip", "SniperRifleEquip", "Pistol1Equip", "SMGEquip"})
                Prefs::set_string(k, "Off");
            Prefs::set_string(c.equipped, "On");
        }
        call(c.handler);
        for (const char* k : kPreviewKeys)
            EXPECT_EQ(key(k), std::string(k) == c.previewed ? "On" : "Off") << k;
    }
    call("PistolsButton");
    EXPECT_TRUE(on(&M::PistolsPage));
    for (auto page : {&M::RiflesPage, &M::SniperRiflesPage, &M::SMGsPage}) EXPECT_FALSE(on(page));
}

TEST_F(ShopsTest, OnlyTheFirstRiflesSightsPageSelectsTheEquippedSight) {
    load_menu_scene();
    // The keys are changed after loading and no step follows, so a page can only show sight 4 if
    // its own handler reads them. Both rifles get the same setup, and only the first is expected
    // to react.
    Prefs::set_string("Rifle1DefaultSightEquip", "Off");
    Prefs::set_string("Rifle1Sight4Equip", "On");
    Prefs::set_string("Rifle3DefaultSightEquip", "Off");
    Prefs::set_string("Rifle3Sight4Equip", "On");
    call("Rifle1SightsUpgradeButton");
    EXPECT_TRUE(on(&M::Rifle1Sight4Obj));
    EXPECT_TRUE(on(&M::Rifle1Sight4Equip));
    EXPECT_FALSE(on(&M::Rifle1DefaultSightObj));
    EXPECT_FALSE(on(&M::Rifle1SightsButton));
    EXPECT_FALSE(on(&M::Rifle1EquipButton));
    EXPECT_TRUE(on(&M::Rifle1UpgradeSightsPage));
    // This flag decides whether the repaint may put the equipped sight's model on the gun. Opening
    // the first rifle's page turns it off, while opening the third's leaves it on.
    EXPECT_EQ(key("Rifle1SightsCanShow"), "Off");
    call("Rifle3SightsUpgradeButton");
    EXPECT_FALSE(on(&M::Rifle3Sight4Obj));
    EXPECT_FALSE(on(&M::Rifle3Sight4Equip));
    EXPECT_EQ(key("Rifle3SightsCanShow"), "On");
}

TEST_F(ShopsTest, SelectingAnEntryShowsItsModelAndEquipButtonAndTheBackButtonLeavesSightOne) {
    load_menu_scene();
    call("Rifle3SightsUpgradeButton");
    call("Rifle3Sight1SelectButton");
    EXPECT_TRUE(on(&M::Rifle3Sight1Obj));
    EXPECT_FALSE(on(&M::Rifle3DefaultSightObj));
    EXPECT_TRUE(on(&M::Rifle3Sight1Equip));
    EXPECT_FALSE(on(&M::Rifle3SightNoneEquip));
    // "None" on the third rifle still has a model, the default sight, so choosing it swaps one
    // model for another instead of leaving the gun bare.
    call("Rifle3SightNoneSelectButton");
    EXPECT_FALSE(on(&M::Rifle3Sight1Obj));
    EXPECT_TRUE(on(&M::Rifle3DefaultSightObj));
    EXPECT_TRUE(on(&M::Rifle3SightNoneEquip));
    call("Rifle3Sight1SelectButton");
    call("Rifle3SightsBackButton");
    EXPECT_FALSE(on(&M::Rifle3UpgradeSightsPage));
    EXPECT_TRUE(on(&M::Rifle3SightsButton));
    EXPECT_TRUE(on(&M::Rifle3EquipButton));
    EXPECT_TRUE(on(&M::Rifle3Sight1Equip)) << "the back button leaves sight 1's equip button";
    EXPECT_FALSE(on(&M::Rifle3Sight1Obj));
    EXPECT_EQ(key("Rifle3SightsCanShow"), "On");
    EXPECT_EQ(key("Rifle3SilencersCanShow"), "On");
    // Selecting sight 1 showed it without equipping it. Once the page is closed the repaint goes
    // by the equip keys again, which still name the default sight.
    step();
    EXPECT_TRUE(on(&M::Rifle3DefaultSightObj)) << "the equipped default sight returns";
    EXPECT_FALSE(on(&M::Rifle3Sight1Obj));
}

TEST_F(ShopsTest, EquipHandlersWriteTheirKindOneHot) {
    load_menu_scene();
    const struct {
        const char* handler;
        std::vector<std::pair<const char*, const char*>> keys;
        // Rifle2 and SniperRifle have no key for "none": having no sight is stored as all numbered
        // keys "Off". Rifle1 does have one, so its none handler turns that key on.
        const char* unwritten;  // a key that must stay absent, or null
    } cases[] = {
        {"Rifle1Silencer2EquipButton",
         {{"Rifle1DefaultSilencerEquip", "Off"},
          {"Rifle1Silencer1Equip", "Off"},
          {"Rifle1Silencer2Equip", "On"},
          {"Rifle1Silencer3Equip", "Off"}},
         nullptr},
        {"Rifle1SightNoneEquipButton",
         {{"Rifle1DefaultSightEquip", "On"}, {"Rifle1Sight1Equip", "Off"}, {"Rifle1Sight6Equip", "Off"}},
         nullptr},
        {"Rifle2SightNoneEquipButton",
         {{"Rifle2Sight1Equip", "Off"}, {"Rifle2Sight4Equip", "Off"}, {"Rifle2Sight6Equip", "Off"}},
         "Rifle2DefaultSightEquip"},
        {"SniperRifleSightNoneEquipButton",
         {{"SniperRifleSight1Equip", "Off"},
          {"SniperRifleSight2Equip", "Off"},
          {"SniperRifleSight3Equip", "Off"}},
         "SniperRifleDefaultSightEquip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        call(c.handler);
        for (const auto& [k, v] : c.keys) EXPECT_EQ(key(k), v) << k;
        if (c.unwritten) {
            EXPECT_FALSE(Prefs::has_key(c.unwritten));
        }
    }
    EXPECT_EQ(store_on_disk().get_string(saved_key::Rifle1DefaultSightEquip), "On")
        << "an equip choice survives a restart";
}

TEST_F(ShopsTest, TheTwoCloseButtonsRestoreTheMenuAndDifferOnlyInTheMainButtons) {
    load_menu_scene();
    Camera* camera = at("World/FirstLevelCinematicCamera")->get_component<Camera>();
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    advance(3.1);
    // A deliberately wrong mask, with only layers 0 and 2 drawn, so the check below can pass only
    // if the close button writes the mask itself. The expected -1 has all bits set and draws every
    // layer.
    camera->culling_mask = 0x5;
    call("WeaponSelectCancelButton");
    EXPECT_TRUE(on(&M::MainMenuMainButtons));
    EXPECT_EQ(camera->culling_mask, -1);
    EXPECT_EQ(at("Canvas")->get_component<Canvas>()->render_mode, CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(at("World/LampObj/LampFlare")->get_component<LensFlare>()->flare, menu->LampFlare);
    EXPECT_TRUE(at("World/sun")->get_component<Light>()->flare);
    EXPECT_TRUE(on(&M::MainCam));
    EXPECT_FALSE(on(&M::CanvasCam));
    EXPECT_FALSE(on(&M::WeaponSelectPage));

    Prefs::set_string("FifthLevelHasPassed", "True");
    call("FifthLevelPageNextButton");
    advance(0.15);
    // Switched off by hand because the cancel button above turned them on. If the back button also
    // did so, the next check would see it.
    set_shown("Canvas/MainScreen/MainMenuMainButtons", false);
    call("FirstLevelNewGunSelectPageBackButton");
    EXPECT_FALSE(on(&M::MainMenuMainButtons)) << "the level page shows again";
    EXPECT_FALSE(on(&M::FifthLevelMissionStartButton));
    EXPECT_TRUE(at("World/FirstLevelCinematicShotLists")->get_component<PlayableDirector>()->enabled());
    EXPECT_EQ(camera->culling_mask, -1);
}

TEST_F(ShopsTest, AnUnknownLayerIsLeftDrawnWithAWarning) {
    load_menu_scene();
    const int enemy = Layers::name_to_layer("Enemy");
    ASSERT_GE(enemy, 0);
    // Takes the name away so the menu's lookup of "Enemy" fails. The layer's number was saved
    // first, since it can no longer be found by name while the menu builds its mask.
    Layers::set_name(enemy, "");
    log().clear();
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    advance(3.1);
    // Layer names are reached through static calls and outlive the scene, so they are put back as
    // soon as the weapons page has read them.
    Layers::reset();
    EXPECT_EQ(log().count("no layer named \"Enemy\""), 1);
    Camera* camera = at("World/FirstLevelCinematicCamera")->get_component<Camera>();
    // One missing name must not spoil the rest of the mask: Default is still hidden, and only the
    // layer that could not be looked up stays drawn.
    EXPECT_FALSE(camera->draws_layer(Layers::name_to_layer("Default")));
    EXPECT_TRUE(camera->draws_layer(enemy));
}

TEST_F(ShopsTest, ADragTurnsThePreviewModelAboutTheVerticalAxisAgainstThePointer) {
    GameObject* gun = scene().create_object("PreviewGun");
    auto* rotate = gun->add_component<MenuGunsRotate>();
    EXPECT_EQ(rotate->RotSpeed, 10);
    gun->set_position({1, 2, 3});
    InputSource desk(InputDevice::Desktop);
    ASSERT_TRUE(desk.begin_drag(*gun));
    desk.add_axis_delta("Mouse X", 1);
    step();
    // The turn is the axis delta times RotSpeed, with the sign reversed: 1 * 10 gives -10 degrees,
    // which reads as 350. The later delta of -3 adds 30, and 380 wraps to 20.
    EXPECT_NEAR(gun->euler_angles().y, 350, 1e-3);
    EXPECT_EQ(gun->position(), Vec3(1, 2, 3));
    desk.add_axis_delta("Mouse X", -3);
    step();
    EXPECT_NEAR(gun->euler_angles().y, 20, 1e-3);
}

// ---- the repaint ------------------------------------------------------------------------------------------

TEST_F(ShopsTest, AfterAFirstStartTheRepaintMarksTheDefaults) {
    load_menu_scene();
    step();
    EXPECT_TRUE(filled(&M::Rifle1EquipButton));
    EXPECT_EQ(label(&M::Rifle1EquipButton), "Equiped");
    EXPECT_TRUE(filled(&M::Pistol1EquipButton));
    for (auto b : {&M::Rifle2EquipButton, &M::Rifle3EquipButton, &M::SniperRifleEquipButton,
                   &M::Pistol2EquipButton, &M::SMGEquipButton}) {
        EXPECT_TRUE(outlined(b));
        EXPECT_EQ(label(b), "Equip");
    }
    // Groups fall into three kinds. With a none key, "none" is the default and gets marked; the
    // sniper has no such key and starts with its first sight; the remaining groups have nothing
    // chosen, so nothing in them is painted.
    for (const auto& g : catalogue::kGroups) {
        SCOPED_TRACE(std::string(g.weapon) + (g.kind == catalogue::Kind::Sight ? " sights" : " silencers"));
        if (g.has_none_key) {
            EXPECT_TRUE(filled(g.none.equip_button));
            EXPECT_EQ(label(g.none.equip_button), "Equiped");
            EXPECT_EQ(tint(g.none.list_entry), kChosen);
            EXPECT_TRUE(outlined(g.numbered[0].equip_button));
        } else if (std::string(g.weapon) == "SniperRifle") {
            EXPECT_TRUE(filled(g.numbered[0].equip_button));
            EXPECT_EQ(tint(g.numbered[0].list_entry), kChosen);
            EXPECT_EQ(tint(g.numbered[1].list_entry), Color::black());
        } else {
            EXPECT_EQ(obj(g.numbered[0].equip_button)->get_component<Image>()->sprite, AssetRef<Sprite>())
                << "the second rifle's groups keep the scene's paint";
        }
    }
    EXPECT_TRUE(on(&M::Rifle1DefaultSightObj));
    EXPECT_TRUE(on(&M::Rifle3DefaultSightObj));
    EXPECT_TRUE(on(&M::SniperRifleSight1Obj));
    EXPECT_FALSE(on(&M::Rifle2)) << "no preview key yet: the preview stays as the scene has it";
}

TEST_F(ShopsTest, TheRepaintShowsWhatTheKeysSay) {
    load_menu_scene();
    // Sets only the preview. Model, gun page, category page and frame tint all have to follow from
    // it within one step.
    call("Pistol2Button");
    step();
    EXPECT_TRUE(on(&M::Pistol2));
    for (auto m : {&M::Rifle1, &M::Rifle2, &M::Rifle3, &M::Pistol1, &M::SniperRifle, &M::SMG1})
        EXPECT_FALSE(on(m));
    EXPECT_TRUE(on(&M::Pistol2Page));
    EXPECT_FALSE(on(&M::Pistol1Page));
    EXPECT_TRUE(on(&M::PistolsPage));
    EXPECT_FALSE(on(&M::RiflesPage));
    EXPECT_EQ(tint(&M::Pistol2ImageAround), kChosen);
    EXPECT_EQ(tint(&M::Pistol1ImageAround), Color::white());

    call("Rifle3Silencer2EquipButton");
    step();
    EXPECT_TRUE(filled(&M::Rifle3Silencer2Equip));
    EXPECT_EQ(label(&M::Rifle3Silencer2Equip), "Equiped");
    for (auto b : {&M::Rifle3SilencerNoneEquip, &M::Rifle3Silencer1Equip, &M::Rifle3Silencer3Equip}) {
        EXPECT_TRUE(outlined(b));
        EXPECT_EQ(label(b), "Equip");
    }
    EXPECT_EQ(tint(&M::Rifle3Silencer2SelectButtonObj), kChosen);
    for (auto e : {&M::Rifle3DefaultSilencerSelectButtonObj, &M::Rifle3Silencer1SelectButtonObj,
                   &M::Rifle3Silencer3SelectButtonObj})
        EXPECT_EQ(tint(e), Color::black());

    // Written straight to the store, so the repaint has to work from the keys alone. The button
    // follows the equip key, but the model also needs the CanShow flag: sight 4 is marked as
    // equipped and stays off the gun.
    Prefs::set_string("Rifle2Sight4Equip", "On");
    Prefs::set_string("Rifle2SightsCanShow", "Off");
    step();
    EXPECT_TRUE(filled(&M::Rifle2Sight4Equip));
    EXPECT_FALSE(on(&M::Rifle2Sight4Obj));

    call("FirstLevelNewPageSelectButton");
    step();
    EXPECT_FALSE(on(&M::Mission1PageFirstLevelCinematicImage));
    EXPECT_TRUE(on(&M::Mission1PageFirstLevelNewImage));
    EXPECT_TRUE(filled(&M::FirstLevelNewSelectPageButton));
    EXPECT_TRUE(outlined(&M::FirstLevelCinematicSelectPageButton));
    EXPECT_EQ(menu->FirstLevelNewSelectPageButtonText->text, "Selected");
    EXPECT_EQ(menu->FirstLevelCinematicSelectPageButtonText->text, "Select");

    call("Rifle3EquipedButton");
    step();
    EXPECT_TRUE(filled(&M::Rifle3EquipButton));
    EXPECT_EQ(label(&M::Rifle3EquipButton), "Equiped");
    EXPECT_TRUE(outlined(&M::Rifle1EquipButton));
    EXPECT_EQ(label(&M::Rifle1EquipButton), "Equip");
    EXPECT_EQ(store_on_disk().get_string(saved_key::Rifle3Equip), "On")
        << "the levels read it in a later run";
}

TEST_F(ShopsTest, TheRepaintWinsOverTheWeaponsButtonsPreview) {
    load_menu_scene();
    // Stores the sniper as the previewed gun before the weapons button is pressed. When the page
    // is open, that stored choice has to be on show and not Rifle1, the gun equipped by default.
    call("SniperRifle1Button");
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    advance(3.1);
    EXPECT_FALSE(on(&M::Rifle1));
    EXPECT_TRUE(on(&M::SniperRifle));
}

TEST_F(ShopsTest, EquippingWhileTheSightIsShownLeavesOneSightOnThePreviewGun) {
    load_menu_scene();
    step();
    ASSERT_TRUE(on(&M::Rifle3DefaultSightObj));
    // Reopened without selecting, sight 1's equip button is still out from the last visit.
    call("Rifle3SightsUpgradeButton");
    call("Rifle3Sight1SelectButton");
    call("Rifle3SightsBackButton");
    step();
    call("Rifle3SightsUpgradeButton");
    ASSERT_TRUE(on(&M::Rifle3Sight1Equip));
    // Equipped without being selected on this visit, so the default sight is still on the gun.
    // Equipping has to take it off, because no select handler has done so.
    call("Rifle3Sight1EquipButton");
    step();
    EXPECT_TRUE(on(&M::Rifle3Sight1Obj));
    EXPECT_FALSE(on(&M::Rifle3DefaultSightObj)) << "two sights on the preview gun";

    // The same with a "none" choice that has no model: the numbered sight leaves the gun.
    call("Pistol1Sight1SelectButton");
    call("Pistol1Sight1EquipButton");
    call("Pistol1SightsBackButton");
    step();
    ASSERT_TRUE(on(&M::Pistol1Sight1Obj));
    // Sight 1 is equipped and on the gun at this point. With no model to switch on for "none",
    // removing sight 1 is the only visible result.
    call("Pistol1SightsUpgradeButton");
    call("Pistol1SightNoneEquipButton");
    step();
    EXPECT_FALSE(on(&M::Pistol1Sight1Obj));
}

TEST_F(ShopsTest, TheSniperNoneSightKeepsTheGroupsLastPaint) {
    load_menu_scene();
    step();
    // Turns all the numbered keys off and writes none of its own. The repaint then finds no chosen
    // entry in the group and leaves the paint alone, so sight 1 keeps its "Equiped" label.
    call("SniperRifleSightNoneEquipButton");
    step();
    EXPECT_TRUE(filled(&M::SniperRifleSight1Equip));
    EXPECT_EQ(label(&M::SniperRifleSight1Equip), "Equiped");
}

// ---- the menu's loadout in a level ----------------------------------------------------------------------

TEST_F(ShopsTest, AGunAndSightBoughtAndEquippedInTheMenuAreTheOnesALevelSwitchesOn) {
    // Exactly the two purchases: 5000 for Rifle3 and the remaining 250 for its second sight, which
    // is why the purse must end at 0.
    returning_player(5250);
    load_menu_scene();
    ASSERT_TRUE(tap("Canvas/MainScreen/MainMenuMainButtons/WeaponsButton"));
    advance(3.1);
    call("Rifle3Button");
    // From here the test taps as a player would, so every button has to be reachable. The step
    // lets the repaint bring out the page of the gun just previewed.
    step();
    const std::string page = "Canvas/WeaponSelectPage/AllGunsPage/RiflesPage/Rifle3Page/";
    ASSERT_TRUE(tap(page + "Rifle3BuyButton"));
    ASSERT_TRUE(tap("Canvas/WeaponSelectPage/GunsBuyPage/Rifle3BuyAcceptButton"));
    ASSERT_TRUE(tap(page + "Rifle3EquipButton"));
    ASSERT_TRUE(tap(page + "Rifle3SightsButton"));
    const std::string sights = page + "Rifle3UpgradeSightsPage/";
    ASSERT_TRUE(tap(sights + "Rifle3UpgradesPageModelsSights/Rifle3Sight2SelectButtonObj"));
    ASSERT_TRUE(tap(sights + "Rifle3Sight2BuyButton"));
    ASSERT_TRUE(tap("Canvas/WeaponSelectPage/GunsBuyPage/Rifle3Sight2BuyAcceptButton"));
    ASSERT_TRUE(tap(sights + "Rifle3Sight2Equip"));
    EXPECT_EQ(Prefs::get_int(saved_key::Coins), 0);

    // A restart of the game: the level reads what the disk holds.
    const PrefsStore disk = store_on_disk();
    for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
    step();
    Prefs::delete_all();
    // Only keys found on disk are copied. A key that the menu never wrote stays absent for the
    // level instead of turning into an empty string.
    for (const char* k : {"Rifle1Equip", "Rifle3Equip", "SniperRifleEquip", "Pistol1Equip", "Pistol2Equip",
                          "SMGEquip", "Rifle3DefaultSightEquip", "Rifle3Sight1Equip", "Rifle3Sight2Equip"})
        if (disk.has_key(k)) Prefs::set_string(k, disk.get_string(k));
    apply_project_settings();
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/combat/rig_range.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    ASSERT_TRUE(load_scene_text(scene(), text.str(), "combat/rig_range.json", problems));
    step();
    const std::string guns = "PlayerRig/Player/RecoilParent/Main Camera/RiflesAndSnipersPage/";
    EXPECT_TRUE(scene().find_by_path(guns + "Rifle3")->active_self());
    EXPECT_FALSE(scene().find_by_path(guns + "Rifle1")->active_self());
    EXPECT_TRUE(scene().find_by_path(guns + "Rifle3/Rifle3Sight2")->active_self());
    EXPECT_FALSE(scene().find_by_path(guns + "Rifle3/Rifle3DefaultSight")->active_self());
}

// Every attachment key the menu's catalogue writes for a model on the preview gun is the key the
// level's loadout manager reads for the same attachment on the player's gun.
TEST_F(ShopsTest, TheCataloguesAttachmentKeysAreTheOnesTheLevelsLoadoutReads) {
    apply_project_settings();
    // The scene's text is read once and parsed again for each key, so each attachment starts from
    // an unchanged level.
    const std::string file = std::string(FPS_TEST_FIXTURES) + "/combat/rig_range.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& group : catalogue::kGroups) {
        if (std::string(group.weapon) == "Rifle2") continue;  // the levels have no second rifle
        // rfind with position 0 tests for a prefix: "Pistol1" matches at 0 and counts as a
        // secondary gun, "SniperRifle" finds nothing and counts as primary. The answer picks the
        // parent object in the level.
        const bool primary =
            std::string(group.weapon).rfind("Pistol", 0) != 0 && std::string(group.weapon) != "SMG";
        const std::string gun = std::string("PlayerRig/Player/RecoilParent/Main Camera/") +
                                (primary ? "RiflesAndSnipersPage/" : "PistolsAndSMGsPage/") + group.weapon +
                                "/";
        std::vector<const catalogue::Choice*> choices;
        // "None" joins the list only with both a key to set and a model to look for; without
        // either there is nothing to compare with the level.
        if (group.none.key && group.none.model) choices.push_back(&group.none);
        for (std::size_t n = 0; n < group.count; ++n) choices.push_back(&group.numbered[n]);
        for (const catalogue::Choice* c : choices) {
            const std::string key = c->key;
            SCOPED_TRACE(key);
            for (GameObject* root : std::vector<GameObject*>(scene().roots())) destroy(root);
            step();
            // Wiping the store leaves just two keys for the level, the gun and one attachment, so
            // a model that is on cannot owe it to the previous round's key.
            Prefs::delete_all();
            Prefs::set_string(std::string(group.weapon) + "Equip", "On");
            Prefs::set_string(key, "On");
            std::vector<std::string> problems;
            ASSERT_TRUE(load_scene_text(scene(), text.str(), "combat/rig_range.json", problems));
            step();
            GameObject* model =
                scene().find_by_path(gun + key.substr(0, key.size() - std::string("Equip").size()));
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(model->active_self());
        }
    }
}

}  // namespace
}  // namespace fps::test
