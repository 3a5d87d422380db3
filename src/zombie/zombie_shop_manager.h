#pragma once
// The zombie run's shop: the page's six purchases for run money and the grants of the rewarded
// special offers. Every purchase tests the director's run money against the price before it
// takes anything; a grant costs nothing and checks nothing. The handlers run as button events,
// also while the game time stands still behind the open page.

#include "platform/core/core.h"
#include "progress/zombie_shop_rewards.h"
#include "progress/zombie_shop_shield.h"

namespace fps {

class AudioSource;
class Button;
class EndLoseMenu;
class ShopTrigger;
class ZombieFirstLevelSceneManager;

class ZombieShopManager : public Component, public ZombieShopRewards, public ZombieShopShield {
public:
    static constexpr float kAmmoPrice = 500;
    static constexpr float kExtraLifePrice = 1200;
    static constexpr float kShieldPrice = 600;
    static constexpr float kGrenadePrice = 400;
    static constexpr float kShotgunPrice = 5000;
    static constexpr float kGrenadeLauncherPrice = 10000;

    Ref<GameObject> MoneyTextObj;  // "Money Text Animation", then "Money Text Animation1"
    Ref<Button> AmmoBuyButton;
    Ref<Button> ShieldBuyButton;
    Ref<Button> ShotgunBuyButton;
    Ref<Button> GrenadeLauncherBuyButton;
    Ref<Button> ShotgunSelectButton;
    Ref<Button> GrenadeLauncherSelectButton;
    Ref<GameObject> ShotgunPriceText;
    Ref<GameObject> GrenadeLauncherPriceText;
    Ref<GameObject> ShotgunRemainBulletsText;
    Ref<GameObject> GrenadeLauncherRemainBulletsText;
    Ref<GameObject> ShotgunImage;
    Ref<GameObject> GrenadeLauncherImage;
    Ref<GameObject> Rifle1;
    Ref<GameObject> Rifle3;
    Ref<GameObject> SniperRifle;
    Ref<GameObject> Pistol1;
    Ref<GameObject> Pistol2;
    Ref<GameObject> SMG;
    Ref<GameObject> Shotgun;
    Ref<GameObject> GrenadeLauncher;
    Ref<GameObject> Crossbow;
    Ref<GameObject> CrossbowArrowObj;
    Ref<GameObject> GrenadeController;
    Ref<EndLoseMenu> EndLoseHealthManager;  // looked up by tag when needed
    Ref<GameObject> ShopTriggerObj;
    Ref<GameObject> NoMoneyTextObj;  // "Not Enough Money Animation", then "...Animation1"
    Ref<AudioSource> PurchaseAudioSrc;
    Ref<AudioSource> PurchaseFailedAudioSrc;

    // ---- page buttons ---------------------------------------------------------------------------
    void AmmoBuy();
    void ExtraLifeBuy();
    void ShieldBuy();
    void GrenadeBuy();
    void ShotgunBuy();
    void GrenadeLauncherBuy();
    void AmmoBuyPageOpen() {}
    // A developer's aid (+10000 run money); bound in test scenes only, never in a shipped one.
    void MoneyTest();

    // ---- special-offer grants -------------------------------------------------------------------
    void AD_AmmoReward() override;
    void AD_ExtraLifeReward() override;
    void AD_ShieldReward() override;
    void AD_GrenadeReward() override;
    void AD_HeartAmountIncreaseReward() override;
    void AD_BulletDamageIncreaseReward() override;
    void AD_EnergyAmountIncreaseReward() override;
    void AD_GrenadeDamageIncreaseReward() override;
    void AD_ShieldAmountIncrease() override;
    void AD_1000MoneyReward();
    void AD_2000MoneyReward() override;
    void AD_3000MoneyReward() override;
    void AD_4000MoneyReward() override;

    // The shield item sold out: its buy button not interactable, the kiosk's text ":Full".
    void mark_shield_full() override;

    static void reflect(TypeBuilder<ZombieShopManager>& t);

private:
    ZombieFirstLevelSceneManager* director(const char* consequence) const;
    EndLoseMenu* vitals(const char* consequence);
    ShopTrigger* kiosk() const;
    // The purchase pattern: the effects, the money-text animation, the price taken and the
    // purchase sound when the run money covers the price; the refusal otherwise.
    template <typename Effects>
    void purchase(float price, Effects&& effects);
    void refill_ammunition();
    void mark_ammunition_full();
    void fill_shield();
    void add_grenade();
    void add_extra_life();
    void unlock(const Ref<Button>& select, const Ref<GameObject>& price_text,
                const Ref<GameObject>& bullets_text, const Ref<GameObject>& image, const Ref<Button>& buy);
};

}  // namespace fps
