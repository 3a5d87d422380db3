/*
 * Copies three scene references into the soldier beside it, and does nothing when the object has
 * none.
 */
#include "levels/two_four_five/tank_level_soldier_components.h"

#include "levels/two_four_five/tank_level_soldier_enemy.h"

namespace fps {

void TankLevelSoldierComponents::update() {
    auto* soldier = get_component<TankLevelSoldierEnemy>();
    if (!soldier) return;
    // Unset fields are copied too, so an empty D1Obj clears the soldier's D1 and a value set there
    // directly is overwritten.
    soldier->D1 = D1Obj;
    soldier->PlayerTank = PlayerTankObj;
    soldier->EnemyShootPoint = EnemyShootPointObj;
}

void TankLevelSoldierComponents::reflect(TypeBuilder<TankLevelSoldierComponents>& t) {
    FPS_FIELD(t, D1Obj);
    FPS_FIELD(t, PlayerTankObj);
    FPS_FIELD(t, EnemyShootPointObj);
}
FPS_REGISTER_COMPONENT(TankLevelSoldierComponents)

}  // namespace fps
