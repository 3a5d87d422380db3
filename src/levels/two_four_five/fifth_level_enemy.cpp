/*
 * Runs one soldier from two timed loops and the physics step, which share their results through
 * fields. The sight loop writes `Saw`, the distance loop writes `DisP` and `DisTarget`, and
 * fixed_update() reads all three to choose between running on and firing. Two flags gate a shot:
 * `EnemyCanShoot`, lowered by fire() and raised by ReloadDelay(), and `EnemyCanShootSM`, which
 * slow_motion_check() sets at the end of one step for the next. Hits lower `EnemyHealth` from
 * outside, and the next physics step turns a value of 0 or less into death_sequence(), which
 * `dead_` keeps to a single run.
 */
#include "levels/two_four_five/fifth_level_enemy.h"

#include "combat/fps_character_controller.h"
#include "combat/soldier_parts.h"
#include "combat/tags.h"
#include "levels/two_four_five/cover_situation_check.h"
#include "levels/two_four_five/escort_kill_count.h"
#include "levels/two_four_five/fifth_level_scene_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"

namespace fps {

// Collects the bodies on first use and hands out the same list afterwards. The flag, not an empty
// list, marks the work as done, so a soldier without bodies is not searched again at every ragdoll
// switch.
const std::vector<Ref<Rigidbody>>& FifthLevelEnemy::rigidbodies() {
    if (!rigidbodies_collected_) {
        rigidbodies_collected_ = true;
        soldier::collect_rigidbodies(game_object(), _rigidbodies);
    }
    return _rigidbodies;
}

void FifthLevelEnemy::awake() {
    DisableRagdoll();
}

void FifthLevelEnemy::start() {
    start_routine("FindTargetsWithDelay", MethodArg(kSightPeriod));
    CanSM2 = true;
    EnemyCanShoot = true;
    CanGoSlowMotion = true;
    CanIncreaseHeadShotNumber = true;
    PlayerFireplaces = soldier::find_fireplaces();
    // Measured once here because the first sweep comes after 0.2 s and the loop's first
    // measurement only after 0.4 s. With `DisP` still at its default 0, a soldier that saw a
    // target in between would pass the 25 m test at any distance.
    measure_distances();
    AudioSrc = get_component<AudioSource>();
    DoforOnce = true;
    start_routine(DistanceRefresh());
}

// ---- the view cone and the distances ------------------------------------------------------------

Routine FifthLevelEnemy::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await wait_seconds(delay);
        FindVisibleTargets();
    }
}

// Rebuilds the list from nothing on each sweep. A sweep that finds no collider inside the cone
// never reaches the lines that write `Saw`, so the flag keeps its last value and a soldier that
// has seen its target stays engaged after the target leaves the cone.
void FifthLevelEnemy::FindVisibleTargets() {
    visibleTargets.clear();
    GameObject& self = game_object();
    const Vec3 p = self.position();
    const Vec3 forward = self.forward();
    const Vec3 eye = soldier::eye_of(*this, EnemyEye.get(), p);
    for (Collider* c : Physics::sphere_overlap(p, viewRadius, static_cast<uint32_t>(targetMask))) {
        GameObject& target = c->game_object();
        if (!soldier::in_cone(p, forward, target.position(), viewAngle)) continue;
        Saw = false;
        if (soldier::unobstructed(self, eye, p, target.position(), static_cast<uint32_t>(ObstacleMask))) {
            visibleTargets.emplace_back(&target);
            Saw = true;
        }
    }
}

// A missing player or cover point leaves its distance at the last value measured, and a missing
// agent leaves both.
void FifthLevelEnemy::measure_distances() {
    NavMeshAgent* agent = Enemy.get();
    if (!agent) return;
    const Vec3 at = agent->game_object().position();
    if (GameObject* player = Player.get()) DisP = glm::length(at - player->position());
    if (GameObject* cover = TargetDestination.get()) DisTarget = glm::length(at - cover->position());
}

Routine FifthLevelEnemy::DistanceRefresh() {
    for (;;) {
        co_await wait_seconds(kDistancePeriod);
        measure_distances();
    }
}

// ---- the physics step ---------------------------------------------------------------------------

