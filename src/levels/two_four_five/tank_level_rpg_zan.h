#pragma once
// A rocket soldier of level two's tank battle, standing at a fixed place. While the player's tank
// is within Dis_Fire it faces the tank and fires a rocket every 4 to 7 s (the muzzle flash stays
// where it was made). Its zone (RPGTrigger, RPGTrigger2) kills it when a shell of the player's
// tank strikes it: it falls as a ragdoll and stays. From the frame it is dead on it never fires
// again, whatever reload was pending; while the game is paused it fires nothing.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class Collider;
class Rigidbody;

class TankLevelRPGZan : public Component {
public:
    Ref<Animator> EnemyAnim;
    std::vector<Ref<Rigidbody>> Rigid;
    Ref<Collider> EnemyCollider;
    bool CanDeath = false;
    float Dis_P = 0;
    float Dis_Fire = 100;
    Ref<GameObject> PlayerTank;
    Ref<GameObject> RPG_Bullet;  // template
    float Speed = 12000;
    Ref<GameObject> EnemyFirePlace;
    Ref<GameObject> EnemyShootPoint;  // not used
    bool CanShoot = false;
    Ref<GameObject> MuzzleEnemy;  // template
    Ref<GameObject> MuzzleEnemyPoint;

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<TankLevelRPGZan>& t);

private:
    void fire();
    Routine Reload();
};

}  // namespace fps
