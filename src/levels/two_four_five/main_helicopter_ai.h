#pragma once
// The player's helicopter on the ride's route. Its stations switch the ride's soldier spawners on
// and off, clear the remaining ride soldiers once (station 17), and land it at `T22`: the landing
// station, acting on every step within 1 m, starts the hand-over to play on foot (`Wait2`, 1 s),
// the departure towards `T23` (`Wait`, 2 s) and the last spawner (`Wait3`, 5 s), each again on
// every step on which it acts. The refresh of the distances is `Wait4`.

#include "levels/two_four_five/helicopter_route.h"
#include "platform/core/core.h"

namespace fps {

class Collider;
class NavMeshAgent;

class MainHelicopterAI : public Component, public HelicopterRouteFields {
public:
    static constexpr int kStartWaypoint = 5;
    static constexpr int kLandingStation = 22;

    Ref<NavMeshAgent> PlayerHelicopter;
    // Dis1 ... Dis25, T1 ... T25 (HelicopterRouteFields)
    Ref<GameObject> EnemyInstantiate1;
    Ref<GameObject> EnemyInstantiate2;
    Ref<GameObject> EnemyInstantiate3;
    Ref<GameObject> EnemyInstantiate4;
    Ref<GameObject> EnemyInstantiate5;
    Ref<GameObject> HelicopterCamera;
    Ref<GameObject> PlayerCharacter;
    Ref<Collider> HelicopterCollider;
    Ref<GameObject> HeatCanvas;
    Ref<GameObject> PlayerCanvas;
    Ref<GameObject> HelicopterMinigunCanvas;
    Ref<GameObject> GunsUpgradeManager;
    Ref<GameObject> HelicopterRawImage;
    Ref<GameObject> MainRawImage;
    Ref<GameObject> StandingSprite;
    Ref<GameObject> RiflesAndSniperRiflesSprites;
    Ref<GameObject> BulletsText;
    Ref<GameObject> Cloud;
    Ref<GameObject> House1;
    Ref<GameObject> Walls1;
    Ref<GameObject> Sandbags1;
    Ref<GameObject> Fences1;
    Ref<GameObject> Others1;
    Ref<GameObject> FifthLevelManager;
    Ref<GameObject> Instantiate6;
    Ref<GameObject> Instantiate7;
    Color GizmosColor = Color::white();
    float GizmosSize = 1;
    bool DestroyEnemiesForOneTime = false;

    void start() override;
    void fixed_update() override;

    Routine Wait4();  // the distances' refresh
    Routine Wait2();  // hand-over to play on foot
    Routine Wait();   // departure
    Routine Wait3();  // the last spawner

    static void reflect(TypeBuilder<MainHelicopterAI>& t);

private:
    void station_effect(int station);
    void land();

    HelicopterRoute route_;

public:
    MainHelicopterAI();
};

}  // namespace fps
