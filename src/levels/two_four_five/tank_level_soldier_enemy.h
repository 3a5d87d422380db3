#pragma once
// A rifle soldier of level two's tank battle. It runs to its point (`D1`, or a random run point
// when `ManualEnemy`); while the player's tank is out of its range and within 2 m of that point it
// runs to the tank instead. Once the tank is within its range (drawn at start between RandomDis1
// and RandomDis2) it stands for good and fires every 2 s. It falls as a ragdoll at the third
// machine-gun hit (`Joon` 0) and is removed 5 s later.
//
// While the game is paused (time scale 0) it fires nothing: a paused game must not hurt.

#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class Collider;
class NavMeshAgent;
class Rigidbody;

class TankLevelSoldierEnemy : public Component {
public:
    static constexpr float kPointReach = 2;
    static constexpr float kBulletLifetime = 2;
    static constexpr float kMuzzleLifetime = 2;
    static constexpr float kRemoveDelay = 5;

    Ref<GameObject> D1;
    float Dis1 = 0;
    float DisP = 0;
    Ref<GameObject> PlayerTank;
    Ref<NavMeshAgent> Enemy;
    Ref<Animator> Anim;
    Ref<GameObject> Bullet;  // template
    float Speed = 1200;
    Ref<GameObject> EnemyFirePlace;
    Ref<GameObject> EnemyShootPoint;  // handed over by TankLevelSoldierComponents; not used
    bool CanShoot = false;
    Ref<GameObject> MuzzleEnemy;  // template
    Ref<GameObject> MuzzleEnemyPoint;
    float Dis_Stop = 0;  // kept for the scenes that set it; not used
    std::vector<Ref<Rigidbody>> rigid;
    Ref<Collider> EnemyCollider;
    float Joon = 3;
    float RandomDis = 0;
    float RandomDis1 = 30;
    float RandomDis2 = 40;
    bool ManualEnemy = false;
    std::vector<Ref<GameObject>> EnemyRunPoints;
    Ref<GameObject> CurrentRunPoint;
    int Index = 0;

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<TankLevelSoldierEnemy>& t);

private:
    void fire(GameObject& tank);
    void die();
    Routine Reload();
};

}  // namespace fps
