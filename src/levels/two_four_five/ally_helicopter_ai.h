#pragma once
// The allied gunship on the ride's route. From 2 s after it first comes within 60 m of `T6` it
// turns its model towards a ride soldier chosen at random (a new index every 6 s), flashes its
// guns at random intervals of 0.4 to 1.2 s and fires a rocket every 5, 6 or 7 s; at `T9` it
// switches its own object off. The refresh of the distances is `Wait8`.
//
// The crash spin (`CanRotate`, `Wait3`, `Wait4`) is there for a scene-side trigger: nothing in the
// game starts it.

#include "levels/two_four_five/helicopter_route.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class NavMeshAgent;
class ParticleSystem;

class AllyHelicopterAI : public Component, public HelicopterRouteFields {
public:
    static constexpr int kStartWaypoint = 5;
    static constexpr float kTargetChangePeriod = 6;
    static constexpr float kDeadTargetPause = 3;
    static constexpr float kMeshTurnRate = 20;  // degrees per second
    static constexpr float kShootingDelay = 2;
    static constexpr float kFirstRocketDelay = 3;

    Ref<NavMeshAgent> AllyHelicopter;
    Ref<GameObject> MainEnemy;
    // Dis1 ... Dis25, T1 ... T25 (HelicopterRouteFields)
    Color GizmosColor = Color::white();
    float GizmosSize = 1;
    std::vector<Ref<GameObject>> Targets;
    Ref<GameObject> AllyHelicopterMesh;
    bool CanShoot = true;
    bool CanShootMissle = false;
    bool EnemyChangeCoolDown = true;
    Ref<GameObject> FirePlace1;
    Ref<GameObject> FirePlace2;
    Ref<GameObject> MuzzlePlace1;
    Ref<GameObject> MuzzlePlace2;
    Ref<GameObject> MuzzleFlash;
    Ref<ParticleSystem> HelicopterMuzzleFlash;
    Ref<ParticleSystem> HelicopterMuzzleFlash2;
    Ref<GameObject> MissleFirePlace;
    Ref<GameObject> HelicopterMissle;
    Ref<GameObject> Bullet;
    float Speed = 0;
    float MissleSpeed = 0;
    Ref<GameObject> MainRotator;
    Ref<GameObject> RearRotator;
    Ref<GameObject> Explosion1;
    Ref<GameObject> Explosion2;
    Ref<GameObject> Explosion3;
    Ref<GameObject> Fire;
    bool StartShooting = false;
    bool CanRotate = false;
    bool CanFindTarget = true;
    bool DoForOneTime1 = true;
    bool CanChangeTarget = true;
    int RandomTarget = 0;

    AllyHelicopterAI();
    void start() override;
    void fixed_update() override;

    Routine Wait8();              // the distances' refresh
    Routine Wait();               // the guns may flash again
    Routine Wait2();              // the pause after a dead target ends
    Routine Wait3();              // the crash
    Routine Wait4();              // the crash's second explosion; nothing starts it
    Routine Wait5();              // the next rocket may leave
    Routine Wait6();              // the start of shooting
    Routine Wait7();              // the first rocket may leave
    Routine ChangeTargetDelay();  // a new target index may be drawn

    static void reflect(TypeBuilder<AllyHelicopterAI>& t);

private:
    void combat();
    void fire_rocket();
    void stop_flashes();
    void station_effect(int station);

    HelicopterRoute route_;
};

}  // namespace fps
