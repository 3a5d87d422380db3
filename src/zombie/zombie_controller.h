#pragma once
// One zombie of the survival mode, on the zombie's root object beside its animator, navigation
// agent, audio source, minimap marker and outline (shooting kinds also carry an AimIK, which
// serves as their aim controller). Four kind flags from the enemy template choose what it does:
// plain zombies punch and kick, police zombies stop at their shoot distance and fire a pistol
// when their sight ray sees the target, butchers swing a sword, flamers burn from 5 m. Every
// kind is this one class; the kinds differ by the flags, the thresholds below and their clips.
//
// The target is the player on foot (`MainPlayer`) or, while it is active, the manned gun post
// (`MachineGunPlayer`), chosen again every frame. Distances are sampled every 0.4 s into `DisP`
// and every decision reads the sample. Attacks deal their damage through animation events of
// the attack clips (start: ZombieAttackAnimationStartPlaying; blow: the damaging event; end:
// ZombieCanAttackTrue); hit clips end with ZombieHitReactionFinished.
//
// At 0 health or below the next frame's death steps run once: ragdoll, kill money by kind,
// the wave's kill count, and removal 10 s later. Timed steps wait in scaled time.

#include "combat/zombie_hit_target.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"
#include "zombie/zombie_damage_rule.h"

#include <string>
#include <string_view>
#include <vector>

namespace fps {

class Animator;
class AudioClip;
class AudioSource;
class EndLoseMenu;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;

class ZombieController final : public Component, public ZombieHitTarget {
public:
    // Thresholds by kind.
    static constexpr float kCloseDistance = 2;    // plain and butcher stop chasing below it
    static constexpr float kFlamerDistance = 5;   // the flamer stops chasing below it
    static constexpr float kHoldDistance = 2.2f;  // an attack holds the zombie within it
    static constexpr float kPunchReach = 2.2f;
    static constexpr float kKickReach = 2.5f;
    static constexpr float kSwordReach = 2.8f;
    static constexpr float kFlameReach = 5.5f;
    static constexpr float kKickFactor = 1.5f;
    static constexpr float kSightRange = 2000;
    static constexpr float kSlowdownDistance = 125;
    static constexpr float kSpawnSpeed = 10;
    static constexpr float kWalkerSpeed = 1.6f;
    static constexpr float kRunnerSpeed = 4;
    static constexpr float kTurnRate = 100;  // degrees per second
    static constexpr float kSampleInterval = 0.4f;
    static constexpr float kRemoveDelay = 10;
    static constexpr float kDroppedWeaponScale = 0.3464783f;

    Ref<Animator> Anim;
    Ref<NavMeshAgent> Zombie;
    float ZombieHealth = 5;
    Ref<GameObject> Player;
    Ref<GameObject> MainPlayer;
    Ref<GameObject> MachineGunPlayer;
    Ref<GameObject> PlayerLookTransform;
    Ref<GameObject> BloodScreen;
    Ref<GameObject> ZombieEye;
    Ref<ParticleSystem> FireMuzzle;
    Ref<GameObject> ZombieGun;
    Ref<GameObject> ZombieSword;
    Ref<ParticleSystem> FlamerFireParticle;
    bool SimpleZombie = false;
    bool PoliceZombie = false;
    bool ButcherZombie = false;
    bool FlamerZombie = false;
    Ref<GameObject> ZombieHead;
    Ref<GameObject> ZombieHeadWound;
    Ref<GameObject> ZombieDismemberedHead;
    Ref<GameObject> ZombieForeArm;
    Ref<GameObject> ZombieForeArmWound;
    Ref<GameObject> ZombieForeArmWoundBlood;
    Ref<GameObject> ZombieDismemberedForeArm;
    bool ZombieCanAttack = false;
    bool ZombieAttackAnimationIsPlaying = false;
    bool ZombieWalk = false;
    bool ZombieRun = false;
    bool ZombieReceivedToPlayer = false;
    bool ZombieDied = false;
    bool ZombieGotHit = false;
    bool PoliceZombieRayActive = false;
    bool PoliceZombieRaySeeingPlayer = false;
    bool ZombieCanLookAt = false;
    bool ZombieCanPlayHitAnimation = true;
    bool CanGetGrenadeDamage = true;
    bool DoForOnce = true;
    bool DoForOnce2 = true;
    float DisP = 0;
    int RandomIndex = 0;
    int ZombieRunChance = 0;
    float PoliceZombieShootDistance = 0;
    float MinBloodScreenHitAmount = 0;
    float MaxBloodScreenHitAmount = 0;
    float MinShieldDamage = 0;
    float MaxShieldDamage = 0;
    Ref<EndLoseMenu> EndLoseHealthManager;
    Ref<AudioSource> AudioSrc;
    std::vector<AssetRef<AudioClip>> ZombieShoutSounds;
    std::vector<AssetRef<AudioClip>> ZombieDieSounds;
    std::vector<AssetRef<AudioClip>> ZombieGunSounds;
    std::vector<AssetRef<AudioClip>> ZombieSwordSwingSounds;
    std::vector<AssetRef<AudioClip>> ZombieSwordFleshSounds;
    std::vector<AssetRef<AudioClip>> ZombieSwordArmorSounds;
    std::vector<AssetRef<AudioClip>> ZombiePunchHitSounds;
    std::vector<AssetRef<AudioClip>> ZombiePunchHitArmorSounds;
    std::vector<AssetRef<AudioClip>> ZombieKickSounds;
    std::vector<AssetRef<AudioClip>> ZombieFlameThrowerSounds;
    int RandomZombieShoutSound = 0;
    int RandomZombieDieSound = 0;
    int RandomZombieAttackSound = 0;

