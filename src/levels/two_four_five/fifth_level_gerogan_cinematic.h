#pragma once
// Level five's hostage breach, on the hostage point's trigger at the door of the hostage room.
//
// While anything stays in the trigger the player's six guns are put in the breach mode (their
// hits go to the hostage-taker and the hostage, no longer to the soldiers). The player himself is
// held at the door; on his first contact the breach camera takes the view, the see-through charge
// shows and the hostage marker goes; his aim ray shows the C4 button while it meets the charge
// spot (a collider tagged "C4") and hides it on anything else.
//
// The C4 button plays the breach once: the weapon page in hand is put away, the hands place the
// charge, the door blows at 10.8 s and from 11.2 s the game slides into slow motion that speeds
// back up on every physics step (s grows by s x step x 0.4, the fixed step kept at 0.02 s x s),
// reaching normal speed about 4 game (10 real) seconds later. At 14 s the trigger goes off and
// the view is the player's again.
//
// Once the hostage-taker is dead: a black screen 3 s later, the drone cinematic at 4 s (time
// scale 1, the 0.02-s step, the player off), the level-of-detail bias 8 at 18.05 s, and at 47 s
// the drone view and the escort, the breach's own objects off and the bias back to 2.5. A scene
// left in between applies its stored graphics preset, bias included, when its settings or
// pause page wakes.

#include "platform/core/core.h"

namespace fps {

class Collider;

class FifthLevelGeroganCinematic : public Component {
public:
    static constexpr float kStartSlowMotion = 0.2f;
    static constexpr float kRampRate = 0.4f;
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kRayLength = 50;
    static constexpr float kCinematicLodBias = 8;
    static constexpr float kDroneViewLodBias = 2.5f;

    // ---- the player and the charge ray ----
    Ref<GameObject> Player;
    Ref<GameObject> PlayerCamera;
    Ref<GameObject> Ray_Transform;
    // ---- the breach sequence ----
    Ref<GameObject> GeroganCinematic;
    Ref<GameObject> Cam1;
    Ref<GameObject> C4Transparent;
    Ref<GameObject> C4Animated;
    Ref<GameObject> C4Bomb2;
    Ref<GameObject> C4AnimatedHands;
    Ref<GameObject> Explosion1;
    Ref<GameObject> Explosion2;
    Ref<GameObject> ExplosionLight;
    Ref<GameObject> ExplosionDistortion;
    Ref<GameObject> Door;
    // ---- the room and the cinematics after it ----
    Ref<GameObject> FriendCinematic;
    Ref<GameObject> EnemyCinematic;
    Ref<GameObject> PlayerCinematic;
    Ref<GameObject> CinematicEnemy1;
    Ref<GameObject> CinematicEnemy2;
    Ref<GameObject> CinematicEnemy3;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> DroneCinematic;
    Ref<GameObject> HelicopterCinematic;
    // ---- the drone view ----
    Ref<GameObject> Drone;
    Ref<GameObject> DroneManager;
    Ref<GameObject> DroneHUD;
    Ref<GameObject> DroneCrosshair;
    Ref<GameObject> DronePostPro;
    Ref<GameObject> DroneCanvas;
    Ref<GameObject> DroneMisslesCanvas;
    // ---- HUD ----
    Ref<GameObject> MainCanvas;
    Ref<GameObject> PlayerCanvas;
    Ref<GameObject> JoystickCanvas;
    Ref<GameObject> BombPlantCanvas;
    Ref<GameObject> BlackScreenCanvas2;
    Ref<GameObject> PlayerCrosshair;
    Ref<GameObject> GunsAndBulletsCanvas;
    Ref<GameObject> CrouchedSoldierCanvas;
    Ref<GameObject> StandingSoldierCanvas;
    // ---- looks ----
    Ref<GameObject> MainPostPro;
    Ref<GameObject> SniperScopePostPro1;
    Ref<GameObject> SniperScopePostPro2;
    Ref<GameObject> SniperScopePostPro3;
    Ref<GameObject> SniperRifleScopes;
    // ---- the loadout and the guns ----
    Ref<GameObject> GunUpgradeManage;
    Ref<GameObject> RiflesAndSniperRiflesPage;
    Ref<GameObject> PistolsAndSMGsPage;
    Ref<GameObject> Rifle1;
    Ref<GameObject> Rifle3;
    Ref<GameObject> SniperRifle;
    Ref<GameObject> Pistol1;
    Ref<GameObject> Pistol2;
    Ref<GameObject> SMG;

    // ---- state ----
    bool DoForOnce = true;
    bool DoForOnce2 = true;
    float SlowMotionSpeed = kStartSlowMotion;
    bool CanSlowMotionCinematic = false;
    bool RiflesPage = false;
    bool PistolsPage = false;
    bool CanPlayCinematic = true;
    bool SendRay = true;

    void start() override;
    void fixed_update() override;
    // Any collider inside the trigger counts from its first step there (enter) and every step
    // after it (stay).
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;

    // The C4 button. It plays the breach once; a later tap does nothing.
    void C4BombButton();

    // The breach, timed from the press.
    Routine Wait3();
    Routine Wait4();
    Routine Wait5();
    Routine Wait6();
    Routine Wait7();
    Routine Wait8();
    Routine Wait9();
    // After the hostage-taker's death.
    Routine Wait10();
    Routine Wait11();
    Routine Wait12();
    Routine Wait13();

    // True once the C4 button has started the breach.
    bool breach_started() const { return breach_started_; }

    static void reflect(TypeBuilder<FifthLevelGeroganCinematic>& t);

private:
    void door_contact(Collider& other);
    void hold_player();
    void aim_at_charge_spot();
    void switch_guns_to_breach();
    void ramp_slow_motion();
    void watch_hostage_taker();
    Routine timed_step(int step);
    void run_step(int step);

    bool breach_started_ = false;
};

}  // namespace fps
