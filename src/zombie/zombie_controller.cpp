/*
 * Runs one zombie from spawn to removal: choosing a target, chasing, attacking, reacting to hits,
 * losing parts and dying. `update` acts on `DisP`, a distance sampled by a routine, and hands over
 * to the branch of the kind flag that is set. Branches set animator bools and agent speed;
 * animation-side methods then deal the damage and give back the permission to attack. Flags such
 * as `ZombieCanAttack` and `ZombieGotHit` carry state between these paths, and timed routines
 * re-arm several of them. Health at 0 or below leads once to `death_steps`, which disables the
 * component.
 */
#include "zombie/zombie_controller.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"
#include "zombie/tags.h"
#include "zombie/zombie_first_level_scene_manager.h"

#include <fmt/format.h>

namespace fps {

namespace {
// Run money by kind, whole amounts drawn uniformly (upper bounds included).
struct KindMoney {
    // A pointer to the kind's bool in ZombieController, read as `this->*flag`, so one loop can
    // test all kinds without a chain of ifs.
    bool ZombieController::*flag;
    int kill_min, kill_max;
    int head_min, head_max;
};
// Both payout loops add money for each row whose flag is set and do not stop at the first match,
// so a zombie with two kinds set would be paid for both. A plain zombie's kill draws from 30 to
// 44.
constexpr KindMoney kKindMoney[] = {
    {&ZombieController::SimpleZombie, 30, 44, 10, 14},
    {&ZombieController::PoliceZombie, 40, 59, 12, 19},
    {&ZombieController::ButcherZombie, 45, 64, 15, 24},
    {&ZombieController::FlamerZombie, 50, 69, 15, 24},
};

// Keeps one wording of the missing-director report for the head-shot and kill payouts. The result
// may be null, and callers then skip the counters and money.
ZombieFirstLevelSceneManager* director_for(const Component& owner) {
    return find_run_director(owner,
                             "no run director tagged \"SceneManager\"; run money and counts are skipped");
}

// False for an unset reference as well as for an object that is inactive itself or under an
// inactive parent.
bool is_on(const Ref<GameObject>& o) {
    return o && o->active_in_hierarchy();
}
}  // namespace

// ---- creation and start ---------------------------------------------------------------------------

void ZombieController::awake() {
    // Bodies start kinematic so that the animator, not physics, moves the limbs. This call also
    // makes the first collection of the rigid bodies, before any part can be detached.
    DisableRagdoll();
}

void ZombieController::start() {
    Anim = get_component<Animator>();
    AudioSrc = get_component<AudioSource>();
    // This routine waits before its first sample, so the distance is also measured directly below;
    // otherwise the first frames would act on the field's old value.
    start_routine(sample_distance());
    bool known = false;
    const float d = distance_to_target(known);
    if (known) DisP = d;
    ZombieCanAttack = true;
    ZombieAttackAnimationIsPlaying = false;
    RandomIndex = Random::range(0, 100);
    // The draw is 0 to 99. With a run chance of 30, the values 0 to 29 run and 30 to 99 walk, so 0
    // means never run and 100 means always.
    if (RandomIndex >= ZombieRunChance) {
        ZombieWalk = true;
        set_anim("Walk", true);
    } else {
        ZombieRun = true;
        set_anim("Run", true);
    }
    set_speed(kSpawnSpeed);
    ZombieReceivedToPlayer = false;
    ZombieDied = false;
    ZombieGotHit = false;
    ZombieCanLookAt = false;
    PoliceZombieRayActive = true;
    // Starts as true so that a police zombie may shoot before its first sight ray has given a
    // verdict.
    PoliceZombieRaySeeingPlayer = true;
    start_routine(shout_loop());
}

// `known` tells a real distance from the fallback 0. Callers must test it: a stored 0 would read
// as a target within reach of every attack.
float ZombieController::distance_to_target(bool& known) const {
    const GameObject* target = Player.get();
    known = target != nullptr;
    if (!target) {
        report_missing(*this, "Player", "the distance to the target is not measured");
        return 0;
    }
    return distance(game_object().position(), target->position());
}

// Runs without end and leaves `DisP` alone while there is no target. Everything that compares
// `DisP` therefore sees a value that can be one sample interval old.
Routine ZombieController::sample_distance() {
    for (;;) {
        co_await wait_seconds(kSampleInterval);
        bool known = false;
        const float d = distance_to_target(known);
        if (known) DisP = d;
    }
}

// Waits 8 to 19 whole seconds, shouts, then starts a fresh copy of itself so that each pause is
// drawn anew. The death test comes after the wait, so a zombie that died meanwhile stays quiet and
// the chain ends.
Routine ZombieController::shout_loop() {
    const int wait = Random::range(8, 20);
    co_await wait_seconds(static_cast<float>(wait));
    if (ZombieDied) co_return;
    RandomZombieShoutSound = play_random(ZombieShoutSounds, "ZombieShoutSounds");
    start_routine(shout_loop());
}

// ---- per frame ------------------------------------------------------------------------------------

void ZombieController::update() {
    choose_target();

    // Happens once in the zombie's life: the spawn speed gives way to the walking or running speed
    // on the first frame the target is nearer than the slowdown distance.
    if (DisP < kSlowdownDistance && DoForOnce2) {
        DoForOnce2 = false;
        if (ZombieWalk) set_speed(kWalkerSpeed);
        if (ZombieRun) set_speed(kRunnerSpeed);
    }

    if (ZombieHealth <= 0 && DoForOnce) death_steps();
    // Without this return the branches below would still run in the frame of death and change the
    // animation and flags of a dead zombie.
    if (!enabled()) return;  // dead: the death steps switched the zombie off

    // Runs before the police branch so that the branch uses this frame's sight verdict.
    if (PoliceZombie) police_sight_check();

    if (SimpleZombie) plain_branch();
    if (PoliceZombie) police_branch();
    if (ButcherZombie) butcher_branch();
    if (FlamerZombie) flamer_branch();

    // Police zombies are left out of this turning step; their eye is aimed separately by
    // `aim_eye`.
    if (SimpleZombie || ButcherZombie || FlamerZombie) face_target();
}

// The gun post is tested second, so it wins when both objects are active. When neither is active,
// `Player` keeps its last target.
void ZombieController::choose_target() {
    if (is_on(MainPlayer)) Player = MainPlayer;
    if (is_on(MachineGunPlayer)) Player = MachineGunPlayer;
}

// Shared approach step. The destination is renewed on each call because the target moves.
// `attack_parameters` names the attack bools that the calling branch wants cleared.
void ZombieController::chase(std::initializer_list<std::string_view> attack_parameters) {
    GameObject* target = Player.get();
    NavMeshAgent* agent = Zombie.get();
    if (!target) {
        report_missing(*this, "Player", "the zombie has no target to chase");
        return;
    }
    if (!agent) {
        report_missing(*this, "Zombie", "the zombie does not move");
        return;
    }
    agent->set_destination(target->position());
    // Until the first attack or hit, the gait chosen in `start` stays. Afterwards the zombie
    // chases at a run, even if it began as a walker.
    if (!ZombieReceivedToPlayer) return;
    set_anim("Run", true);
    set_anim("Walk", false);
    for (std::string_view p : attack_parameters) set_anim(p, false);
    set_anim("Hit", false);
    set_speed(kRunnerSpeed);
}

void ZombieController::plain_branch() {
    if (DisP >= kCloseDistance && free_to_move()) {
        chase({"Attack", "PistolShoot"});
        return;
    }
    // A hit in progress must return before the loop at the end, which would clear "Hit" and cut
    // the reaction short.
    if (ZombieGotHit) return;
    // `ZombieCanAttack` works as a latch: cleared when an attack is picked and set again by
    // `ZombieCanAttackTrue` or the end of a hit reaction. Without it a new `AttackIndex` from 0 to
    // 4 would be drawn every frame.
    if (ZombieCanAttack) {
        if (Animator* anim = Anim.get()) anim->set_integer("AttackIndex", Random::range(0, 5));
        set_anim("Attack", true);
        ZombieCanAttack = false;
        ZombieReceivedToPlayer = true;
    }
    set_speed(0);
    for (const char* p : {"Run", "Walk", "Hit", "PistolShoot"}) set_anim(p, false);
}

void ZombieController::police_branch() {
    if (DisP >= PoliceZombieShootDistance && free_to_move()) {
        chase({"Attack", "PistolShoot"});
        return;
    }
    if (ZombieGotHit) return;
    // Within shooting distance but without a clear view, the zombie keeps approaching instead of
    // firing at whatever blocks the ray.
    if (!PoliceZombieRaySeeingPlayer) {
        chase({"Attack", "PistolShoot"});
        return;
    }
    // The permission is not used up here, unlike in the plain branch: "PistolShoot" stays on while
    // the target is in range and in view.
    if (ZombieCanAttack) {
        set_anim("PistolShoot", true);
        ZombieReceivedToPlayer = true;
    }
    set_speed(0);
    for (const char* p : {"Run", "Walk", "Hit", "Attack"}) set_anim(p, false);
}

// Same pattern as the plain branch, with its own attack bool and index. The index is set before
// the bool so that the animation starts with the number just drawn.
void ZombieController::butcher_branch() {
    if (DisP >= kCloseDistance && free_to_move()) {
        chase({"Attack"});
        return;
    }
    if (ZombieGotHit) return;
    if (ZombieCanAttack) {
        if (Animator* anim = Anim.get()) anim->set_integer("SwordAttackIndex", Random::range(0, 5));
        set_anim("SwordAttack", true);
        ZombieCanAttack = false;
        ZombieReceivedToPlayer = true;
    }
    set_speed(0);
    for (const char* p : {"Run", "Walk", "Hit"}) set_anim(p, false);
}

void ZombieController::flamer_branch() {
    if (DisP >= kFlamerDistance && free_to_move()) {
        // The flame is put out before the chase resumes, so the zombie does not run with it
        // burning.
        if (ParticleSystem* fire = FlamerFireParticle.get(); fire && fire->is_playing()) fire->stop();
        chase({"Attack", "FlameAttack"});
        return;
    }
    if (ZombieGotHit) return;
    if (ZombieCanAttack) {
        set_anim("FlameAttack", true);
        // One pending light-up at a time: the branch runs every frame while in range.
        ParticleSystem* fire = FlamerFireParticle.get();
        if (fire && !fire->is_playing() && !fire_pending_) {
            fire_pending_ = true;
            start_routine(light_fire());
        }
        ZombieReceivedToPlayer = true;
    }
    // Renewed on each frame in range, so the flamer goes on turning with the target even after
    // another method has cleared the flag.
    ZombieCanLookAt = true;
    set_speed(0);
    for (const char* p : {"Run", "Walk", "Hit", "PistolShoot"}) set_anim(p, false);
}

// Lights the flame a quarter of a second after the attack begins. The pending flag is cleared
// before the playing test, so a later attack can schedule again whichever way that test goes. If
// the target moves away during the wait, the next chasing frame stops the flame.
Routine ZombieController::light_fire() {
    co_await wait_seconds(0.25f);
    fire_pending_ = false;
    if (ParticleSystem* fire = FlamerFireParticle.get(); fire && !fire->is_playing()) fire->play();
}

// Turns by at most `kTurnRate` times the frame time, so the turning speed does not depend on the
// frame rate.
void ZombieController::face_target() {
    if (!ZombieCanLookAt) return;
    const GameObject* target = Player.get();
    if (!target) return;
    GameObject& self = game_object();
    const Vec3 here = self.position();
    // The target's height is replaced by the zombie's own, which keeps the body upright: from (0,
    // 0, 0) to a target at (3, 2, 4) the direction is (3, 0, 4).
    const Vec3 to = Vec3(target->position().x, here.y, target->position().z) - here;
    // Directly above or below the target the flat direction is almost zero and gives no rotation
    // to look along.
    if (glm::length(to) < 1e-5f) return;
    self.set_rotation(rotate_towards(self.rotation(), look_rotation(to), kTurnRate * Time::delta_time()));
}

// ---- police sight ---------------------------------------------------------------------------------

void ZombieController::aim_eye() {
    GameObject* eye = ZombieEye.get();
    if (!eye) {
        report_missing(*this, "ZombieEye", "the zombie neither looks nor shoots");
        return;
    }
    if (is_on(MainPlayer)) {
        if (const GameObject* look = get_or_report(*this, PlayerLookTransform, "PlayerLookTransform",
                                                   "the eye keeps its direction"))
            eye->look_at(look->position());
    }
    if (is_on(MachineGunPlayer)) eye->look_at(MachineGunPlayer->position());
}

// Casts at most one sight ray a second: the ray disarms itself and `rearm_sight` arms it again. It
// works only while the animator is running or shooting. The verdict stays in
// `PoliceZombieRaySeeingPlayer` for `police_branch` between rays.
void ZombieController::police_sight_check() {
    if (!PoliceZombieRayActive) return;
    Animator* anim = Anim.get();
    if (!anim || !(anim->get_bool("PistolShoot") || anim->get_bool("Run"))) return;
    aim_eye();
    GameObject* eye = ZombieEye.get();
    if (!eye) return;
    // The nearest thing hit decides: a wall in front of the player gives false. A ray that hits
    // nothing leaves the previous verdict in place.
    if (auto hit = Physics::raycast(eye->position(), eye->forward(), kSightRange)) {
        if (is_on(MainPlayer)) PoliceZombieRaySeeingPlayer = hit->game_object->compare_tag(tags::Player);
        if (is_on(MachineGunPlayer))
            PoliceZombieRaySeeingPlayer = hit->game_object->compare_tag(tags::MachineGunPlayer);
    }
    PoliceZombieRayActive = false;
    start_routine(rearm_sight());
}

Routine ZombieController::rearm_sight() {
    co_await wait_seconds(1);
    PoliceZombieRayActive = true;
}

// ---- attacks ----------------------------------------------------------------------------------------

void ZombieController::ZombieAttackAnimationStartPlaying() {
    ZombieAttackAnimationIsPlaying = true;
    ZombieCanLookAt = true;
}

void ZombieController::ZombieCanAttackTrue() {
    ZombieCanAttack = true;
    ZombieCanLookAt = false;
    // The flag stays on when the target is still within hold distance and drops when it has moved
    // farther off.
    ZombieAttackAnimationIsPlaying = DisP <= kHoldDistance;
}

// Common exit of all attacks: passes this zombie's damage and blood-screen ranges to the shared
// rule, scaled by `k`. The returned outcome tells the caller which sound fits.
ZombieDamageOutcome ZombieController::hurt_player(float k) {
    return apply_zombie_damage_rule(
        *this, EndLoseHealthManager, BloodScreen,
        {MinShieldDamage, MaxShieldDamage, MinBloodScreenHitAmount, MaxBloodScreenHitAmount}, k);
}

void ZombieController::melee_blow(float reach, float k, const std::vector<AssetRef<AudioClip>>& shield_sounds,
                                  const std::vector<AssetRef<AudioClip>>& overlay_sounds,
                                  const char* shield_name, const char* overlay_name) {
    // Tested when the blow lands, not when it starts, so a target that has stepped back is missed.
    // A distance equal to the reach still hits.
    if (DisP > reach) return;
    switch (hurt_player(k)) {
        case ZombieDamageOutcome::Shield:
            RandomZombieAttackSound = play_random(shield_sounds, shield_name);
            break;
        case ZombieDamageOutcome::Overlay:
            RandomZombieAttackSound = play_random(overlay_sounds, overlay_name);
            break;
        // The remaining outcomes play nothing and leave the last sound index unchanged.
        default:
            break;
    }
}

void ZombieController::ZombieAttackPunching() {
    melee_blow(kPunchReach, 1, ZombiePunchHitArmorSounds, ZombiePunchHitSounds, "ZombiePunchHitArmorSounds",
               "ZombiePunchHitSounds");
}

void ZombieController::ZombieAttackKicking() {
    melee_blow(kKickReach, kKickFactor, ZombiePunchHitArmorSounds, ZombieKickSounds,
               "ZombiePunchHitArmorSounds", "ZombieKickSounds");
}

void ZombieController::ZombieSwordAttack() {
    // A miss is audible here, unlike a punch or kick: the swing sound plays and no damage is
    // dealt.
    if (DisP > kSwordReach) {
        RandomZombieAttackSound = play_random(ZombieSwordSwingSounds, "ZombieSwordSwingSounds");
        return;
    }
    switch (hurt_player(1)) {
        case ZombieDamageOutcome::Shield:
            RandomZombieAttackSound = play_random(ZombieSwordArmorSounds, "ZombieSwordArmorSounds");
            break;
        case ZombieDamageOutcome::Overlay:
            RandomZombieAttackSound = play_random(ZombieSwordFleshSounds, "ZombieSwordFleshSounds");
            break;
        case ZombieDamageOutcome::FirstAid:
            RandomZombieAttackSound = play_random(ZombieSwordSwingSounds, "ZombieSwordSwingSounds");
            break;
        default:
            break;
    }
}

void ZombieController::ZombieFlameAttack() {
    if (DisP > kFlameReach) return;
    // `hurt_player` must run whatever the sound, so it is called inside the condition; just the
    // FirstAid outcome is silent.
    if (hurt_player(1) != ZombieDamageOutcome::FirstAid)
        RandomZombieAttackSound = play_random(ZombieFlameThrowerSounds, "ZombieFlameThrowerSounds");
}

void ZombieController::ZombiePoliceShooting() {
    // Aimed again for this shot, because the last sight check may be up to a second old and the
    // player may have moved.
    aim_eye();
    // Played before the ray is cast, so a shot that misses is still heard.
    RandomZombieAttackSound = play_random(ZombieGunSounds, "ZombieGunSounds");
    GameObject* eye = ZombieEye.get();
    if (!eye) return;
    auto hit = Physics::raycast(eye->position(), eye->forward(), kSightRange);
    if (!hit) return;
    if (!hit->game_object->compare_tag(tags::Player) &&
        !hit->game_object->compare_tag(tags::MachineGunPlayer))
        return;
    // While first aid is in use the shot ends here, before the muzzle flash and the damage.
    if (const EndLoseMenu* vitals = EndLoseHealthManager.get(); vitals && vitals->FirstAidInUse) return;
    if (ParticleSystem* flash = FireMuzzle.get()) flash->play();
    hurt_player(1);
}

// Puts the animator and agent back to running after 0.4 s, clearing the other bools so that none
// of them competes with "Run".
Routine ZombieController::FlamerZombieMoveToTargetDelay() {
    co_await wait_seconds(0.4f);
    set_anim("Run", true);
    for (const char* p : {"Walk", "Attack", "FlameAttack", "Hit"}) set_anim(p, false);
    set_speed(kRunnerSpeed);
}

// ---- hits -----------------------------------------------------------------------------------------

void ZombieController::ZombieHitReaction() {
    set_speed(0);
    Animator* anim = Anim.get();
    if (anim) anim->set_integer("HitIndex", Random::range(0, 3));
    set_anim("Hit", true);
    // A zombie in the middle of an "Attack" is not marked as hit, so its branch keeps control of
    // it. The second condition stops rapid fire from restarting the reaction with every bullet.
    const bool attacking = anim && anim->get_bool("Attack");
    if (!attacking && ZombieCanPlayHitAnimation) {
        ZombieGotHit = true;
        ZombieCanPlayHitAnimation = false;
    }
    // Makes `chase` use the running gait from now on: a walker shot from afar starts to run once
    // the reaction is over.
    ZombieReceivedToPlayer = true;
}

void ZombieController::ZombieForeArmHitReaction() {
    set_speed(0);
    Animator* anim = Anim.get();
    if (anim) anim->set_integer("HitIndex", Random::range(0, 3));
    set_anim("HitForeArm", true);
    // Unlike the ordinary hit, this one does not ask `ZombieCanPlayHitAnimation`, so a forearm hit
    // can follow another reaction at once.
    if (!(anim && anim->get_bool("Attack"))) ZombieGotHit = true;
    ZombieReceivedToPlayer = true;
}

// Must run at the end of a reaction: until `ZombieGotHit` is cleared, the kind branches stop short
// of attacking. The next ordinary reaction is held back for a further 0.25 s.
void ZombieController::ZombieHitReactionFinished() {
    ZombieCanAttack = true;
    ZombieGotHit = false;
    ZombieCanLookAt = false;
    ZombieAttackAnimationIsPlaying = DisP <= kHoldDistance;
    start_routine(rearm_hit_animation());
}

Routine ZombieController::rearm_hit_animation() {
    co_await wait_seconds(0.25f);
    ZombieCanPlayHitAnimation = true;
}

void ZombieController::ZombieCanPlayHitAnimationTrue() {
    ZombieCanPlayHitAnimation = true;
}

// Closes the damage flag for 0.2 s. Code that tests the flag before calling this counts one blast
// once, even if it finds several of the zombie's colliders.
void ZombieController::GetGrenadeDamage() {
    CanGetGrenadeDamage = false;
    start_routine(rearm_grenade_damage());
}

Routine ZombieController::rearm_grenade_damage() {
    co_await wait_seconds(0.2f);
    CanGetGrenadeDamage = true;
}

// ---- dismemberment ------------------------------------------------------------------------------

void ZombieController::ZombieHeadDismemberment() {
    // Works on a living zombie only, so a fatal head shot has to call this before it takes the
    // last health.
    if (ZombieHealth <= 0) return;
    GameObject* loose = ZombieDismemberedHead.get();
    if (!loose) return;
    // Detached before the head is scaled to zero, since a child would shrink with its parent. The
    // zero scale hides the head without removing it from the skeleton.
    loose->set_parent(nullptr);
    if (GameObject* head = ZombieHead.get()) head->set_local_scale(vec3_zero());
    if (GameObject* wound = ZombieHeadWound.get()) wound->set_active(true);
    loose->set_active(true);
    if (ZombieFirstLevelSceneManager* d = director_for(*this)) {
        d->HeadShotKilledZombiesNumber += 1;
        // The drawn maximum is raised by one because the upper bound is excluded: a plain zombie's
        // 10 to 14 is drawn as `range(10, 15)`.
        for (const KindMoney& k : kKindMoney)
            if (this->*k.flag)
                d->MoneyAmount += static_cast<float>(Random::range(k.head_min, k.head_max + 1));
    }
}

void ZombieController::ZombieForeArmDismemberment() {
    if (ZombieHealth <= 0) return;
    // The forearm comes off once: a second forearm hit must not schedule the kind change again.
    if (fore_arm_off_) return;
    // Set before any part is looked up, so a zombie with a missing part does not try again on the
    // next hit.
    fore_arm_off_ = true;
    GameObject* loose =
        get_or_report(*this, ZombieDismemberedForeArm, "ZombieDismemberedForeArm", "no loose forearm falls");
    if (loose) loose->set_parent(nullptr);
    if (GameObject* arm = get_or_report(*this, ZombieForeArm, "ZombieForeArm", "the forearm stays on"))
        arm->set_local_scale(vec3_zero());
    if (GameObject* wound =
            get_or_report(*this, ZombieForeArmWound, "ZombieForeArmWound", "no stump is shown"))
        wound->set_active(true);
    if (loose) loose->set_active(true);

    // A police zombie that loses its forearm drops the gun, loses its flash and aim, and goes on
    // as a plain zombie.
    if (PoliceZombie) {
        if (GameObject* gun = ZombieGun.get()) drop_weapon(*gun, true, 1);
        if (ParticleSystem* flash = FireMuzzle.get()) flash->game_object().set_active(false);
        switch_aim_off();
        start_routine(police_becomes_plain());
    }
    // The butcher follows the same path with its sword, which gets its own scale once it lies free
    // of the hand.
    if (ButcherZombie) {
        if (GameObject* sword = ZombieSword.get()) drop_weapon(*sword, true, kDroppedWeaponScale);
        start_routine(butcher_becomes_plain());
    }
    start_routine(hide_stump_blood());
}

// The police flag goes off at 0.1 s and the plain flag comes on at 0.85 s. In between no kind
// branch runs, so nothing disturbs the forearm animation with new bools or speeds.
Routine ZombieController::police_becomes_plain() {
    co_await wait_seconds(0.1f);
    PoliceZombie = false;
    for (const char* p : {"Run", "Walk", "Attack", "PistolShoot", "Hit", "HitForeArm"}) set_anim(p, false);
    co_await wait_seconds(0.75f);
    SimpleZombie = true;
    ZombieGotHit = false;
    // The order matters: the target is copied before its source is cleared. With both sources
    // empty, `choose_target` leaves `Player` as set here.
    Player = MainPlayer;
    MainPlayer = nullptr;
    MachineGunPlayer = nullptr;
    ZombieCanAttackTrue();
}

// Same handover with a shorter pause: butcher off at 0.1 s, plain on at 0.65 s. The last call
// allows the plain branch to attack at once.
Routine ZombieController::butcher_becomes_plain() {
    co_await wait_seconds(0.1f);
    ButcherZombie = false;
    for (const char* p : {"Run", "Walk", "SwordAttack", "PistolShoot", "HitForeArm"}) set_anim(p, false);
    co_await wait_seconds(0.55f);
    SimpleZombie = true;
    ZombieGotHit = false;
    ZombieCanAttackTrue();
}

Routine ZombieController::hide_stump_blood() {
    co_await wait_seconds(20);
    if (GameObject* blood = ZombieForeArmWoundBlood.get()) blood->set_active(false);
}

// Turns a held weapon into a loose physics object. It is unparented first, because a local scale
// set without a parent is also the world scale. With `set_scale` false the current size stays and
// `scale` is ignored.
void ZombieController::drop_weapon(GameObject& weapon, bool set_scale, float scale) {
    weapon.set_parent(nullptr);
    if (set_scale) weapon.set_local_scale(Vec3(scale));
    if (auto* body = weapon.get_component<Rigidbody>()) {
        body->set_is_kinematic(false);
        body->set_use_gravity(true);
        body->set_interpolation(RigidbodyInterpolation::None);
    }
    if (auto* collider = weapon.get_component<Collider>()) collider->set_enabled(true);
}

// Clearing the target and disabling the component keeps the aim from bending the body after the
// gun or the zombie is gone.
void ZombieController::switch_aim_off() {
    if (auto* aim = get_component<AimIK>()) {
        aim->target = nullptr;
        aim->set_enabled(false);
    }
}

// ---- ragdoll and death ----------------------------------------------------------------------------

const std::vector<Ref<Rigidbody>>& ZombieController::rigidbodies() {
    // Collected once and reused. The search starts at the children, so a Rigidbody on the zombie's
    // own object is not gathered through this list's loop over the object itself.
    if (!rigidbodies_collected_) {
        rigidbodies_collected_ = true;
        for (GameObject* child : game_object().children())
            for (Rigidbody* body : child->get_components_in_children<Rigidbody>(true))
                _rigidbodies.emplace_back(body);
    }
    return _rigidbodies;
}

// Hands the limbs to physics. Callers stop the animator first, as it would go on writing poses
// over the simulated ones.
void ZombieController::EnableRagdoll() {
    for (const Ref<Rigidbody>& r : rigidbodies())
        if (Rigidbody* body = r.get()) {
            body->set_is_kinematic(false);
            body->set_interpolation(RigidbodyInterpolation::Interpolate);
        }
}

void ZombieController::DisableRagdoll() {
    for (const Ref<Rigidbody>& r : rigidbodies())
        if (Rigidbody* body = r.get()) {
            body->set_is_kinematic(true);
            body->set_interpolation(RigidbodyInterpolation::None);
        }
}

void ZombieController::stop_animator() {
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
}

void ZombieController::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    stop_animator();
    EnableRagdoll();
    // The direction is normalized, so its length does not matter: (0, 0, 5) gives an impulse of
    // (0, 0, 100). Bodies must already be non-kinematic, or the impulse would have no effect.
    if (shotRB) shotRB->add_force(normalized(shootDirection) * 100.0f, ForceMode::Impulse);
}

