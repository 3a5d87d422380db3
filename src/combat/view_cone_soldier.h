#pragma once
// The view-cone soldier of the story levels, level three's and level one's alike. It patrols a
// closed loop of up to four waypoints or stands guard, sees the player through its sight cone,
// grows suspicious at what it sees on the doubt layers, hears gunfire, turns alert for good, runs
// to cover or stands and fires bullet copies at the player, chases when its line of fire is
// blocked, freezes while the kill camera runs and dies as a ragdoll that stays in the scene.
//
// The levels differ in a few numbers (the warning-indicator range, the eye lift when alert, how
// long the dead body stays visible), in which comrades raise doubt, in whom a death is reported
// to and in which stealth flag an alert soldier clears. Those are the Variant numbers and the
// three overrides below; the level's component (ThirdLevelEnemy, ThirdLevelEnemyFirstLevelNew)
// adds its own scene fields and registers everything in its own order.
//
// The target it watches and shoots is the scene reference Player; the kill-camera freeze and the
// permission to fire come from the player's gun on the first active object tagged
// "ThirdLevelCharacter", looked up again every physics step.

#include "combat/tags.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <string>
#include <utility>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class EndLoseMenu;
class FPSCharacterController;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;

class ViewConeSoldier : public Component {
public:
    Ref<Animator> Anim;
    float DisP = 0;
    Ref<GameObject> Player;
    std::vector<Ref<GameObject>> PlayerFireplaces;
    Ref<NavMeshAgent> Enemy;
    Ref<GameObject> EnemyBullet;
    Ref<GameObject> EnemyMuzzle;
    Ref<ParticleSystem> EnemyFireMuzzle;
    Ref<GameObject> EnemyFirePlace;
    Ref<GameObject> EnemyMuzzlePoint;
    Ref<GameObject> T1;
    Ref<GameObject> T2;
    std::vector<Ref<GameObject>> T = std::vector<Ref<GameObject>>(4);
    int NextDestination = 0;
    float DisT1 = 0;
    float DisT2 = 0;
    std::vector<float> DisT = std::vector<float>(4, 0.0f);
    float WaitAtDestinationDuration = 0;
    float DisC = 0;
    float Dis_Did = 0;
    float Dis_Move = 0;
    float DistanceForTargetIndicator = 0;
    bool CanCheckDistanceForTargetIndicator = true;
    float CurrentSpeed = 1;
    bool EnemyCanShoot = true;
    bool EnemyCanShootSM = true;
    bool CanFollow = false;
    bool CanWalkEnemy = true;
    bool DoubtForOnce = true;
    int randomIndex = 0;
    Ref<GameObject> Cover;
    float EnemyHealth = 3;
    Ref<GameObject> EnemyGun;
    Ref<GameObject> EnemyEye;
    Ref<GameObject> EnemyChild;
    Ref<GameObject> TargetIndicatorArrowObj;
    Ref<GameObject> TargetIndicatorArrowManager;
    bool TargetIndicatorActivated = false;
    Color GizmosColor{1, 0, 0, 1};
    float GizmosSize = 0.3f;
    std::vector<std::string> TagsArray;
    bool isDead = false;
    bool Is_Static = false;
    bool Is_Cover = false;
    bool Saw = false;
    bool Is_SlowMotion = false;
    bool CanSM2 = true;
    bool CanGoSlowMotion = true;
    bool CanIncreaseHeadShotNumber = true;
    bool EnemyGotHit = false;
    bool CanFollowPlayerIfRayNotSee = false;
    bool CanChangeEnemyEyeTransform = false;
    bool DontChangeLayerOnDeath = false;
    bool IsEnemyGeneral = false;
    bool RayCanSeePlayer = true;
    bool DoForOnce = true;
    bool DoForOnce2 = true;
    bool DoforOnce3 = true;
    bool DoforOnce4 = true;
    bool DoForOnce5 = true;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> GunSounds;
    int RandomGunSound = 0;
    float viewRadius = 10;
    float viewAngle = 90;
    // Layer masks, one bit per physics layer.
    int targetMask = 0;
    int ObstacleMask = 0;
    int doubtMask = 0;
    int EnemyShootMask = 0;
    Ref<EndLoseMenu> EndLoseManager;
    std::vector<Ref<GameObject>> visibleTargets;
    std::vector<Ref<GameObject>> DoubtTargets;
    std::vector<Ref<Rigidbody>> _rigidbodies;

