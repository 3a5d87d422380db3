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
    using Z = ZombieFirstLevelSceneManager;
    t.field("WaveNumber", &Z::WaveNumber);
    t.field("killedUnitsNumber", &Z::killedUnitsNumber);
    t.field("LastWaveHasFinished", &Z::LastWaveHasFinished);
    t.field("TimeTillNextWave", &Z::TimeTillNextWave);
    t.field("CanCalculateTimeRemain", &Z::CanCalculateTimeRemain);
    t.field("KilledZombiesNumber", &Z::KilledZombiesNumber);
    t.field("HeadShotKilledZombiesNumber", &Z::HeadShotKilledZombiesNumber);
    t.field("DestroyedDronesNumber", &Z::DestroyedDronesNumber);
    t.field("MoneyAmount", &Z::MoneyAmount);
    t.field("PlayerHealthAmount", &Z::PlayerHealthAmount);
    t.field("BulletDamageAmount", &Z::BulletDamageAmount);
    t.field("ShieldAmount", &Z::ShieldAmount);
    t.field("GrenadeDamageAmount", &Z::GrenadeDamageAmount);
    t.field("EnergyAmount", &Z::EnergyAmount);
    t.field("Max_EnergyAmount", &Z::Max_EnergyAmount);
    t.field("AmmoIsFull", &Z::AmmoIsFull);
    t.field("TimeTillNextZombieShopItemClaim", &Z::TimeTillNextZombieShopItemClaim);
}
FPS_REGISTER_COMPONENT(ZombieFirstLevelSceneManager)

}  // namespace fps
