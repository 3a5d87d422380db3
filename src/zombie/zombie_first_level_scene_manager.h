#pragma once
// The zombie run's shared state, on the wave director (tagged "SceneManager") of the zombie
// survival scene. The weapons, enemies, shop, result pages and ad grants read and write these
// fields directly; nothing of it is saved, and a new run always comes with a freshly loaded
// scene. Creation values are the initialisers below; the run-start values (wave 1, 500 run
// money, full sprint energy) are set when the director's object is first enabled.
//
// The multipliers and the energy cap only grow during a run; run money changes in whole amounts
// only, and every purchase tests the amount before taking it.

#include "combat/hands_run_state.h"
#include "platform/core/core.h"

namespace fps {

class ZombieFirstLevelSceneManager : public Component, public HandsRunState {
public:
    static constexpr int kLastWave = 20;
    static constexpr float kRunStartMoney = 500;
    static constexpr float kRunStartEnergy = 100;

    int32_t WaveNumber = 0;
    int32_t killedUnitsNumber = 0;
    bool LastWaveHasFinished = false;
    float TimeTillNextWave = 0;
    bool CanCalculateTimeRemain = false;
    float KilledZombiesNumber = 0;
    float HeadShotKilledZombiesNumber = 0;
    float DestroyedDronesNumber = 0;
    float MoneyAmount = 0;
    float PlayerHealthAmount = 1;
    float BulletDamageAmount = 1;
    float ShieldAmount = 1;
    float GrenadeDamageAmount = 1;
    float EnergyAmount = 100;
    float Max_EnergyAmount = 100;
    bool AmmoIsFull = true;
    float TimeTillNextZombieShopItemClaim = 0;

    void on_enable() override;

    float& sprint_energy() override { return EnergyAmount; }
    float sprint_energy_cap() const override { return Max_EnergyAmount; }
    bool& ammo_full_flag() override { return AmmoIsFull; }

    static void reflect(TypeBuilder<ZombieFirstLevelSceneManager>& t);

private:
    bool run_started_ = false;
};

}  // namespace fps
