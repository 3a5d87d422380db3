#pragma once
// Level one's static soldier: a simpler member of the view-cone soldiers that only level one's
// slow-motion bullets hurt. It has one hit point, takes one of its two tags at random at start-up
// and gives it to its direct children, may hold the hostage in its aim, walks back and forth
// between T1 and T2, and perceives by sight, near doubt and gunfire only. Unlike the other
// soldiers it loses its alert when it sees the player in its cone behind an obstacle. Its body
// is removed two minutes after death.

#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <string>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Rigidbody;

class FirstLevelNewEnemyStatic : public Component {
public:
    Ref<Animator> Anim;
    Ref<GameObject> Player;
    Ref<GameObject> EnemyGun;
    Ref<GameObject> EnemyBullet;
    Ref<GameObject> EnemyMuzzle;
    Ref<GameObject> EnemyFirePlace;
    Ref<GameObject> EnemyMuzzlePoint;
    std::vector<Ref<GameObject>> PlayerFireplaces;
    float CurrentSpeed = 1.5f;
    Ref<GameObject> Gerogan;
    Ref<NavMeshAgent> Enemy;
    Ref<GameObject> EnemyChild;
    float Dis_P = 0;
    float Dis_Did = 0;
    float Dis_Cover = 0;
    float Dis_T1 = 0;
    float Dis_T2 = 0;
    Ref<GameObject> Cover;
    Ref<GameObject> T1;
    Ref<GameObject> T2;
    std::vector<std::string> TagsArray = std::vector<std::string>(2);
    int randomIndex = 0;
    bool is_Dead = false;
    bool CanFollow = true;
    bool CanSM2 = true;
    bool EnemyCanShoot = true;
    bool EnemyCanShootSM = true;
    bool Saw = false;
    bool is_Static = false;
    bool is_Cover = false;
    bool Can_AimOnGerogan = false;
    bool CanGoSlowMotion = true;
    bool CanIncreaseHeadShotNumber = true;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int RandomGunSound = 0;
    float EnemyHealth = 1;
    Color GizmosColor{1, 0, 0, 1};
    float GizmosSize = 0.3f;
    bool DoubtForOnce = true;
    bool CanWalkEnemy = true;
    float viewRadius = 10;
    float viewAngle = 90;
    // Layer masks, one bit per physics layer.
    int targetMask = 0;
    int ObstacleMask = 0;
    int doubtMask = 0;
    int EnemyShootMask = 0;
    std::vector<Ref<GameObject>> visibleTargets;
    std::vector<Ref<Rigidbody>> _rigidbodies;

    static constexpr int kDeadLayer = 16;

    const std::vector<Ref<Rigidbody>>& rigidbodies();

    void awake() override;
    void start() override;
    void fixed_update() override;

    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    Routine FindTargetsWithDelay(float delay);
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    Routine DoubtDelay();
    void FindVisibleTargets();

    static void reflect(TypeBuilder<FirstLevelNewEnemyStatic>& t);

private:
    void death_sequence();
    void fire();
    void walk_pose();
    void run_pose();
    void shoot_pose();
    void measure_distances();
    void set_bools(std::initializer_list<std::pair<const char*, bool>> values);
    NavMeshAgent* agent();

    bool rigidbodies_collected_ = false;
};

}  // namespace fps