void FifthLevelEnemy::fixed_update() {
    if (dead_) return;
    // Applies the speed the previous step ended with. The cover block below sets 3.5 again on each
    // step and engage_or_chase() may then lower it to 0, so handing the speed to the agent between
    // those two would keep a firing soldier running.
    if (auto* agent = get_component<NavMeshAgent>()) agent->set_speed(CurrentSpeed);
    if (GameObject* cover = TargetDestination.get()) {
        if (NavMeshAgent* agent = Enemy.get()) agent->set_destination(cover->position());
        // Must come before the health check: on the step of death the point is marked taken here
        // and then freed by death_sequence(). In the other order it would stay taken after the
        // soldier is gone.
        if (auto* point = cover_of(cover)) point->Empty = false;
        if (Animator* anim = EnemyAnim.get()) anim->set_bool("Run", true);
        CurrentSpeed = kRunSpeed;
    }
    if (EnemyHealth <= 0) {
        death_sequence();
        return;
    }
    if (Saw) engage_or_chase();
    GameObject* player = Player.get();
    // The list taken in start() is taken once more, on the first step that finds the player
    // active, since the player may have been switched off when the soldier started.
    if (player && player->active_in_hierarchy() && DoforOnce2) {
        PlayerFireplaces = soldier::find_fireplaces();
        DoforOnce2 = false;
    }
    slow_motion_check();
}

void FifthLevelEnemy::set_pose(bool run, bool fire) {
    if (Animator* anim = EnemyAnim.get()) {
        anim->set_bool("Run", run);
        anim->set_bool("Fire", fire);
    }
}

// Either distance is enough to stand and fire. At 30 m from the player and 0.5 m from the cover
// the soldier fires; at 30 m and 5 m it runs on, with the speed the cover block has just set.
void FifthLevelEnemy::engage_or_chase() {
    // Without a cover point DisTarget stays 0, so such a soldier fires at any distance.
    if (!(DisP <= kFireRange || DisTarget <= kCoverReach)) {
        set_pose(true, false);
        return;
    }
    CurrentSpeed = 0;
    GameObject* player = get_or_report(*this, Player, "Player", "the soldier has nothing to aim at");
    // A missing player skips the aiming alone; the pose and the shot still follow, along whatever
    // direction the fire place already has.
    if (player) {
        if (auto* aim = get_component<AimIK>()) aim->target = player;
        if (GameObject* place = EnemyFirePlace.get()) place->look_at(player->position());
    }
    set_pose(false, true);
    // Both must hold: the reload is over, and the last slow_motion_check() allowed firing.
    if (EnemyCanShoot && EnemyCanShootSM) fire();
}

void FifthLevelEnemy::fire() {
    soldier::fire_shot(*this, EnemyBullet.get(), EnemyFirePlace.get(), kShotForce);
    if (ParticleSystem* muzzle = EnemyFireMuzzle.get()) muzzle->play();
    soldier::play_gun_sound(*this, AudioSrc.get(), GunSounds, RandomGunSound);
    // Lowered before the routine starts, so that the physics steps within the next second do not
    // fire again.
    EnemyCanShoot = false;
    start_routine(ReloadDelay());
}

Routine FifthLevelEnemy::ReloadDelay() {
    co_await wait_seconds(kReloadTime);
    EnemyCanShoot = true;
}

FPSCharacterController* FifthLevelEnemy::gun_in_hand() const {
    GameObject* gun = find_with_tag(tags::ThirdLevelCharacter);
    return gun ? gun->get_component<FPSCharacterController>() : nullptr;
}

// The freeze follows the gun the player holds now, not the first gun of the list taken at start:
// after a weapon swap that one is off, and its flag never rises while the kill camera runs.
void FifthLevelEnemy::slow_motion_check() {
    GameObject* player = Player.get();
    // Each early return leaves `EnemyCanShootSM` as it was. Its default is false, so a soldier
    // holds its fire until an active player with a gun in hand has been found once.
    if (!player || !player->active_in_hierarchy()) return;
    FPSCharacterController* gun = gun_in_hand();
    if (!gun) return;
    EnemyCanShootSM = soldier::hold_for_kill_camera(game_object(), gun->Is_SlowMotion, CurrentSpeed);
}

