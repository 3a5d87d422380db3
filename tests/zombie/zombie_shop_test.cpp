// The zombie run's shop: the kiosk page, the six purchases for run money and the special-offer
// grants, on a hand-built run with every weapon the shop refills.

#include "support/engine_fixture.h"

#include "combat/fps_character_controller.h"
#include "platform/audio/audio.h"
#include "platform/data/asset.h"
#include "platform/data/content_validation.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "zombie/grenade_explosion.h"
#include "zombie/player_crossbow_controller.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/shop_trigger.h"
#include "zombie/shotgun_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_grenade_launcher_bullet.h"
#include "zombie/zombie_level_grenade_launcher_controller.h"
#include "zombie/zombie_shop_manager.h"

#include <functional>

namespace fps::test {
namespace {

// Checks what the zombie run's shop charges, refills, raises and repaints, by calling its methods
// directly on objects wired by hand. The constructor builds the director with the run money, the
// vitals, the weapons, the kiosk page and the shop, and joins them through their public fields. A
// test sets the money or a flag on the director, calls the shop or the kiosk, and reads the result
// back from the weapons, vitals, texts and buttons. Shop and kiosk share buttons and the grenade
// hands, so a change made by one is visible through the other. The last test stands apart: it runs
// the content check on a fixture folder.
class ZombieShopTest : public EngineTest {
protected:
    ZombieShopTest() {
        GameObject* d = scene().create_object("SceneManager");
        d->set_tag("SceneManager");
        director = d->add_component<ZombieFirstLevelSceneManager>();  // run start: 500 run money

        GameObject* v = scene().create_object("EndLoseManager");
        v->set_tag("EndLoseManager");
        // The object is switched off while the component is added, so ZombieLevel is already true
        // when the menu is first enabled. Adding it to an active object would enable it with the
        // flag still at its default.
        v->set_active(false);
        vitals = v->add_component<EndLoseMenu>();
        vitals->ZombieLevel = true;
        v->set_active(true);
        // 40 lies below the starting cap of 100, so the shield counts as buyable and the kiosk
        // shows ":" instead of ":Full".
        vitals->Player_Shield = 40;
        vitals->ShieldBarImage = scene().create_object("ShieldBar")->add_component<Image>();
        vitals->FirstAidNumber = 1;
        director->EndLoseManagerObj = v;

        // The hands sit on inactive objects: the shop only reads and writes their pools.
        GameObject* hands = scene().create_object("Hands");
        hands->set_active(false);
        for (int i = 0; i < 6; ++i) {
            GameObject* o = scene().create_object("Firearm" + std::to_string(i), hands);
            firearms[i] = o->add_component<FPSCharacterController>();
            firearms[i]->BulletDamage = 10;
            // The caps differ between the weapon types (30/120, 7/35, 1/10, 1/20), so a refill
            // that used another weapon's caps would show up in the ammunition test.
            drain(*firearms[i], 30, 120);
        }
        shotgun = scene().create_object("Shotgun", hands)->add_component<ShotgunController>();
        drain(*shotgun, 7, 35);
        shotgun->BulletDamage = 4;
        launcher = scene()
                       .create_object("GrenadeLauncher", hands)
                       ->add_component<ZombieLevelGrenadeLauncherController>();
        drain(*launcher, 1, 10);
        crossbow = scene().create_object("Crossbow", hands)->add_component<PlayerCrossbowController>();
        drain(*crossbow, 1, 20);
        crossbow->BulletDamage = 30;
        // The arrow has no parent and starts hidden, so the ammunition purchase has a visible
        // change to make on it.
        arrow = scene().create_object("Arrow");
        arrow->set_active(false);
        grenades = scene().create_object("Grenade", hands)->add_component<PlayerGrenadeController>();
        grenades->RemainGrenadesNumber = 2;

        // The parent is inactive, so the two templates are never active in the scene. They serve
        // as plain holders of damage numbers for the grenade grant to raise.
        GameObject* templates = scene().create_object("Templates");
        templates->set_active(false);
        grenade_template =
            scene().create_object("GrenadeTemplate", templates)->add_component<GrenadeExplosion>();
        grenade_template->GrenadeDamage = 100;
        shell_template =
            scene().create_object("ShellTemplate", templates)->add_component<ZombieGrenadeLauncherBullet>();
        shell_template->GrenadeLauncherDamage = 80;
        shell_template->GrenadeLauncherDroneDamage = 20;
        // The blast templates are handed to the director and not to the shop. The shop's grenade
        // grant is expected to change them all the same, so these two fields must be set before it
        // is called.
        director->GrenadePrefab = &grenade_template->game_object();
        director->GrenadeLauncherBulletPrefab = &shell_template->game_object();
        // Director and shop must point at the same six objects: the index used here is the one
        // used for the shop's weapon fields further down.
        director->Rifle1Controller = &firearms[0]->game_object();
        director->Rifle3Controller = &firearms[1]->game_object();
        director->SniperRifleController = &firearms[2]->game_object();
        director->Pistol1Controller = &firearms[3]->game_object();
        director->Pistol2Controller = &firearms[4]->game_object();
        director->SMGController = &firearms[5]->game_object();
        director->ShotGunController = &shotgun->game_object();

        GameObject* page = scene().create_object("ShopUI");
        page->set_active(false);
        main_ui = scene().create_object("MainUI");
        kiosk_obj = scene().create_object("Kiosk");
        kiosk = kiosk_obj->add_component<ShopTrigger>();
        kiosk->MainUI = main_ui;
        kiosk->ShopUI = page;
        // This must be the object that the shop gets as GrenadeController. The kiosk shows the
        // count of these hands while a purchase adds to the shop's, and the content test below
        // expects a scene that splits the two to be refused.
        kiosk->GrenadePlayer = &grenades->game_object();

        GameObject* s = scene().create_object("ZombieShopManager");
        shop = s->add_component<ZombieShopManager>();
        shop->Rifle1 = &firearms[0]->game_object();
        shop->Rifle3 = &firearms[1]->game_object();
        shop->SniperRifle = &firearms[2]->game_object();
        shop->Pistol1 = &firearms[3]->game_object();
        shop->Pistol2 = &firearms[4]->game_object();
        shop->SMG = &firearms[5]->game_object();
        shop->Shotgun = &shotgun->game_object();
        shop->GrenadeLauncher = &launcher->game_object();
        shop->Crossbow = &crossbow->game_object();
        shop->CrossbowArrowObj = arrow;
        shop->GrenadeController = &grenades->game_object();
        // Through this reference a purchase repaints the kiosk's texts: the tests read the new
        // counts from the kiosk right after a call to the shop, with no frame in between.
        shop->ShopTriggerObj = kiosk_obj;
        // Both sources get the same clip, so the tests tell a purchase from a refusal by which
        // source is playing.
        const auto sound = AssetDatabase::instance().load<AudioClip>("audio/gun_pick_up.clip.json");
        shop->PurchaseAudioSrc = s->add_component<AudioSource>();
        shop->PurchaseAudioSrc->set_clip(sound);
        shop->PurchaseFailedAudioSrc = scene().create_object("Refused")->add_component<AudioSource>();
        shop->PurchaseFailedAudioSrc->set_clip(sound);

        // The first entry spells out std::pair and fixes the type to which the other braces
        // convert. A field added here must therefore be a member of the shop with the same Button
        // reference type.
        for (auto [field, name] :
             {std::pair{&ZombieShopManager::AmmoBuyButton, "AmmoBuy"},
              {&ZombieShopManager::ShieldBuyButton, "ShieldBuy"},
              {&ZombieShopManager::ShotgunBuyButton, "ShotgunBuy"},
              {&ZombieShopManager::GrenadeLauncherBuyButton, "GrenadeLauncherBuy"},
              {&ZombieShopManager::ShotgunSelectButton, "ShotgunSelect"},
              {&ZombieShopManager::GrenadeLauncherSelectButton, "GrenadeLauncherSelect"}})
            shop->*field = scene().create_object(name, page)->add_component<Button>();
        // The select button starts locked, so the purchase test can see that buying the shotgun
        // opens it.
        shop->ShotgunSelectButton->interactable = false;
        // These two buttons belong to both sides: the kiosk sets them when the page opens, and the
        // shop locks them when a purchase fills the item.
        kiosk->AmmoBuyButton = shop->AmmoBuyButton;
        kiosk->ShieldBuyButton = shop->ShieldBuyButton;
        for (auto [field, name] : {std::pair{&ShopTrigger::AmmoText, "AmmoText"},
                                   {&ShopTrigger::ExtraLifeText, "ExtraLifeText"},
                                   {&ShopTrigger::ShieldText, "ShieldText"},
                                   {&ShopTrigger::GrenadeText, "GrenadeText"}})
            kiosk->*field = scene().create_object(name, page)->add_component<Text>();
        shop->ShotgunPriceText = scene().create_object("ShotgunPrice", page);
        shop->ShotgunRemainBulletsText = scene().create_object("ShotgunBullets", page);
        // Hidden bullets text, visible price and a dim image make up the look of a shotgun not yet
        // bought. The purchase is expected to turn all three round.
        shop->ShotgunRemainBulletsText->set_active(false);
        GameObject* image = scene().create_object("ShotgunImage", page);
        shop->ShotgunImage = image;
        image->add_component<Image>()->color = Color{0.3f, 0.3f, 0.3f, 0.5f};
    }

