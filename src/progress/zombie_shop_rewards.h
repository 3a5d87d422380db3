#pragma once
// Implemented by the zombie mode's in-run shop: the grants that the shop's rewarded special
// offers hand out. The ad flow decides when and which; the shop applies each grant to the run.

namespace fps {

class ZombieShopRewards {
public:
    virtual ~ZombieShopRewards() = default;
    // Each call is one grant, on the game thread.
    virtual void AD_AmmoReward() = 0;
    virtual void AD_ExtraLifeReward() = 0;
    virtual void AD_ShieldReward() = 0;
    virtual void AD_GrenadeReward() = 0;
    virtual void AD_HeartAmountIncreaseReward() = 0;
    virtual void AD_BulletDamageIncreaseReward() = 0;
    virtual void AD_EnergyAmountIncreaseReward() = 0;
    virtual void AD_GrenadeDamageIncreaseReward() = 0;
    virtual void AD_ShieldAmountIncrease() = 0;
    virtual void AD_2000MoneyReward() = 0;
    virtual void AD_3000MoneyReward() = 0;
    virtual void AD_4000MoneyReward() = 0;
};

}  // namespace fps