// Runs once, from `update`. It shuts down movement, animation and aiming, lets the body fall, pays
// the run director and schedules the removals.
void ZombieController::death_steps() {
    GameObject& self = game_object();
    if (auto* marker = get_component<RadarMarker>()) marker->active = false;
    if (NavMeshAgent* agent = Zombie.get()) {
        agent->set_speed(0);
        // The agent is disabled as well as stopped, so navigation no longer holds the body in
        // place.
        agent->set_enabled(false);
    }
    stop_animator();
    EnableRagdoll();
    if (auto* outline = get_component<Outline>()) outline->set_enabled(false);
    ZombieDied = true;
    switch_aim_off();
    // The reference survives a lost forearm, so a gun already on the ground comes through here too
    // and is scheduled for removal. Its scale is left alone.
    if (GameObject* gun = ZombieGun.get()) {
        drop_weapon(*gun, false, 1);
        destroy(gun, kRemoveDelay);
    }
    if (GameObject* sword = ZombieSword.get()) {
        drop_weapon(*sword, true, kDroppedWeaponScale);
        destroy(sword, kRemoveDelay);
    }
    if (FlamerZombie)
        if (ParticleSystem* fire = FlamerFireParticle.get()) fire->stop();
    // Cuts off a shout or attack sound first; stopping after the next line would silence the death
    // sound as well.
    if (AudioSource* src = AudioSrc.get()) src->stop();
    RandomZombieDieSound = play_random(ZombieDieSounds, "ZombieDieSounds");

    if (ZombieFirstLevelSceneManager* d = director_for(*this)) {
        d->killedUnitsNumber += 1;
        d->KilledZombiesNumber += 1;
        for (const KindMoney& k : kKindMoney)
            if (this->*k.flag)
                d->MoneyAmount += static_cast<float>(Random::range(k.kill_min, k.kill_max + 1));
    }
    play_money_text();

    // This is what the `enabled()` test in `update` looks for, and it keeps later frames from
    // running the branches.
    set_enabled(false);
    // Detached parts no longer belong to the zombie's hierarchy, so destroying the zombie would
    // leave them behind; each gets its own removal with the same delay.
    if (GameObject* head = ZombieDismemberedHead.get()) destroy(head, kRemoveDelay);
    if (GameObject* arm = ZombieDismemberedForeArm.get()) destroy(arm, kRemoveDelay);
    destroy(&self, kRemoveDelay);
    DoForOnce = false;
}

