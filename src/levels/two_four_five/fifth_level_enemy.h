#pragma once
// Level five's hunting soldier, the one the player fights on foot (and one of the two kinds the
// drone shoots in the escort). Given a cover point by its spawner it runs there at 3.5 m/s,
// marking the point taken on every physics step. Every 0.2 s it sweeps its view cone; once it has
// seen a target (`Saw`) it stands and fires at the player while the player is within 25 m or it
// is within 0.8 m of its cover, one shot a second. While the kill camera of the gun in hand runs
// it stands frozen and holds its fire. It dies on the first physics step at which its health is 0
// or less: the level's kill count (and, for an escort soldier, the escort's) rises once, its cover
// is free again, its gun drops, and its body is a ragdoll on layer 16, removed 20 seconds later.

#include "combat/shot_targets.h"
#include "platform/core/core.h"

#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class FPSCharacterController;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;

class FifthLevelEnemy : public Component, public FifthLevelSoldierShotTarget {
public:
    static constexpr int kDeadLayer = 16;
    static constexpr float kRemoveDelay = 20;
    static constexpr float kSightPeriod = 0.2f;
    static constexpr float kDistancePeriod = 0.4f;
    static constexpr float kRunSpeed = 3.5f;
    static constexpr float kFireRange = 25;     // metres to the player
    static constexpr float kCoverReach = 0.8f;  // metres to the cover point
    static constexpr float kShotForce = 1000;
    static constexpr float kReloadTime = 1;

    Ref<Animator> EnemyAnim;
    float DisP = 0;
    Ref<GameObject> Player;
    std::vector<Ref<GameObject>> PlayerFireplaces;
    Ref<NavMeshAgent> Enemy;
    Ref<GameObject> EnemyBullet;  // a template
    Ref<ParticleSystem> EnemyFireMuzzle;
    Ref<GameObject> EnemyFirePlace;
    float CurrentSpeed = 0;
    bool EnemyCanShoot = true;
    bool EnemyCanShootSM = false;
    float EnemyHealth = 3;  // the scene sets each soldier's value
    Ref<GameObject> EnemyGun;
    Ref<GameObject> EnemyEye;
    Ref<GameObject> DroneManagerCinematic;
    Ref<GameObject> TargetDestination;
    float DisTarget = 0;
    bool Saw = false;
    bool CanSM2 = true;
    bool IsDroneEnemy = false;
    bool CanGoSlowMotion = true;
    bool CanIncreaseHeadShotNumber = true;
    float viewRadius = 20;
    float viewAngle = 110;
    int targetMask = 0;
    int ObstacleMask = 0;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int RandomGunSound = 0;
    Ref<GameObject> FifthLevelManager;
    bool DoforOnce = true;
    bool DoforOnce2 = true;
    std::vector<Ref<GameObject>> visibleTargets;
    std::vector<Ref<Rigidbody>> _rigidbodies;

    void awake() override;
    void start() override;
    void fixed_update() override;

    // Animator off, ragdoll on, `shotRB` (if any) pushed with normalize(shootDirection) x 100.
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    void DisableRagdoll();
    // (sin a, 0, cos a) for `angleInDegrees`, plus the soldier's own yaw unless the angle is global.
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    // The view check's loop: every `delay` seconds of game time, FindVisibleTargets.
    Routine FindTargetsWithDelay(float delay);
    // Every target collider inside the cone with a clear sight line goes to visibleTargets; `Saw`
    // follows the last collider inside the cone (true when seen, false when its line is blocked).
    void FindVisibleTargets();

    bool is_dead() const { return dead_; }

    // ---- what the player's weapons reach --------------------------------------------------------
    void on_enemy_shot(Vec3 d, Rigidbody* rb) override { OnEnemyShot(d, rb); }
    float soldier_health() const override { return EnemyHealth; }
    void take_hit(float damage) override { EnemyHealth -= damage; }
    bool can_go_slow_motion() const override { return CanGoSlowMotion; }
    void spend_slow_motion_chance() override { CanGoSlowMotion = false; }
    bool can_increase_head_shot_number() const override { return CanIncreaseHeadShotNumber; }
    void spend_head_shot_count() override { CanIncreaseHeadShotNumber = false; }
    bool can_sm2() const override { return CanSM2; }
    void spend_sm2() override { CanSM2 = false; }

    static void reflect(TypeBuilder<FifthLevelEnemy>& t);

private:
    const std::vector<Ref<Rigidbody>>& rigidbodies();
    void measure_distances();
    Routine DistanceRefresh();
    Routine ReloadDelay();
    void engage_or_chase();
    void fire();
    void death_sequence();
    void slow_motion_check();
    // The gun in hand: the gun on the first active object tagged "ThirdLevelCharacter".
    FPSCharacterController* gun_in_hand() const;
    void set_pose(bool run, bool fire);

    bool dead_ = false;
    bool rigidbodies_collected_ = false;
};

}  // namespace fps