    static constexpr int kAlertLayer = 20;

    // The ragdoll: rigid bodies of the soldier's object and its active descendants, collected on
    // first use and kept.
    const std::vector<Ref<Rigidbody>>& rigidbodies();

    void awake() override;
    void start() override;
    void fixed_update() override;

    // A hit that kills or strikes the head: animator off, ragdoll on, `shotRB` pushed with an
    // impulse of 100 along the shot. Health and state are left alone; the death follows from
    // EnemyHealth at the next physics step.
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void EnableRagdoll();
    // Switches EnemyGun on (an animation event may call it).
    void GunEnable();
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    // ---- timed steps --------------------------------------------------------------------------
    Routine FindTargetsWithDelay(float delay);
    Routine Wait2();
    Routine Wait3();
    Routine Wait4();
    Routine Wait5();
    Routine Wait6();
    Routine Wait7();
    Routine Wait8();
    Routine Wait9();
    Routine DoubtDelay();
    Routine SkinnedMeshDisableDelay();
    void FindVisibleTargets();

protected:
    struct Variant {
        float indicator_range;  // times viewRadius
        float eye_lift_height;  // local height of the eye once alert
        float body_hide_delay;  // seconds from death to the body mesh hidden
    };
    explicit ViewConeSoldier(Variant variant) : variant_(variant) {}

    // The collider's object (or an ancestor) is a comrade whose sight raises doubt.
    virtual bool is_comrade(const GameObject& object) const = 0;
    // The level's share of the death sequence: whom the death is counted for. `after_latch`
    // tells whether the call comes at the sequence's start or after its latch is cleared.
    virtual void count_death(bool after_latch) = 0;
    // The sixty-second stealth check, with Saw set.
    virtual void clear_stealth_flag(EndLoseMenu& vitals) = 0;

    // Where a level's own fields go among the shared ones.
    enum class FieldSlot { AfterTargetIndicatorArrowManager, AfterIsEnemyGeneral, AfterDoubtTargets };
    // Registers the shared fields in declaration order, EndLoseManager after the level's fields
    // at AfterDoubtTargets when `vitals_after_doubt_targets`, else before visibleTargets; then
    // the operations and the timed steps.
    template <typename C, typename Extra>
    static void reflect_soldier(TypeBuilder<C>& t, bool vitals_after_doubt_targets, Extra extra);

private:
    void death_sequence();
    void begin_doubt();
    void per_step_shot(bool line_of_fire);
    void set_pose(const char* pose);
    void line_of_fire_check();
    void aim_at_player();
    void show_indicator(bool on);
    void log_on_change(int& last, int now, const char* text);
    bool alive() const { return EnemyHealth > 0; }

    Variant variant_;
    bool rigidbodies_collected_ = false;
    int indicator_outcome_ = 0;                                     // 0 none yet, 1 "Alert", 2 "Quit"
    int ray_outcome_ = 0;                                           // 0 none yet, 1 "Ray", 2 "NotRay"
    std::vector<std::pair<const GameObject*, bool>> seen_scratch_;  // one perception pass's looks
};

