#include "zombie/zombie_first_level_scene_manager.h"

namespace fps {

void ZombieFirstLevelSceneManager::on_enable() {
    if (run_started_) return;
    run_started_ = true;
    WaveNumber = 1;
    MoneyAmount = kRunStartMoney;
    EnergyAmount = kRunStartEnergy;
}

void ZombieFirstLevelSceneManager::reflect(TypeBuilder<ZombieFirstLevelSceneManager>& t) {
    FPS_FIELD(t, WaveNumber);
    FPS_FIELD(t, killedUnitsNumber);
    FPS_FIELD(t, LastWaveHasFinished);
    FPS_FIELD(t, TimeTillNextWave);
    FPS_FIELD(t, CanCalculateTimeRemain);
    FPS_FIELD(t, KilledZombiesNumber);
    FPS_FIELD(t, HeadShotKilledZombiesNumber);
    FPS_FIELD(t, DestroyedDronesNumber);
    FPS_FIELD(t, MoneyAmount);
    FPS_FIELD(t, PlayerHealthAmount);
    FPS_FIELD(t, BulletDamageAmount);
    FPS_FIELD(t, ShieldAmount);
    FPS_FIELD(t, GrenadeDamageAmount);
    FPS_FIELD(t, EnergyAmount);
    FPS_FIELD(t, Max_EnergyAmount);
    FPS_FIELD(t, AmmoIsFull);
    FPS_FIELD(t, TimeTillNextZombieShopItemClaim);
}
FPS_REGISTER_COMPONENT(ZombieFirstLevelSceneManager)

}  // namespace fps
