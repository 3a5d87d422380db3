#pragma once
// Level two's director, switched off in the scene and switched on by the cinematic trigger once
// the last enemy tank is gone. Its timeline is four timed steps that start together: the jet at
// 20 s, the missile's hit at 30 s, the drone phase at 42.66 s, and a poll every 2 s for the rest
// of the scene. The poll starts the win 5 s after it finds 24 drone-phase kills or more, lets the
// second spawner join when the first has at most 2 soldiers left to make, and disturbs the drone's
// picture while the tank's health is low (filter on at 50 or below, harder at 20 or below).
//
// Every soldier of the drone phase that dies adds 1 to `DeadEnemiesNumber`. A poll that finds 24
// or more after the win has started starts another 5-s wait; at time scale 0 those never end, so
// the win runs once.

#include "platform/core/core.h"

namespace fps {

class SecondLevelCinematic : public Component {
public:
    static constexpr float kJetAt = 20;
    static constexpr float kMissileHitAt = 30;
    static constexpr float kDronePhaseAt = 42.66f;
    static constexpr float kPollPeriod = 2;
    static constexpr float kWinDelay = 5;
    static constexpr int kKillsToWin = 24;
    static constexpr int kSecondSpawnerBudget = 2;
    static constexpr float kDronePhaseHealth = 50;
    static constexpr float kRadarDistance = 150;
    // The picture's interference by the tank's health.
    static constexpr float kGlitchHealth = 50;
    static constexpr float kHardGlitchHealth = 20;
    static constexpr float kGlitchSpeed = 10;
    static constexpr float kHardGlitchSpeed = 16;
    static constexpr float kGlitchDisplacement = 8;

    Ref<GameObject> Explosion1;
    Ref<GameObject> Explosion2;
    Ref<GameObject> Fire1;  // set in the scene, never switched
    Ref<GameObject> Smoke1;
    // The tank's machine-gun rigs and the shot list: set in the scene, never switched.
    Ref<GameObject> RC_MG_Gun_Manual;
    Ref<GameObject> RC_MG_Gun_Automatic;
    Ref<GameObject> RC_MG_Gun_Automatic2;
    Ref<GameObject> RC_MG_Gun_Automatic3;
    Ref<GameObject> RC_MG_Gun_Automatic4;
    Ref<GameObject> ShotLists;
    Ref<GameObject> Cinematic_Camera;
    Ref<GameObject> F36;  // the jet of the cinematic
    Ref<GameObject> Missle;
    Ref<GameObject> InstantiateManager;
    Ref<GameObject> GunHeatCanvas;  // never switched
    Ref<GameObject> RadarCanvas;    // carries the radar mini-map
    Ref<GameObject> HealthBar;
    Ref<GameObject> MainTrackpadCanvas;
    // The tank's machine-gun view and buttons: set in the scene, never switched.
    Ref<GameObject> TankSMGTrackpadCanvas;
    Ref<GameObject> TankSMGRawImageCanvas;
    Ref<GameObject> Button_Aim_Tank;
    Ref<GameObject> Button_Aim_SMG;
    Ref<GameObject> Button_Shoot_Tank;
    Ref<GameObject> Button_Shoot_SMG;
    Ref<GameObject> MainCanvasController;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> WinCanvas;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> PlayerHealthManager;  // carries PlayerTankHealth
    Ref<GameObject> EnemyTanks;
    Ref<GameObject> CinematicTankMainGun;
    Ref<GameObject> Missle_Image;
    Ref<GameObject> SMG_Gun_Image;
    Ref<GameObject> EndWinmanager;  // the win page
    Ref<GameObject> Fader;          // never switched
    Ref<GameObject> DroneCamera;    // carries the glitch filter
    Ref<GameObject> TankButtonsCanvas;
    Ref<GameObject> DroneButtonsCanvas;
    Ref<GameObject> DroneHUD;
    Ref<GameObject> TankPostPro;
    Ref<GameObject> DronePostPro;
    Ref<GameObject> Enemy;  // the soldiers placed for the drone phase
    Ref<GameObject> InstantiateManager1;
    Ref<GameObject> InstantiateManager2;
    int DeadEnemiesNumber = 0;
    Ref<GameObject> MiniMapObj;  // carries the second radar mini-map
    Ref<GameObject> DroneCameraTransform;

    void start() override;

    Routine JetStep();
    Routine MissileHitStep();
    Routine DronePhaseStep();
    Routine Poll();
    Routine WinStep();

    static void reflect(TypeBuilder<SecondLevelCinematic>& t);

private:
    void poll();
    void glitch();
};

}  // namespace fps