template <typename C, typename Extra>
void ViewConeSoldier::reflect_soldier(TypeBuilder<C>& t, bool vitals_after_doubt_targets, Extra extra) {
    t.looks_up_tag(tags::EndLoseManager).looks_up_tag(tags::ThirdLevelCharacter);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, DisP);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerFireplaces);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, EnemyBullet);
    FPS_FIELD(t, EnemyMuzzle);
    FPS_FIELD(t, EnemyFireMuzzle);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, EnemyMuzzlePoint);
    FPS_FIELD(t, T1);
    FPS_FIELD(t, T2);
    FPS_FIELD(t, T);
    FPS_FIELD(t, NextDestination);
    FPS_FIELD(t, DisT1);
    FPS_FIELD(t, DisT2);
    FPS_FIELD(t, DisT);
    FPS_FIELD(t, WaitAtDestinationDuration);
    FPS_FIELD(t, DisC);
    FPS_FIELD(t, Dis_Did);
    FPS_FIELD(t, Dis_Move);
    FPS_FIELD(t, DistanceForTargetIndicator);
    FPS_FIELD(t, CanCheckDistanceForTargetIndicator);
    FPS_FIELD(t, CurrentSpeed);
    FPS_FIELD(t, EnemyCanShoot);
    FPS_FIELD(t, EnemyCanShootSM);
    FPS_FIELD(t, CanFollow);
    FPS_FIELD(t, CanWalkEnemy);
    FPS_FIELD(t, DoubtForOnce);
    FPS_FIELD(t, randomIndex);
    FPS_FIELD(t, Cover);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, EnemyEye);
    FPS_FIELD(t, EnemyChild);
    FPS_FIELD(t, TargetIndicatorArrowObj);
    FPS_FIELD(t, TargetIndicatorArrowManager);
    extra(FieldSlot::AfterTargetIndicatorArrowManager);
    FPS_FIELD(t, TargetIndicatorActivated);
    FPS_FIELD(t, GizmosColor);
    FPS_FIELD(t, GizmosSize);
    FPS_FIELD(t, TagsArray);
    FPS_FIELD(t, isDead);
    FPS_FIELD(t, Is_Static);
    FPS_FIELD(t, Is_Cover);
    FPS_FIELD(t, Saw);
    FPS_FIELD(t, Is_SlowMotion);
    FPS_FIELD(t, CanSM2);
    FPS_FIELD(t, CanGoSlowMotion);
    FPS_FIELD(t, CanIncreaseHeadShotNumber);
    FPS_FIELD(t, EnemyGotHit);
    FPS_FIELD(t, CanFollowPlayerIfRayNotSee);
    FPS_FIELD(t, CanChangeEnemyEyeTransform);
    FPS_FIELD(t, DontChangeLayerOnDeath);
    FPS_FIELD(t, IsEnemyGeneral);
    extra(FieldSlot::AfterIsEnemyGeneral);
    FPS_FIELD(t, RayCanSeePlayer);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, DoforOnce3);
    FPS_FIELD(t, DoforOnce4);
    FPS_FIELD(t, DoForOnce5);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, viewRadius);
    FPS_FIELD(t, viewAngle);
    FPS_FIELD(t, targetMask);
    FPS_FIELD(t, ObstacleMask);
    FPS_FIELD(t, doubtMask);
    FPS_FIELD(t, EnemyShootMask);
    if (!vitals_after_doubt_targets) FPS_FIELD(t, EndLoseManager);
    FPS_FIELD(t, visibleTargets);
    FPS_FIELD(t, DoubtTargets);
    extra(FieldSlot::AfterDoubtTargets);
    if (vitals_after_doubt_targets) FPS_FIELD(t, EndLoseManager);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, GunEnable);
    FPS_METHOD(t, FindVisibleTargets);
    FPS_ROUTINE(t, FindTargetsWithDelay);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, Wait7);
    FPS_ROUTINE(t, Wait8);
    FPS_ROUTINE(t, Wait9);
    FPS_ROUTINE(t, DoubtDelay);
    FPS_ROUTINE(t, SkinnedMeshDisableDelay);
}

}  // namespace fps