void FifthLevelEnemy::death_sequence() {
    // Set first, so fixed_update() returns at once from now on and can neither count the death
    // again nor mark the freed cover point as taken.
    dead_ = true;
    if (DoforOnce) {
        GameObject* holder = get_or_report(*this, FifthLevelManager, "FifthLevelManager",
                                           "the level's kill count misses this death");
        if (auto* director = holder ? holder->get_component<FifthLevelSceneManager>() : nullptr)
            director->DeadEnemiesNumber += 1;
        else if (holder)
            report_missing_component(*this, "FifthLevelManager", *holder, "FifthLevelSceneManager",
                                     "the level's kill count misses this death");
        // Cleared even when the director was not found: the miss is reported once and the count is
        // not tried again.
        DoforOnce = false;
    }
    soldier::drop_gun(EnemyGun.get());
    // Comes on top of the level's count above, so an escort soldier's death can raise both.
    if (IsDroneEnemy) count_escort_death(*this, DroneManagerCinematic.get());
    if (auto* point = cover_of(TargetDestination.get())) point->Empty = true;
    if (auto* capsule = get_component<CapsuleCollider>()) capsule->set_enabled(false);
    if (NavMeshAgent* agent = Enemy.get()) {
        agent->set_speed(0);
        agent->set_enabled(false);
    }
    // Off before the ragdoll comes on, the same order as in OnEnemyShot().
    if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
    EnableRagdoll();
    if (ParticleSystem* muzzle = EnemyFireMuzzle.get()) {
        muzzle->stop();
        muzzle->game_object().set_active(false);
    }
    if (auto* aim = get_component<AimIK>()) aim->set_enabled(false);
    set_enabled(false);
    // Later hits on the lying body can no longer claim a head shot, since
    // can_increase_head_shot_number() returns this flag.
    CanIncreaseHeadShotNumber = false;
    if (NavMeshAgent* agent = Enemy.get()) agent->game_object().set_layer(kDeadLayer);
    destroy(&game_object(), kRemoveDelay);
    // The gun gets a removal of its own with the same delay, so it goes with the body even if it
    // no longer hangs below it.
    if (GameObject* gun = EnemyGun.get()) destroy(gun, kRemoveDelay);
}

// ---- ragdoll and shots ------------------------------------------------------------------------------

void FifthLevelEnemy::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    // Health is not touched here; take_hit() lowers it separately. The ragdoll therefore comes on
    // even when the hit leaves health above 0.
    if (Animator* anim = EnemyAnim.get()) anim->set_enabled(false);
    EnableRagdoll();
    // The length test keeps a zero vector away from normalize, which would divide by zero. A
    // direction of (0, 0, 5) gives an impulse of (0, 0, 100): its length does not change the push.
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void FifthLevelEnemy::EnableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), true);
}

void FifthLevelEnemy::DisableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), false);
}

Vec3 FifthLevelEnemy::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return soldier::dir_from_angle(game_object(), angleInDegrees, angleIsGlobal);
}

void FifthLevelEnemy::reflect(TypeBuilder<FifthLevelEnemy>& t) {
    t.looks_up_tag(tags::ThirdLevelCharacter);
    FPS_FIELD(t, EnemyAnim);
    FPS_FIELD(t, DisP);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerFireplaces);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, EnemyBullet);
    FPS_FIELD(t, EnemyFireMuzzle);
    FPS_FIELD(t, EnemyFirePlace);
    FPS_FIELD(t, CurrentSpeed);
    FPS_FIELD(t, EnemyCanShoot);
    FPS_FIELD(t, EnemyCanShootSM);
    FPS_FIELD(t, EnemyHealth);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, EnemyEye);
    FPS_FIELD(t, DroneManagerCinematic);
    FPS_FIELD(t, TargetDestination);
    FPS_FIELD(t, DisTarget);
    FPS_FIELD(t, Saw);
    FPS_FIELD(t, CanSM2);
    FPS_FIELD(t, IsDroneEnemy);
    FPS_FIELD(t, CanGoSlowMotion);
    FPS_FIELD(t, CanIncreaseHeadShotNumber);
    FPS_FIELD(t, viewRadius);
    FPS_FIELD(t, viewAngle);
    FPS_FIELD(t, targetMask);
    FPS_FIELD(t, ObstacleMask);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, GunSounds);
    FPS_FIELD(t, RandomGunSound);
    FPS_FIELD(t, FifthLevelManager);
    FPS_FIELD(t, DoforOnce);
    FPS_FIELD(t, DoforOnce2);
    FPS_FIELD(t, visibleTargets);
    FPS_FIELD(t, _rigidbodies);
    FPS_METHOD(t, EnableRagdoll);
    FPS_METHOD(t, DisableRagdoll);
    // start() launches this routine by its name as a string, so a rename has to change both
    // places.
    FPS_ROUTINE(t, FindTargetsWithDelay);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemy)

}  // namespace fps