    // Empties a weapon but leaves its caps set, so a refill has a known goal. It is a template
    // because it is used on four controller types and needs nothing from them but these five
    // fields. BulletsRemain is cleared too, so a refill has to set the flag as well as the counts.
    template <typename Hands>
    static void drain(Hands& h, int magazine, int spare) {
        h.MaxBulletsInMagazine = magazine;
        h.MaxBullets = spare;
        h.CurrentBulletsInMagazine = 0;
        h.AllBulletsRemain = 0;
        h.BulletsRemain = false;
    }

    // Calls the trigger handler directly, so no physics step is needed. Calling it again makes a
    // second Player object in the same scene, which the kiosk test does for its second opening.
    void enter_kiosk() {
        GameObject* player = scene().create_object("Player");
        player->set_tag("Player");
        kiosk->on_trigger_enter(*player->add_component<BoxCollider>());
    }

    ZombieFirstLevelSceneManager* director = nullptr;
    EndLoseMenu* vitals = nullptr;
    // The index stands for a fixed weapon: 0 Rifle1, 1 Rifle3, 2 SniperRifle, 3 Pistol1, 4
    // Pistol2, 5 SMG.
    FPSCharacterController* firearms[6] = {};
    ShotgunController* shotgun = nullptr;
    ZombieLevelGrenadeLauncherController* launcher = nullptr;
    PlayerCrossbowController* crossbow = nullptr;
    PlayerGrenadeController* grenades = nullptr;
    GrenadeExplosion* grenade_template = nullptr;
    ZombieGrenadeLauncherBullet* shell_template = nullptr;
    GameObject* arrow = nullptr;
    GameObject* main_ui = nullptr;
    GameObject* kiosk_obj = nullptr;
    ShopTrigger* kiosk = nullptr;
    ZombieShopManager* shop = nullptr;
};

// One purchase and the price the test expects for it. The price is written here and not read from
// the shop, so a price change has to be made in both places. The buy field is a plain function
// pointer, which a lambda converts to as long as it captures nothing.
struct PurchaseCase {
    const char* item;
    void (*buy)(ZombieShopManager&);
    float price;
};

// Tries each item twice, first with one coin too few and then with the exact price. For the
// shotgun, 4999 must be refused and stay 4999, and 5000 must go through and leave 0, so the
// comparison in the shop has to accept equality.
TEST_F(ZombieShopTest, ExactlyThePriceBuysAndACoinLessIsRefusedWithNothingChanged) {
    const PurchaseCase cases[] = {
        {"ammunition", [](ZombieShopManager& s) { s.AmmoBuy(); }, 500},
        {"extra life", [](ZombieShopManager& s) { s.ExtraLifeBuy(); }, 1200},
        {"shield", [](ZombieShopManager& s) { s.ShieldBuy(); }, 600},
        {"grenade", [](ZombieShopManager& s) { s.GrenadeBuy(); }, 400},
        {"shotgun", [](ZombieShopManager& s) { s.ShotgunBuy(); }, 5000},
        {"launcher", [](ZombieShopManager& s) { s.GrenadeLauncherBuy(); }, 10000},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The values are taken anew for each item because earlier purchases stay in force. By the
        // grenade's turn, for example, the lives have gone from 1 to 2 and the spare rounds of the
        // first gun from 0 to 120.
        const int lives = vitals->FirstAidNumber;
        const int grenade_count = grenades->RemainGrenadesNumber;
        const int spare = firearms[0]->AllBulletsRemain;
        const float shield = vitals->Player_Shield;
        director->MoneyAmount = c.price - 1;
        c.buy(*shop);
        EXPECT_EQ(director->MoneyAmount, c.price - 1);
        EXPECT_TRUE(shop->PurchaseFailedAudioSrc->is_playing());
        EXPECT_FALSE(shop->PurchaseAudioSrc->is_playing());
        EXPECT_EQ(vitals->FirstAidNumber, lives);
        EXPECT_EQ(grenades->RemainGrenadesNumber, grenade_count);
        EXPECT_EQ(firearms[0]->AllBulletsRemain, spare);
        EXPECT_EQ(vitals->Player_Shield, shield);
        // Both sources are stopped after their check. Otherwise the sound of one purchase could
        // still be playing at the next item's refusal, where the purchase source must be silent.
        shop->PurchaseFailedAudioSrc->stop();

        director->MoneyAmount = c.price;
        c.buy(*shop);
        EXPECT_EQ(director->MoneyAmount, 0);
        EXPECT_TRUE(shop->PurchaseAudioSrc->is_playing());
        shop->PurchaseAudioSrc->stop();
    }
    // The totals after the loop show that an accepted purchase gives its goods once: lives 1 to 2,
    // grenades 2 to 3, and the shield from 40 to its cap.
    EXPECT_EQ(vitals->FirstAidNumber, 2);
    EXPECT_EQ(kiosk->ExtraLifeText->text, ":2");
    EXPECT_EQ(grenades->RemainGrenadesNumber, 3);
    EXPECT_EQ(kiosk->GrenadeText->text, ":3");
    EXPECT_EQ(vitals->Player_Shield, vitals->Max_Player_Shield);
    EXPECT_EQ(kiosk->ShieldText->text, ":Full");
    EXPECT_FALSE(shop->ShieldBuyButton->interactable);
    EXPECT_TRUE(shop->ShotgunSelectButton->interactable);
    EXPECT_FALSE(shop->ShotgunBuyButton->interactable);
    EXPECT_FALSE(shop->ShotgunPriceText->active_self());
    EXPECT_TRUE(shop->ShotgunRemainBulletsText->active_self());
    EXPECT_EQ(shop->ShotgunImage->get_component<Image>()->color, (Color{1, 1, 1, 1}));
}

// The nine are the six guns, the shotgun, the launcher and the crossbow. Grenades are a separate
// purchase.
TEST_F(ZombieShopTest, TheAmmunitionRefillFillsTheNineHandHeldWeaponsAndShowsTheArrow) {
    director->MoneyAmount = 500;
    // The flag is true from creation, so it is cleared first; otherwise the later check that the
    // purchase sets it would prove nothing.
    director->AmmoIsFull = false;
    shop->AmmoBuy();
    for (FPSCharacterController* gun : firearms) {
        EXPECT_EQ(gun->AllBulletsRemain, 120);
        EXPECT_EQ(gun->CurrentBulletsInMagazine, 30);
        EXPECT_TRUE(gun->BulletsRemain);
    }
    EXPECT_EQ(shotgun->AllBulletsRemain, 35);
    EXPECT_EQ(shotgun->CurrentBulletsInMagazine, 7);
    EXPECT_EQ(launcher->AllBulletsRemain, 10);
    EXPECT_EQ(crossbow->CurrentBulletsInMagazine, 1);
    EXPECT_TRUE(crossbow->BulletsRemain);
    EXPECT_TRUE(arrow->active_self());
    EXPECT_TRUE(director->AmmoIsFull);
    EXPECT_FALSE(shop->AmmoBuyButton->interactable);
    EXPECT_EQ(kiosk->AmmoText->text, ":Full");
}

TEST_F(ZombieShopTest, TheKioskPaintsTheItemsAndStopsTimeUntilClosed) {
    // The kiosk judges ammunition by this flag and not by the weapons' pools. The pools stay empty
    // throughout this test, yet the second opening shows ":Full" once the flag is true.
    director->AmmoIsFull = false;
    enter_kiosk();
    EXPECT_EQ(Time::time_scale(), 0);
    EXPECT_FALSE(main_ui->active_self());
    EXPECT_TRUE(kiosk->ShopUI->active_self());
    EXPECT_EQ(kiosk->AmmoText->text, ":");
    EXPECT_TRUE(shop->AmmoBuyButton->interactable);
    EXPECT_EQ(kiosk->ExtraLifeText->text, ":1");
    EXPECT_EQ(kiosk->ShieldText->text, ":");
    EXPECT_TRUE(shop->ShieldBuyButton->interactable);
    EXPECT_EQ(kiosk->GrenadeText->text, ":2");

    // A special offer granted while the page is open shows at once.
    shop->AD_ExtraLifeReward();
    shop->AD_GrenadeReward();
    EXPECT_EQ(kiosk->ExtraLifeText->text, ":2");
    EXPECT_EQ(kiosk->GrenadeText->text, ":3");

    kiosk->CloseShopButton();
    EXPECT_EQ(Time::time_scale(), 1);
    EXPECT_TRUE(main_ui->active_self());
    EXPECT_FALSE(kiosk->ShopUI->active_self());

    // A full shield and full ammunition are sold out at the next opening.
    vitals->Player_Shield = vitals->Max_Player_Shield;
    director->AmmoIsFull = true;
    enter_kiosk();
    EXPECT_EQ(kiosk->ShieldText->text, ":Full");
    EXPECT_FALSE(shop->ShieldBuyButton->interactable);
    EXPECT_EQ(kiosk->AmmoText->text, ":Full");
    EXPECT_FALSE(shop->AmmoBuyButton->interactable);
}

// With the money at 0, a grant that charged anything would show in the later total of 9000.
// Starting values are picked so that the results are easy to follow: 100 becomes 115, 80 becomes
// 92 and 20 becomes 23.
TEST_F(ZombieShopTest, GrantsRaiseBy115PercentWhereTheOfferSaysAndCostNothing) {
    director->MoneyAmount = 0;
    shop->AD_BulletDamageIncreaseReward();
    for (FPSCharacterController* gun : firearms) EXPECT_FLOAT_EQ(gun->BulletDamage, 10 * 115.0f / 100);
    EXPECT_FLOAT_EQ(shotgun->BulletDamage, 4 * 115.0f / 100);
    EXPECT_EQ(crossbow->BulletDamage, 30) << "the crossbow is not raised by this grant";
    // The director keeps a multiplier beside the weapons' own damage. It starts at 1, and a grant
    // must raise both by the same factor.
    EXPECT_FLOAT_EQ(director->BulletDamageAmount, 1.15f);

    shop->AD_GrenadeDamageIncreaseReward();
    EXPECT_FLOAT_EQ(grenade_template->GrenadeDamage, 115);
    EXPECT_FLOAT_EQ(shell_template->GrenadeLauncherDamage, 92);
    EXPECT_FLOAT_EQ(shell_template->GrenadeLauncherDroneDamage, 23);
    EXPECT_FLOAT_EQ(director->GrenadeDamageAmount, 1.15f);

    shop->AD_ShieldAmountIncrease();
    EXPECT_FLOAT_EQ(vitals->Max_Player_Shield, 115);
    EXPECT_EQ(vitals->Player_Shield, 40) << "the shield itself is not refilled";
    // 40 of 115 fills about 0.35 of the bar. A bar left on the old cap of 100 would still show
    // 0.4.
    EXPECT_FLOAT_EQ(vitals->ShieldBarImage->fill_amount(), 40 / 115.0f) << "the bar shows the new capacity";
    EXPECT_FLOAT_EQ(director->ShieldAmount, 1.15f);

    shop->AD_HeartAmountIncreaseReward();
    shop->AD_EnergyAmountIncreaseReward();
    EXPECT_FLOAT_EQ(director->PlayerHealthAmount, 1.15f);
    EXPECT_FLOAT_EQ(director->Max_EnergyAmount, 115);

    shop->AD_2000MoneyReward();
    shop->AD_3000MoneyReward();
    shop->AD_4000MoneyReward();
    // 2000 + 3000 + 4000 on top of 0; the shield bought next costs 600 and leaves 8400.
    EXPECT_EQ(director->MoneyAmount, 9000);

    // A shield bought after the cap grew fills to the new cap.
    shop->ShieldBuy();
    EXPECT_FLOAT_EQ(vitals->Player_Shield, 115);
    EXPECT_EQ(director->MoneyAmount, 8400);
}

TEST(ZombieShopContentTest, TheTestMoneyAidAndSplitGrenadeHandsAreRefused) {
    LogCapture quiet;
    std::vector<std::string> problems;
    EXPECT_FALSE(validate_all_content(problems, std::string(FPS_TEST_FIXTURES) + "/zombie/shop_content"));
    // This is a static call, so it clears state that outlives the test and that the content check
    // may have filled.
    Layers::reset();
    const std::vector<std::string> expected = {
        "scenes/shop.json: MoneyButton: Button.on_click: MoneyTest is a test aid and is bound in no scene of "
        "the "
        "game",
        "scenes/shop.json: Shop: ZombieShopManager.GrenadeController: must be the kiosk's GrenadePlayer, the "
        "grenade hands whose count it shows",
    };
    // The whole list is compared, so an extra message, a missing one or a different order fails
    // the test.
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace fps::test
