/*
 * Sells ammunition, shield, grenades, extra lives and two weapons for run money, and grants
 * rewards that cost nothing. A sale goes through purchase, which finds the run director, compares
 * its MoneyAmount with the price, runs the effect it was handed and then takes the price off. The
 * AD_ methods skip that step and either call the same effect helpers or raise a value by 15
 * percent. The money and the run's multipliers live on the director, shield and extra lives on the
 * player vitals, and the kiosk's texts are updated after a change to what they show.
 */
#include "zombie/zombie_shop_manager.h"

#include "combat/fps_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/ui/ui.h"
#include "progress/end_lose_menu.h"
#include "progress/progress_display.h"
#include "progress/tags.h"
#include "zombie/grenade_explosion.h"
#include "zombie/player_crossbow_controller.h"
#include "zombie/player_grenade_controller.h"
#include "zombie/shop_trigger.h"
#include "zombie/shotgun_controller.h"
#include "zombie/zombie_first_level_scene_manager.h"
#include "zombie/zombie_grenade_launcher_bullet.h"
#include "zombie/zombie_level_grenade_launcher_controller.h"

#include <fmt/format.h>

#include <utility>

namespace fps {

namespace {

// A grant's "x 1.15": times 115, then divided by 100, in single precision.
void raise_by_grant(float& value) {
    // Grants compound, since each one starts from the value the last one left: 100 becomes 115,
    // then 132.25. Multiplying first keeps whole values exact where the result is whole, as 40 x
    // 115 = 4600, then 46.
    value = value * 115 / 100;
}

// A holder that is unset or has no animator is passed over without a report, so a sale or a
// refusal goes ahead without its text animation.
void play_pair(const Ref<GameObject>& holder, const char* first, const char* second) {
    if (GameObject* o = holder.get())
        if (auto* anim = o->get_component<Animator>()) {
            anim->play(first);
            anim->play(second);
        }
}

void set_interactable(const Ref<Button>& button, bool on) {
    if (Button* b = button.get()) b->interactable = on;
}

// Every ammunition-using hands class keeps its pools under the same names.
template <typename Hands>
void refill(const Component& shop, const Ref<GameObject>& holder, const char* field) {
    // The pools are set to their maximum, not added to, so repeating a refill changes nothing.
    // With MaxBullets 60 and a magazine of 8 the gun ends with 68 rounds, whatever it had before.
    GameObject* o = holder.get();
    if (!o) {
        report_missing_once(shop, field, "its ammunition is not refilled");
        return;
    }
    auto* hands = o->get_component<Hands>();
    if (!hands) {
        report_missing_component(shop, field, *o, demangle(typeid(Hands).name()),
                                 "its ammunition is not refilled");
        return;
    }
    hands->AllBulletsRemain = hands->MaxBullets;
    hands->CurrentBulletsInMagazine = hands->MaxBulletsInMagazine;
    // The zombie hands' fire step tests this flag as well as the counts' owner does, so it is
    // raised together with them.
    hands->BulletsRemain = true;
}

// The +10000 run-money aid is for test scenes: no scene of the game may bind a button to it.
void refuse_money_test_bindings(const GameObject& root, const std::string& file, bool is_scene,
                                std::vector<std::string>& problems) {
    // Files that are not scenes are let through. The test compares the component and method names
    // as text, so renaming MoneyTest or its class means changing these strings too.
    if (!is_scene) return;
    for (const Button* b : root.get_components_in_children<Button>(true))
        for (const UiBinding& binding : b->on_click)
            if (binding.component == "ZombieShopManager" && binding.method == "MoneyTest")
                problems.push_back(
                    file + ": " + b->game_object().name() +
                    ": Button.on_click: MoneyTest is a test aid and is bound in no scene of the game");
}

// The kiosk shows the count of the very grenade hands the shop adds to.
void check_one_grenade_hands(const ZombieShopManager& shop, std::vector<std::string>& broken) {
    // Object identity is compared, not the counts. A shop whose kiosk is unset or has no
    // ShopTrigger passes, as there is then no second reference to disagree with.
    GameObject* kiosk = shop.ShopTriggerObj.get();
    const auto* trigger = kiosk ? kiosk->get_component<ShopTrigger>() : nullptr;
    if (trigger && trigger->GrenadePlayer.get() != shop.GrenadeController.get())
        broken.push_back(
            "GrenadeController: must be the kiosk's GrenadePlayer, the grenade hands whose count it shows");
}

// The value is of no interest: initialising this constant runs both registrations at static
// initialisation, joined by the comma operator.
const bool kShopChecksAdded = (add_content_check(&refuse_money_test_bindings),
                               register_content_check<ZombieShopManager>(check_one_grenade_hands), true);

}  // namespace

ZombieFirstLevelSceneManager* ZombieShopManager::director(const char* consequence) const {
    return find_run_director(*this, consequence);
}

// The tag lookup runs on each call and overwrites the stored reference when it finds an object. If
// no object has the tag, the reference already held is used; if the tagged object lacks an
// EndLoseMenu, the reference becomes null and the caller gets null. Callers must therefore test
// the result.
EndLoseMenu* ZombieShopManager::vitals(const char* consequence) {
    if (GameObject* o = find_with_tag(tags::EndLoseManager))
        EndLoseHealthManager = o->get_component<EndLoseMenu>();
    EndLoseMenu* v = EndLoseHealthManager.get();
    if (!v) report_missing_once(*this, "EndLoseHealthManager", consequence);
    return v;
}

// Null is a normal answer here and is not reported; callers then skip the kiosk's text and keep
// the rest of their effect.
ShopTrigger* ZombieShopManager::kiosk() const {
    GameObject* o = ShopTriggerObj.get();
    return o ? o->get_component<ShopTrigger>() : nullptr;
}

// Having exactly the price is enough: 500 in hand buys an item at 500 and leaves 0. The effect
// runs before the price comes off and must not charge for itself. Too little money changes no
// balance and only plays the refusal text and sound; without a director neither branch runs.
template <typename Effects>
void ZombieShopManager::purchase(float price, Effects&& effects) {
    ZombieFirstLevelSceneManager* d = director("no run director tagged \"SceneManager\"; nothing is sold");
    if (!d) return;
    if (d->MoneyAmount >= price) {
        effects(*d);
        play_pair(MoneyTextObj, "Money Text Animation", "Money Text Animation1");
        d->MoneyAmount -= price;
        if (AudioSource* s = PurchaseAudioSrc.get()) s->play();
    } else {
        play_pair(NoMoneyTextObj, "Not Enough Money Animation", "Not Enough Money Animation1");
        if (AudioSource* s = PurchaseFailedAudioSrc.get()) s->play();
    }
}

// Each holder is refilled on its own, so one that is missing is reported and the others still get
// their rounds. The template argument must match the hands class on that holder, or the component
// lookup finds nothing. Hand grenades are not part of this; add_grenade counts them.
void ZombieShopManager::refill_ammunition() {
    refill<FPSCharacterController>(*this, Rifle1, "Rifle1");
    refill<FPSCharacterController>(*this, Rifle3, "Rifle3");
    refill<FPSCharacterController>(*this, SniperRifle, "SniperRifle");
    refill<FPSCharacterController>(*this, Pistol1, "Pistol1");
    refill<FPSCharacterController>(*this, Pistol2, "Pistol2");
    refill<FPSCharacterController>(*this, SMG, "SMG");
    refill<ShotgunController>(*this, Shotgun, "Shotgun");
    refill<ZombieLevelGrenadeLauncherController>(*this, GrenadeLauncher, "GrenadeLauncher");
    refill<PlayerCrossbowController>(*this, Crossbow, "Crossbow");
    set_active_if_set(CrossbowArrowObj, true);
}

// Shared by the sale and the free reward, so both leave the same state. The AmmoIsFull mark lasts
// only until a shot: spend_round in the zombie hands tells the director of each round fired, which
// clears it.
void ZombieShopManager::mark_ammunition_full() {
    set_interactable(AmmoBuyButton, false);
    refill_ammunition();
    if (auto* d = director("no run director; the ammunition is not marked full")) d->AmmoIsFull = true;
    if (ShopTrigger* k = kiosk()) set_text_if_set(k->AmmoText, ":Full");
}

void ZombieShopManager::fill_shield() {
    if (EndLoseMenu* v =
            vitals("no player-vitals object tagged \"EndLoseManager\"; the shield is not filled")) {
        v->Player_Shield = v->Max_Player_Shield;
        // Despite its name, this call serves here to bring the shield bar up to date, so it has to
        // follow the new value.
        v->ShieldDamage();
    }
    mark_shield_full();
}

void ZombieShopManager::mark_shield_full() {
    set_interactable(ShieldBuyButton, false);
    if (ShopTrigger* k = kiosk()) set_text_if_set(k->ShieldText, ":Full");
}

// One grenade is added with no upper limit tested. The kiosk text is refreshed last because it
// shows the count of these same hands, which the content check above insists on.
void ZombieShopManager::add_grenade() {
    GameObject* o = GrenadeController.get();
    auto* hands = o ? o->get_component<PlayerGrenadeController>() : nullptr;
    if (hands)
        hands->RemainGrenadesNumber += 1;
    else
        report_missing_once(*this, "GrenadeController", "no grenade hands; no grenade is added");
    if (ShopTrigger* k = kiosk()) k->show_grenade_count();
}

// Without the vitals the kiosk text is left alone, so it never shows a life that was not added.
// Going from 2 lives to 3 writes ":3".
void ZombieShopManager::add_extra_life() {
    EndLoseMenu* v = vitals("no player-vitals object tagged \"EndLoseManager\"; no extra life is added");
    if (!v) return;
    v->FirstAidNumber += 1;
    if (ShopTrigger* k = kiosk()) set_text_if_set(k->ExtraLifeText, fmt::format(":{}", v->FirstAidNumber));
}

// Turns a weapon's shop entry from for sale to owned: the ammunition text takes the place of the
// price, the picture goes to opaque white, and the weapon can be selected. Switching the buy
// button off keeps the player from paying for it twice.
void ZombieShopManager::unlock(const Ref<Button>& select, const Ref<GameObject>& price_text,
                               const Ref<GameObject>& bullets_text, const Ref<GameObject>& image,
                               const Ref<Button>& buy) {
    set_interactable(select, true);
    set_active_if_set(price_text, false);
    set_active_if_set(bullets_text, true);
    if (GameObject* o = image.get())
        if (auto* img = o->get_component<Image>()) img->color = Color{1, 1, 1, 1};
    set_interactable(buy, false);
}

// The effect is passed as a lambda so that it runs only once purchase has found enough money. The
// director it receives goes unused here, as the helper looks it up for itself.
void ZombieShopManager::AmmoBuy() {
    purchase(kAmmoPrice, [&](ZombieFirstLevelSceneManager&) { mark_ammunition_full(); });
}
void ZombieShopManager::ExtraLifeBuy() {
    purchase(kExtraLifePrice, [&](ZombieFirstLevelSceneManager&) { add_extra_life(); });
}
void ZombieShopManager::ShieldBuy() {
    purchase(kShieldPrice, [&](ZombieFirstLevelSceneManager&) { fill_shield(); });
}
void ZombieShopManager::GrenadeBuy() {
    purchase(kGrenadePrice, [&](ZombieFirstLevelSceneManager&) { add_grenade(); });
}
// The sale changes only this weapon's controls and texts on the page; it does not touch the
// shotgun's rounds.
void ZombieShopManager::ShotgunBuy() {
    purchase(kShotgunPrice, [&](ZombieFirstLevelSceneManager&) {
        unlock(ShotgunSelectButton, ShotgunPriceText, ShotgunRemainBulletsText, ShotgunImage,
               ShotgunBuyButton);
    });
}
void ZombieShopManager::GrenadeLauncherBuy() {
    purchase(kGrenadeLauncherPrice, [&](ZombieFirstLevelSceneManager&) {
        unlock(GrenadeLauncherSelectButton, GrenadeLauncherPriceText, GrenadeLauncherRemainBulletsText,
               GrenadeLauncherImage, GrenadeLauncherBuyButton);
    });
}
// It stays registered below, so a button can still name it; the scene check above is what refuses
// such a binding.
void ZombieShopManager::MoneyTest() {
    if (auto* d = director("no run director; no money is added")) d->MoneyAmount += 10000;
}

// Calling the helper directly means no price, no money test, and neither the purchase sound nor
// the money animation.
void ZombieShopManager::AD_AmmoReward() {
    mark_ammunition_full();
}
void ZombieShopManager::AD_ExtraLifeReward() {
    add_extra_life();
}
void ZombieShopManager::AD_ShieldReward() {
    fill_shield();
}
void ZombieShopManager::AD_GrenadeReward() {
    add_grenade();
}
// Only the run's multiplier changes here, from 1 to 1.15 and then 1.3225 on a second grant; the
// player's current health is not written.
void ZombieShopManager::AD_HeartAmountIncreaseReward() {
    if (auto* d = director("no run director; the health multiplier is not raised"))
        raise_by_grant(d->PlayerHealthAmount);
}
// The director's multiplier and the damage stored on each gun are separate values, so both are
// raised here. A gun that is missing is reported by its field name and does not stop the rest.
void ZombieShopManager::AD_BulletDamageIncreaseReward() {
    auto* d = director("no run director; no bullet damage is raised");
    if (!d) return;
    raise_by_grant(d->BulletDamageAmount);
    // The table holds pointers to the director's own references, which stay valid for this call,
    // and pairs them with the names used in reports.
    const std::pair<const Ref<GameObject>*, const char*> firearms[] = {
        {&d->Rifle1Controller, "Rifle1Controller"},           {&d->Rifle3Controller, "Rifle3Controller"},
        {&d->SniperRifleController, "SniperRifleController"}, {&d->Pistol1Controller, "Pistol1Controller"},
        {&d->Pistol2Controller, "Pistol2Controller"},         {&d->SMGController, "SMGController"}};
    for (const auto& [ref, name] : firearms) {
        GameObject* o = ref->get();
        auto* gun = o ? o->get_component<FPSCharacterController>() : nullptr;
        if (gun)
            raise_by_grant(gun->BulletDamage);
        else
            report_missing_once(*this, name, "that firearm's damage is not raised");
    }
    // The shotgun stands outside the table because its damage sits on a different component class.
    GameObject* o = d->ShotGunController.get();
    auto* shotgun = o ? o->get_component<ShotgunController>() : nullptr;
    if (shotgun)
        raise_by_grant(shotgun->BulletDamage);
    else
        report_missing_once(*this, "ShotGunController", "the shotgun's damage is not raised");
}
// The cap rises but the energy in hand stays as it was, so the gain is room to fill.
void ZombieShopManager::AD_EnergyAmountIncreaseReward() {
    if (auto* d = director("no run director; the energy cap is not raised"))
        raise_by_grant(d->Max_EnergyAmount);
}
// The damage is raised on the prefabs' own components, not on a grenade or shell already in the
// air. Each prefab is handled separately, and the run's multiplier rises even if one of them is
// missing.
void ZombieShopManager::AD_GrenadeDamageIncreaseReward() {
    auto* d = director("no run director; no blast damage is raised");
    if (!d) return;
    GameObject* g = d->GrenadePrefab.get();
    if (auto* grenade = g ? g->get_component<GrenadeExplosion>() : nullptr)
        raise_by_grant(grenade->GrenadeDamage);
    else
        report_missing_once(*this, "GrenadePrefab", "the hand grenade's damage is not raised");
    GameObject* s = d->GrenadeLauncherBulletPrefab.get();
    if (auto* shell = s ? s->get_component<ZombieGrenadeLauncherBullet>() : nullptr) {
        // Both damages of the shell take the same factor, which keeps their ratio: 200 and 100
        // become 230 and 115.
        raise_by_grant(shell->GrenadeLauncherDamage);
        raise_by_grant(shell->GrenadeLauncherDroneDamage);
    } else {
        report_missing_once(*this, "GrenadeLauncherBulletPrefab",
                            "the launcher shell's damage is not raised");
    }
    raise_by_grant(d->GrenadeDamageAmount);
}
// Only the capacity grows. A full shield of 100 out of 100 becomes 100 out of 115, so the bar
// drops to about 87 percent although no shield was lost. The vitals come from the director's own
// reference here, not from the tag lookup.
void ZombieShopManager::AD_ShieldAmountIncrease() {
    auto* d = director("no run director; the shield cap is not raised");
    if (!d) return;
    GameObject* o = d->EndLoseManagerObj.get();
    if (auto* v = o ? o->get_component<EndLoseMenu>() : nullptr) {
        raise_by_grant(v->Max_Player_Shield);
        v->ShieldDamage();  // the bar shows the shield against its new capacity
    } else {
        report_missing_once(*this, "EndLoseManagerObj", "the shield cap is not raised");
    }
    raise_by_grant(d->ShieldAmount);
}
// The four money grants differ only in their amount. They add to the same MoneyAmount that
// purchase tests, so the sum can be spent at once.
void ZombieShopManager::AD_1000MoneyReward() {
    if (auto* d = director("no run director; no money is added")) d->MoneyAmount += 1000;
}
void ZombieShopManager::AD_2000MoneyReward() {
    if (auto* d = director("no run director; no money is added")) d->MoneyAmount += 2000;
}
void ZombieShopManager::AD_3000MoneyReward() {
    if (auto* d = director("no run director; no money is added")) d->MoneyAmount += 3000;
}
void ZombieShopManager::AD_4000MoneyReward() {
    if (auto* d = director("no run director; no money is added")) d->MoneyAmount += 4000;
}

void ZombieShopManager::reflect(TypeBuilder<ZombieShopManager>& t) {
    // These are the tags that vitals and director depend on; a new tag lookup in this class
    // belongs in this declaration too.
    t.looks_up_tag(tags::EndLoseManager).looks_up_tag(tags::SceneManager);
    FPS_FIELD(t, MoneyTextObj);
    FPS_FIELD(t, AmmoBuyButton);
    FPS_FIELD(t, ShieldBuyButton);
    FPS_FIELD(t, ShotgunBuyButton);
    FPS_FIELD(t, GrenadeLauncherBuyButton);
    FPS_FIELD(t, ShotgunSelectButton);
    FPS_FIELD(t, GrenadeLauncherSelectButton);
    FPS_FIELD(t, ShotgunPriceText);
    FPS_FIELD(t, GrenadeLauncherPriceText);
    FPS_FIELD(t, ShotgunRemainBulletsText);
    FPS_FIELD(t, GrenadeLauncherRemainBulletsText);
    FPS_FIELD(t, ShotgunImage);
    FPS_FIELD(t, GrenadeLauncherImage);
    FPS_FIELD(t, Rifle1);
    FPS_FIELD(t, Rifle3);
    FPS_FIELD(t, SniperRifle);
    FPS_FIELD(t, Pistol1);
    FPS_FIELD(t, Pistol2);
    FPS_FIELD(t, SMG);
    FPS_FIELD(t, Shotgun);
    FPS_FIELD(t, GrenadeLauncher);
    FPS_FIELD(t, Crossbow);
    FPS_FIELD(t, CrossbowArrowObj);
    FPS_FIELD(t, GrenadeController);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, ShopTriggerObj);
    FPS_FIELD(t, NoMoneyTextObj);
    FPS_FIELD(t, PurchaseAudioSrc);
    FPS_FIELD(t, PurchaseFailedAudioSrc);
    // Buttons name their target method as text, so a method renamed here also needs its bindings
    // in the scenes changed.
    FPS_METHOD(t, AmmoBuy);
    FPS_METHOD(t, ExtraLifeBuy);
    FPS_METHOD(t, ShieldBuy);
    FPS_METHOD(t, GrenadeBuy);
    FPS_METHOD(t, ShotgunBuy);
    FPS_METHOD(t, GrenadeLauncherBuy);
    FPS_METHOD(t, AmmoBuyPageOpen);
    FPS_METHOD(t, MoneyTest);
    FPS_METHOD(t, AD_AmmoReward);
    FPS_METHOD(t, AD_ExtraLifeReward);
    FPS_METHOD(t, AD_ShieldReward);
    FPS_METHOD(t, AD_GrenadeReward);
    FPS_METHOD(t, AD_HeartAmountIncreaseReward);
    FPS_METHOD(t, AD_BulletDamageIncreaseReward);
    FPS_METHOD(t, AD_EnergyAmountIncreaseReward);
    FPS_METHOD(t, AD_GrenadeDamageIncreaseReward);
    FPS_METHOD(t, AD_ShieldAmountIncrease);
    FPS_METHOD(t, AD_1000MoneyReward);
    FPS_METHOD(t, AD_2000MoneyReward);
    FPS_METHOD(t, AD_3000MoneyReward);
    FPS_METHOD(t, AD_4000MoneyReward);
}
FPS_REGISTER_COMPONENT(ZombieShopManager)

}  // namespace fps