// ---- helpers --------------------------------------------------------------------------------------

int ZombieController::play_random(const std::vector<AssetRef<AudioClip>>& clips, const char* list_name) {
    AudioSource* src = AudioSrc.get();
    if (clips.empty() || !src) {
        report_missing_once(*this, list_name,
                            fmt::format("{} {}; the sound is skipped", list_name,
                                        clips.empty() ? "holds no clip" : "has no audio source to play on"));
        return -1;
    }
    const int index = Random::range(0, static_cast<int>(clips.size()));
    // An empty slot in the list is passed over in silence, but its index is still returned.
    if (const AssetRef<AudioClip>& clip = clips[static_cast<size_t>(index)]) src->play_one_shot(clip);
    return index;
}

// Does nothing without an animator, so the branches can set long runs of bools unguarded;
// `set_speed` treats the agent the same way.
void ZombieController::set_anim(std::string_view parameter, bool value) {
    if (Animator* anim = Anim.get()) anim->set_bool(parameter, value);
}

void ZombieController::set_speed(float speed) {
    if (NavMeshAgent* agent = Zombie.get()) agent->set_speed(speed);
}

// ---- registration ---------------------------------------------------------------------------------

void ZombieController::reflect(TypeBuilder<ZombieController>& t) {
    t.looks_up_tag(tags::SceneManager).looks_up_tag(tags::EndLoseManager).looks_up_tag(tags::BloodScreen);
    t.may_look_up_tag(tags::MoneyText);
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, Zombie);
    FPS_FIELD(t, ZombieHealth);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, MainPlayer);
    FPS_FIELD(t, MachineGunPlayer);
    FPS_FIELD(t, PlayerLookTransform);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, ZombieEye);
    FPS_FIELD(t, FireMuzzle);
    FPS_FIELD(t, ZombieGun);
    FPS_FIELD(t, ZombieSword);
    FPS_FIELD(t, FlamerFireParticle);
    FPS_FIELD(t, SimpleZombie);
    FPS_FIELD(t, PoliceZombie);
    FPS_FIELD(t, ButcherZombie);
    FPS_FIELD(t, FlamerZombie);
    FPS_FIELD(t, ZombieHead);
    FPS_FIELD(t, ZombieHeadWound);
    FPS_FIELD(t, ZombieDismemberedHead);
    FPS_FIELD(t, ZombieForeArm);
    FPS_FIELD(t, ZombieForeArmWound);
    FPS_FIELD(t, ZombieForeArmWoundBlood);
    FPS_FIELD(t, ZombieDismemberedForeArm);
    FPS_FIELD(t, ZombieCanAttack);
    FPS_FIELD(t, ZombieAttackAnimationIsPlaying);
    FPS_FIELD(t, ZombieWalk);
    FPS_FIELD(t, ZombieRun);
    FPS_FIELD(t, ZombieReceivedToPlayer);
    FPS_FIELD(t, ZombieDied);
    FPS_FIELD(t, ZombieGotHit);
    FPS_FIELD(t, PoliceZombieRayActive);
    FPS_FIELD(t, PoliceZombieRaySeeingPlayer);
    FPS_FIELD(t, ZombieCanLookAt);
    FPS_FIELD(t, ZombieCanPlayHitAnimation);
    FPS_FIELD(t, CanGetGrenadeDamage);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, DisP);
    FPS_FIELD(t, RandomIndex);
    FPS_FIELD(t, ZombieRunChance);
    FPS_FIELD(t, PoliceZombieShootDistance);
    FPS_FIELD(t, MinBloodScreenHitAmount);
    FPS_FIELD(t, MaxBloodScreenHitAmount);
    FPS_FIELD(t, MinShieldDamage);
    FPS_FIELD(t, MaxShieldDamage);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, ZombieShoutSounds);
    FPS_FIELD(t, ZombieDieSounds);
    FPS_FIELD(t, ZombieGunSounds);
    FPS_FIELD(t, ZombieSwordSwingSounds);
    FPS_FIELD(t, ZombieSwordFleshSounds);
    FPS_FIELD(t, ZombieSwordArmorSounds);
    FPS_FIELD(t, ZombiePunchHitSounds);
    FPS_FIELD(t, ZombiePunchHitArmorSounds);
    FPS_FIELD(t, ZombieKickSounds);
    FPS_FIELD(t, ZombieFlameThrowerSounds);
    FPS_FIELD(t, RandomZombieShoutSound);
    FPS_FIELD(t, RandomZombieDieSound);
    FPS_FIELD(t, RandomZombieAttackSound);
    FPS_METHOD(t, ZombieHitReaction);
    FPS_METHOD(t, ZombieForeArmHitReaction);
    FPS_METHOD(t, ZombieHeadDismemberment);
    FPS_METHOD(t, ZombieForeArmDismemberment);
    FPS_METHOD(t, GetGrenadeDamage);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
    FPS_METHOD(t, ZombieAttackAnimationStartPlaying);
    FPS_METHOD(t, ZombieCanAttackTrue);
    FPS_METHOD(t, ZombieAttackPunching);
    FPS_METHOD(t, ZombieAttackKicking);
    FPS_METHOD(t, ZombiePoliceShooting);
    FPS_METHOD(t, ZombieSwordAttack);
    FPS_METHOD(t, ZombieFlameAttack);
    FPS_METHOD(t, ZombieHitReactionStarted);
    FPS_METHOD(t, ZombieHitReactionFinished);
    FPS_METHOD(t, ZombieCanPlayHitAnimationTrue);
    // Registered as a routine, unlike the methods above, because it returns a Routine and waits
    // before it acts.
    FPS_ROUTINE(t, FlamerZombieMoveToTargetDelay);
}
FPS_REGISTER_COMPONENT(ZombieController)

