#pragma once
// Hands a rifle soldier of level two its scene objects: every frame the TankLevelSoldierEnemy on
// the same object gets D1, PlayerTank and EnemyShootPoint from these fields, so a copy made from a
// template knows them as the template's scene does.

#include "platform/core/core.h"

namespace fps {

class TankLevelSoldierComponents : public Component {
public:
    Ref<GameObject> D1Obj;
    Ref<GameObject> PlayerTankObj;
    Ref<GameObject> EnemyShootPointObj;

    void update() override;

    static void reflect(TypeBuilder<TankLevelSoldierComponents>& t);
};

}  // namespace fps