    void awake() override;
    void start() override;
    void update() override;

    // Every rigid body among the zombie's children, collected on first use.
    const std::vector<Ref<Rigidbody>>& rigidbodies();

    // ---- called by weapons and blasts ------------------------------------------------------------
    void OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB);
    void ZombieHitReaction();
    void ZombieForeArmHitReaction();
    void ZombieHeadDismemberment();
    void ZombieForeArmDismemberment();
    void GetGrenadeDamage();
    void EnableRagdoll();
    void DisableRagdoll();

    // ---- animation events ------------------------------------------------------------------------
    void ZombieAttackAnimationStartPlaying();
    void ZombieCanAttackTrue();
    void ZombieAttackPunching();
    void ZombieAttackKicking();
    void ZombiePoliceShooting();
    void ZombieSwordAttack();
    void ZombieFlameAttack();
    void ZombieHitReactionStarted() {}
    void ZombieHitReactionFinished();
    void ZombieCanPlayHitAnimationTrue();
    Routine FlamerZombieMoveToTargetDelay();

    // ---- ZombieHitTarget -------------------------------------------------------------------------
    float zombie_health() const override { return ZombieHealth; }
    void take_hit(float damage) override { ZombieHealth -= damage; }
    bool is_simple_zombie() const override { return SimpleZombie; }
    bool is_police_zombie() const override { return PoliceZombie; }
    bool is_butcher_zombie() const override { return ButcherZombie; }
    GameObject* dismembered_head() const override { return ZombieDismemberedHead.get(); }
    void stop_animator() override;
    void on_enemy_shot(Vec3 d, Rigidbody* body) override { OnEnemyShot(d, body); }
    void hit_reaction() override { ZombieHitReaction(); }
    void fore_arm_hit_reaction() override { ZombieForeArmHitReaction(); }
    void head_dismemberment() override { ZombieHeadDismemberment(); }
    void fore_arm_dismemberment() override { ZombieForeArmDismemberment(); }

    static void reflect(TypeBuilder<ZombieController>& t);

private:
    bool free_to_move() const { return !ZombieAttackAnimationIsPlaying && !ZombieDied && !ZombieGotHit; }
    void choose_target();
    void death_steps();
    void police_sight_check();
    void plain_branch();
    void police_branch();
    void butcher_branch();
    void flamer_branch();
    void chase(std::initializer_list<std::string_view> attack_parameters);
    void face_target();
    void aim_eye();
    // The zombie damage rule with this zombie's bounds.
    ZombieDamageOutcome hurt_player(float k);
    void melee_blow(float reach, float k, const std::vector<AssetRef<AudioClip>>& shield_sounds,
                    const std::vector<AssetRef<AudioClip>>& overlay_sounds, const char* shield_name,
                    const char* overlay_name);
    int play_random(const std::vector<AssetRef<AudioClip>>& clips, const char* list_name);
    void set_anim(std::string_view parameter, bool value);
    void set_speed(float speed);
    void drop_weapon(GameObject& weapon, bool set_scale, float scale);
    void switch_aim_off();
    float distance_to_target(bool& known) const;

    Routine sample_distance();
    Routine shout_loop();
    Routine rearm_sight();
    Routine light_fire();
    Routine rearm_hit_animation();
    Routine rearm_grenade_damage();
    Routine police_becomes_plain();
    Routine butcher_becomes_plain();
    Routine hide_stump_blood();

    std::vector<Ref<Rigidbody>> _rigidbodies;
    bool rigidbodies_collected_ = false;
    bool fore_arm_off_ = false;
    bool fire_pending_ = false;
};

// The content rule `fpsgame scenes` runs on every zombie: the forearm parts are set wherever a
// collider is tagged "ZombieForeArm". Appends one line per missing part.
void check_zombie_fore_arm_parts(const ZombieController& zombie, std::vector<std::string>& broken);

}  // namespace fps