namespace {
// Searches the object and all its descendants, stopping at the first match. Tag and collider must
// sit on the same object: a tagged bone without a collider does not count.
bool has_fore_arm_collider(const GameObject& o) {
    if (o.compare_tag(tags::ZombieForeArm) && o.get_component<Collider>()) return true;
    for (const GameObject* c : o.children())
        if (has_fore_arm_collider(*c)) return true;
    return false;
}
}  // namespace

// A zombie whose forearm can be shot must have every part the dismemberment moves; at play time
// a missing part is only skipped with a warning.
void check_zombie_fore_arm_parts(const ZombieController& z, std::vector<std::string>& broken) {
    if (!has_fore_arm_collider(z.game_object())) return;
    // Pairs each field's name with its address, so the loop can test the reference itself and name
    // it in the message.
    const std::pair<const char*, const Ref<GameObject>*> parts[] = {
        {"ZombieDismemberedForeArm", &z.ZombieDismemberedForeArm},
        {"ZombieForeArm", &z.ZombieForeArm},
        {"ZombieForeArmWound", &z.ZombieForeArmWound},
        {"ZombieForeArmWoundBlood", &z.ZombieForeArmWoundBlood},
    };
    // Reports all the missing parts together: with two of the four unset, two messages are added.
    for (const auto& [name, ref] : parts)
        if (!*ref)
            broken.push_back(std::string(name) +
                             ": must be set on a zombie with a \"ZombieForeArm\" collider");
}

namespace {
// Initializing this constant registers the check at program start; the value itself is not used.
[[maybe_unused]] const bool fore_arm_check_registered =
    register_content_check<ZombieController>(check_zombie_fore_arm_parts);
}  // namespace

}  // namespace fps
