/*
 * Runs one soldier as timed routines around a physics step, all communicating through the public
 * flags and distances. The perception pass, the doubt delay and the hit delay set Saw, and nothing
 * here clears it. The physics step reads those flags to choose between dying, reacting to a hit,
 * engaging and patrolling, and writes CurrentSpeed for the agent. After the first engagement a
 * repeating line-of-fire check joins in and can take over pose, speed and firing. One-shot latches
 * keep the step from starting the same routine again while it is pending.
 */
#include "combat/view_cone_soldier.h"

#include "combat/fps_character_controller.h"
#include "combat/soldier_parts.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/end_lose_menu.h"
#include "progress/tags.h"
#include "progress/target_indicator.h"
#include "progress/target_indicator_object.h"
#include "progress/ui_controller.h"

#include <string>

namespace fps {

namespace {

constexpr float kPerceptionInterval = 0.2f;
// Independent of viewRadius: with the default viewRadius of 10 this sphere reaches farther than
// the one searched for comrades.
constexpr float kNearDoubtRadius = 15;
constexpr float kDoubtTime = 7.2f;
// Compared with distances that Wait5 refreshes every 0.5 s, so at walking speed 1 the reading can
// lag by about half a metre.
constexpr float kArrivalDistance = 2;
constexpr float kRunSpeed = 4;
constexpr float kShotForce = 1000;

// One row of animator flags. set_pose writes the whole row, so switching poses also clears the
// flags of the previous one.
struct Pose {
    const char* name;
    bool walk, run, fire, looking_around, hit_reaction;
    int wait_at_destination;  // 1 true, 0 false, -1 unchanged
};

// At most one of the five movement flags is true in a row; "pause" has none and relies on
// WaitAtDestination alone.
constexpr Pose kPoses[] = {
    {"walk", true, false, false, false, false, 0},   {"pause", false, false, false, false, false, 1},
    {"doubt", false, false, false, true, false, -1}, {"hit", false, false, false, false, true, 0},
    {"run", false, true, false, false, false, 0},    {"fire", false, false, true, false, false, 0},
};

GameObject* object_of(Collider* c) {
    return c ? &c->game_object() : nullptr;
}

bool is_own(const GameObject& self, const GameObject& other) {
    return &other == &self || other.is_child_of(&self);
}

}  // namespace

// A separate flag marks the collection as done, so a soldier without rigid bodies is not searched
// again on every call.
const std::vector<Ref<Rigidbody>>& ViewConeSoldier::rigidbodies() {
    if (!rigidbodies_collected_) {
        soldier::collect_rigidbodies(game_object(), _rigidbodies);
        rigidbodies_collected_ = true;
    }
    return _rigidbodies;
}

// The ragdoll stays off while the animator drives the body; OnEnemyShot and death_sequence switch
// it on.
void ViewConeSoldier::awake() {
    soldier::set_ragdoll(rigidbodies(), false);
}

void ViewConeSoldier::start() {
    // Started by name with the interval as its argument, so the registered routine name must stay
    // in step with this string.
    start_routine("FindTargetsWithDelay", MethodArg(kPerceptionInterval));
    Is_SlowMotion = false;
    // The latches and health are set here whatever values the scene gave them; Saw is not touched,
    // so a soldier can start out alert.
    CanSM2 = CanGoSlowMotion = CanIncreaseHeadShotNumber = EnemyCanShoot = CanWalkEnemy = DoubtForOnce = true;
    CanCheckDistanceForTargetIndicator = DoforOnce4 = DoForOnce5 = RayCanSeePlayer = DoForOnce = DoForOnce2 =
        DoforOnce3 = true;
    EnemyHealth = 3;

    NavMeshAgent* agent = get_or_report(*this, Enemy, "Enemy", "the soldier does not move");
    if (!Is_Static) {
        NextDestination = 0;
        GameObject* first = T.empty() ? nullptr : T[0].get();
        if (agent && first)
            agent->set_destination(first->position());
        else if (!first)
            report_missing(*this, "T[0]", "the soldier has no patrol route and stands where it is");
        CanFollow = true;
        // The first leg is measured now: with the distances still at 0 it would end at once and
        // the soldier would pause where it stands and skip waypoint 0 on its first round.
        if (agent)
            for (size_t i = 0; i < T.size() && i < DisT.size(); ++i)
                if (GameObject* slot = T[i].get())
                    DisT[i] = glm::length(agent->game_object().position() - slot->position());
    }

    AudioSrc = get_component<AudioSource>();
    EndLoseManager =
        find_tagged<EndLoseMenu>(tags::EndLoseManager, *this, "the soldier's stealth check clears no flag");

    // The routines begin with a wait, so none of them acts during start: the stealth check comes
    // after 60 s, the aim limit after 1 s and the first distance refresh after 0.5 s.
    start_routine(Wait9());
    CurrentSpeed = 1;
    start_routine(Wait3());
    start_routine(Wait5());
}

// ---- perception -------------------------------------------------------------------------------

Routine ViewConeSoldier::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await wait_seconds(delay);
        FindVisibleTargets();
    }
}

// Rebuilds both target lists on each pass, while Saw and DoubtForOnce outlast it. The order of the
// loops matters: sight and hearing run before the warning indicator, which is shown only to a
// player who has not yet been noticed.
void ViewConeSoldier::FindVisibleTargets() {
    visibleTargets.clear();
    DoubtTargets.clear();
    GameObject& self = game_object();
    const Vec3 p = self.position();
    const Vec3 forward = self.forward();
    const Vec3 eye = soldier::eye_of(*this, EnemyEye.get(), p);
    // A mask that uses layer 31 is a negative int; the cast keeps its bit pattern.
    const auto mask = [](int m) { return static_cast<uint32_t>(m); };
    const uint32_t obstacles = mask(ObstacleMask);

    // All five spheres are gathered before any check runs, in one walk over the world.
    const OverlapSphere spheres[] = {{viewRadius, mask(targetMask)},
                                     {viewRadius, mask(doubtMask)},
                                     {viewRadius, mask(EnemyShootMask)},
                                     {kNearDoubtRadius, mask(doubtMask)},
                                     {variant_.indicator_range * viewRadius, mask(targetMask)}};
    const auto sets = Physics::sphere_overlaps(p, spheres);
    // The results are indexed in the order of the spheres array, so reordering that array means
    // changing these five names too.
    const std::vector<Collider*>& s1 = sets[0];
    const std::vector<Collider*>& s2 = sets[1];
    const std::vector<Collider*>& s3 = sets[2];
    const std::vector<Collider*>& s4 = sets[3];
    const std::vector<Collider*>& s5 = sets[4];

    // A soldier is never its own target, comrade or noise. An object found by several spheres
    // (the player in sight and in the indicator range, a comrade in both doubt spheres) is looked
    // at once per pass: nothing the checks do in between moves a collider.
    seen_scratch_.clear();
    const auto seen = [&](GameObject& o) {
        for (const auto& [object, result] : seen_scratch_)
            if (object == &o) return result;
        // The tests short-circuit from cheap to costly: the obstruction test runs only for foreign
        // objects already inside the cone.
        const bool result = !is_own(self, o) && soldier::in_cone(p, forward, o.position(), viewAngle) &&
                            soldier::unobstructed(self, eye, p, o.position(), obstacles);
        seen_scratch_.emplace_back(&o, result);
        return result;
    };

    for (Collider* c : s1) {
        GameObject* o = object_of(c);
        if (!seen(*o)) continue;
        visibleTargets.emplace_back(o);
        // Guarded by health because a pass can still run after the soldier has died; the target
        // list is filled either way.
        if (alive()) Saw = true;
    }
    for (Collider* c : s2) {
        GameObject* o = object_of(c);
        // begin_doubt clears DoubtForOnce, so at most one comrade is listed and further colliders
        // fail the first test without a look.
        if (!DoubtForOnce || !seen(*o) || !is_comrade(*o)) continue;
        DoubtTargets.emplace_back(o);
        begin_doubt();
    }
    // Within this shorter fixed range anything visible on the doubt layers raises doubt, without
    // the comrade test.
    for (Collider* c : s4) {
        GameObject* o = object_of(c);
        if (DoubtForOnce && seen(*o)) begin_doubt();
    }
    // Hearing needs neither the cone nor a clear line: a playing source on the object or its
    // parent, within viewRadius, alerts the soldier at once.
    for (Collider* c : s3) {
        GameObject* o = object_of(c);
        if (is_own(self, *o)) continue;
        AudioSource* source = o->get_component<AudioSource>();
        if (!source) source = o->get_component_in_parent<AudioSource>();
        if (source && source->is_playing() && alive()) Saw = true;
    }
    for (Collider* c : s5) {
        GameObject* o = object_of(c);
        if (is_own(self, *o)) continue;
        // The distance is taken once, from the first foreign collider in range, seen or not. It
        // becomes the baseline that fixed_update uses to hide the indicator.
        if (CanCheckDistanceForTargetIndicator) {
            DistanceForTargetIndicator = glm::length(o->position() - p);
            CanCheckDistanceForTargetIndicator = false;
        }
        if (seen(*o)) {
            // Switching the indicator on may make objects; later colliders are looked at anew.
            seen_scratch_.clear();
            if (alive()) {
                if (auto* marker = TargetIndicatorArrowObj
                                       ? TargetIndicatorArrowObj->get_component<TargetIndicatorObject>()
                                       : nullptr) {
                    marker->set_enabled(true);
                    TargetIndicatorActivated = true;
                } else {
                    report_missing(*this, "TargetIndicatorArrowObj",
                                   "the soldier shows no warning indicator");
                }
            }
            // The first loop has already set Saw for a target seen inside viewRadius, so the
            // warning concerns only targets in the outer band.
            if (alive() && !Saw) show_indicator(true);
            log_on_change(indicator_outcome_, 1, "Alert");
        } else {
            log_on_change(indicator_outcome_, 2, "Quit");
        }
    }
}

void ViewConeSoldier::log_on_change(int& last, int now, const char* text) {
    // The check runs every 0.2 s for every collider in range: a line per change, not per pass.
    if (last == now) return;
    last = now;
    // The address tells which of the two outcomes is being logged; only the indicator's lines are
    // preceded by the distance.
    if (&last == &indicator_outcome_) log_info("{}", DistanceForTargetIndicator);
    log_info("{}", text);
}

void ViewConeSoldier::show_indicator(bool on) {
    auto* marker =
        TargetIndicatorArrowObj ? TargetIndicatorArrowObj->get_component<TargetIndicatorObject>() : nullptr;
    // A number below 1 means the marker has no indicator assigned yet, which is not reported as an
    // error.
    if (!marker || marker->CurrentSpawnIndicatorNumber < 1) return;
    auto* registry =
        TargetIndicatorArrowManager ? TargetIndicatorArrowManager->get_component<UIController>() : nullptr;
    if (!registry) {
        report_missing(*this, "TargetIndicatorArrowManager", "the warning indicator is not shown or hidden");
        return;
    }
    // Spawn numbers count from 1 and the list from 0: number 1 selects entry 0, and with three
    // entries number 4 is ignored.
    const size_t slot = static_cast<size_t>(marker->CurrentSpawnIndicatorNumber - 1);
    if (slot >= registry->targetIndicators.size()) return;
    if (TargetIndicator* indicator = registry->targetIndicators[slot].get())
        indicator->game_object().set_active(on);
}

// Clearing CanWalkEnemy keeps the patrol branch of fixed_update from replacing the doubt pose with
// "walk" on the next step.
void ViewConeSoldier::begin_doubt() {
    CanWalkEnemy = false;
    set_pose("doubt");
    CurrentSpeed = 0;
    DoubtForOnce = false;
    start_routine(DoubtDelay());
}

// Doubt always ends in alertness if the soldier lives, even when whatever raised it has gone out
// of sight.
Routine ViewConeSoldier::DoubtDelay() {
    co_await wait_seconds(kDoubtTime);
    if (alive()) Saw = true;
}

// ---- physics step -------------------------------------------------------------------------------

void ViewConeSoldier::fixed_update() {
    GameObject& self = game_object();
    // The speed is handed over at the top of the step, so a CurrentSpeed chosen further down
    // reaches the agent one step later.
    if (auto* own_agent = self.get_component<NavMeshAgent>()) own_agent->set_speed(CurrentSpeed);
    PlayerFireplaces = soldier::find_fireplaces();

    if (CanChangeEnemyEyeTransform && Saw && DoForOnce5) {
        if (EnemyEye) EnemyEye->set_local_position(Vec3(0, variant_.eye_lift_height, 0));
        DoForOnce5 = false;
    }

    // Death is noticed here rather than when health drops. The return keeps a dying soldier from
    // aiming, firing or walking in the same step; a general never enters this sequence.
    if (EnemyHealth <= 0 && !IsEnemyGeneral && DoforOnce4) {
        death_sequence();
        return;
    }

    // A hit on a soldier that is not yet alert stops it for the hit reaction, and Wait4 makes it
    // alert 2 s later.
    if (EnemyGotHit && !Saw && DoForOnce) {
        CurrentSpeed = 0;
        set_pose("hit");
        start_routine(Wait4());
        DoForOnce = false;
    }

    FPSCharacterController* gun = soldier::gun_of(PlayerFireplaces);
    if (!gun)
        report_missing_once(*this, tags::ThirdLevelCharacter,
                            "no active object tagged \"ThirdLevelCharacter\" carries the player's gun; the "
                            "soldier does not freeze and fires no shot of its own");

    if (Saw) {
        if (EnemyChild) EnemyChild->set_layer(kAlertLayer);
        CanFollow = false;
        bool engage;
        // With a cover point the soldier runs and holds its fire until the sampled distance DisC
        // is 1 or less.
        if (Is_Cover && Cover) {
            set_pose("run");
            if (Enemy) Enemy->set_destination(Cover->position());
            CurrentSpeed = kRunSpeed;
            engage = DisC <= 1;
        } else {
            if (Is_Cover) report_missing(*this, "Cover", "the soldier fires from where it stands");
            // Once line_of_fire_check clears RayCanSeePlayer for a soldier allowed to chase, this
            // stays false, and pose, speed and shots come from that check instead of this step.
            engage = RayCanSeePlayer || !CanFollowPlayerIfRayNotSee;
        }
        if (engage) {
            // Starts the line-of-fire checks once; the first comes 2.4 s later, after the 2 s of
            // Wait8 and the 0.4 s of Wait7.
            if (DoforOnce3) {
                start_routine(Wait8());
                DoforOnce3 = false;
            }
            if (EnemyChild) EnemyChild->set_layer(kAlertLayer);
            CurrentSpeed = 0;
            aim_at_player();
            set_pose("fire");
            // A shot needs the cooldown over, no kill-camera hold and the player's gun allowing
            // enemies to fire; without a gun object this step does not shoot.
            if (EnemyCanShoot && EnemyCanShootSM && gun && gun->EnemiesCanShoot) per_step_shot(false);
        }
    }

    if (!Saw && CanFollow && CanWalkEnemy && !EnemyGotHit) {
        set_pose("walk");
        const size_t leg = static_cast<size_t>(NextDestination);
        // DoForOnce2 allows a single pending Wait6 per stop. Without it several waits could run
        // and NextDestination would skip waypoints.
        if (leg < DisT.size() && DisT[leg] <= kArrivalDistance && DoForOnce2) {
            CurrentSpeed = 0;
            CanWalkEnemy = false;
            set_pose("pause");
            start_routine(Wait6());
            log_info("Stopped");
            DoForOnce2 = false;
        }
    }

    // Stored after the firing branch, so the result governs the shots of the next step and of
    // line_of_fire_check.
    EnemyCanShootSM = soldier::hold_for_kill_camera(self, gun && gun->Is_SlowMotion, CurrentSpeed);

    // The margin of 2 avoids hiding the indicator on small movements: with a baseline of 14 it
    // goes off once DisP exceeds 16.
    if (DisP > DistanceForTargetIndicator + 2 && TargetIndicatorActivated) show_indicator(false);
}

// Runs before per_step_shot, so EnemyFirePlace already faces the player when it is passed to
// fire_shot.
void ViewConeSoldier::aim_at_player() {
    GameObject* player = get_or_report(*this, Player, "Player", "the soldier has nothing to aim at");
    if (!player) return;
    if (auto* aim = get_component<AimIK>()) aim->target = player;
    if (EnemyFirePlace) EnemyFirePlace->look_at(player->position());
}

// An unknown name matches no row and leaves the animator unchanged, so a misspelt pose fails
// silently.
void ViewConeSoldier::set_pose(const char* pose) {
    Animator* anim = Anim.get();
    if (!anim) return;
    for (const Pose& p : kPoses) {
        if (std::string_view(p.name) != pose) continue;
        anim->set_bool("EntryPass", true);
        anim->set_bool("Walk", p.walk);
        anim->set_bool("Run", p.run);
        anim->set_bool("Fire", p.fire);
        anim->set_bool("LookingAround", p.looking_around);
        anim->set_bool("HitReaction", p.hit_reaction);
        if (p.wait_at_destination >= 0) anim->set_bool("WaitAtDestination", p.wait_at_destination == 1);
        anim->set_bool("Aim", false);
        anim->set_bool("Idle", false);
        return;
    }
}

// line_of_fire only selects the muzzle effect; bullet, sound and cooldown are the same for both
// callers, which share EnemyCanShoot and so cannot double the rate of fire.
void ViewConeSoldier::per_step_shot(bool line_of_fire) {
    soldier::fire_shot(*this, EnemyBullet.get(), EnemyFirePlace.get(), kShotForce);
    if (line_of_fire) {
        soldier::flash_muzzle(EnemyMuzzle.get(), EnemyMuzzlePoint.get());
    } else if (EnemyFireMuzzle) {
        EnemyFireMuzzle->play();
    }
    soldier::play_gun_sound(*this, AudioSrc.get(), GunSounds, RandomGunSound);
    EnemyCanShoot = false;
    start_routine(Wait2());
}

Routine ViewConeSoldier::Wait2() {
    // A fresh random pause of 0.5 to 1 s after each shot keeps several soldiers from firing in
    // step.
    const float cooldown = Random::range(0.5f, 1.0f);
    co_await wait_seconds(cooldown);
    EnemyCanShoot = true;
}

Routine ViewConeSoldier::Wait3() {
    co_await wait_seconds(1);
    if (auto* aim = get_component<AimIK>()) aim->max_root_angle = 45;
}

Routine ViewConeSoldier::Wait4() {
    co_await wait_seconds(2);
    if (alive()) Saw = true;
}

Routine ViewConeSoldier::Wait5() {
    for (;;) {
        co_await wait_seconds(0.5f);
        NavMeshAgent* agent = Enemy.get();
        // Going back to the wait keeps the old distances and retries in half a second, so an agent
        // assigned later is picked up.
        if (!agent) continue;
        const Vec3 at = agent->game_object().position();
        if (Player) DisP = glm::length(at - Player->position());
        if (!Is_Static)
            for (size_t i = 0; i < T.size() && i < DisT.size(); ++i)
                if (GameObject* slot = T[i].get()) DisT[i] = glm::length(at - slot->position());
        if (Is_Cover && Cover) DisC = glm::length(at - Cover->position());
    }
}

Routine ViewConeSoldier::Wait6() {
    co_await wait_seconds(WaitAtDestinationDuration);
    NextDestination += 1;
    const size_t next = static_cast<size_t>(NextDestination);
    // An empty slot ends the round: with slots 0 to 2 filled and 3 empty the route is 0, 1, 2, 0,
    // and a slot behind a gap is never reached.
    if (next >= T.size() || !T[next]) NextDestination = 0;
    GameObject* slot = T.empty() ? nullptr : T[static_cast<size_t>(NextDestination)].get();
    // The agent may have been disabled by death_sequence while this wait was running.
    if (slot && Enemy && Enemy->is_active_and_enabled()) Enemy->set_destination(slot->position());
    CurrentSpeed = 1;
    CanWalkEnemy = true;
    set_pose("walk");
    DoForOnce2 = true;
}

Routine ViewConeSoldier::Wait8() {
    co_await wait_seconds(2);
    start_routine(Wait7());
}

Routine ViewConeSoldier::Wait7() {
    for (;;) {
        co_await wait_seconds(0.4f);
        line_of_fire_check();
    }
}

// Tests whether the player is the first thing the eye's ray meets. A clear ray means stand and
// fire, a blocked one means chase.
void ViewConeSoldier::line_of_fire_check() {
    GameObject* eye = EnemyEye.get();
    GameObject* player = Player.get();
    if (!eye || !player) return;
    eye->look_at(player->position());
    // The soldier's own body parts stand in its line of sight from the eye; they never block it.
    const std::optional<RaycastHit> first =
        Physics::raycast_ignoring(game_object(), eye->position(), eye->forward(), 500);
    // A soldier that may not chase leaves here, so RayCanSeePlayer stays true and fixed_update
    // goes on firing from the spot.
    if (!first || !CanFollowPlayerIfRayNotSee) return;
    if (first->game_object->compare_tag(tags::Player)) {
        set_pose("fire");
        aim_at_player();
        CurrentSpeed = 0;
        if (EnemyCanShoot && EnemyCanShootSM && alive()) per_step_shot(true);
        log_on_change(ray_outcome_, 1, "Ray");
    } else {
        set_pose("run");
        if (Enemy && Enemy->is_active_and_enabled()) Enemy->set_destination(player->position());
        CurrentSpeed = kRunSpeed;
        // Dropping cover and the ray flag together makes fixed_update stop engaging; otherwise it
        // would set the speed back to 0 and undo the chase on the next step.
        Is_Cover = false;
        RayCanSeePlayer = false;
        if (EnemyFireMuzzle) EnemyFireMuzzle->stop();
        log_on_change(ray_outcome_, 2, "NotRay");
    }
}

Routine ViewConeSoldier::Wait9() {
    for (;;) {
        co_await wait_seconds(60);
        // Alertness is only sampled: a soldier alerted 61 s after its start affects the flag at
        // the 120 s check.
        if (Saw && EndLoseManager) clear_stealth_flag(*EndLoseManager);
    }
}

// ---- death --------------------------------------------------------------------------------------

void ViewConeSoldier::death_sequence() {
    GameObject& self = game_object();
    // The level is told twice, here with the latch DoforOnce4 still set and at the end with it
    // cleared, so an override must tell the calls apart by the argument to count a death once.
    count_death(false);
    soldier::drop_gun(EnemyGun.get());
    if (auto* capsule = self.get_component<CapsuleCollider>()) capsule->set_enabled(false);
    show_indicator(false);
    if (auto* marker = self.get_component<RadarMarker>()) marker->active = false;
    if (NavMeshAgent* agent = Enemy.get()) {
        agent->set_speed(0);
        agent->set_enabled(false);
    }
    // The animator must be off before the ragdoll starts, or it would keep writing the bone poses
    // that physics should now move.
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
    EnableRagdoll();
    for (AimIK* aim : self.get_components<AimIK>()) aim->set_enabled(false);
    if (auto* outline = self.get_component<Outline>()) outline->set_enabled(false);
    if (ParticleSystem* muzzle = EnemyFireMuzzle.get()) {
        muzzle->stop();
        muzzle->game_object().set_active(false);
    }
    // Disabling the component ends the physics steps; the DoforOnce4 latch below also bars a
    // second death should it be enabled again.
    set_enabled(false);
    CanIncreaseHeadShotNumber = false;
    if (!DontChangeLayerOnDeath && EnemyChild) EnemyChild->set_layer(kAlertLayer);
    start_routine(SkinnedMeshDisableDelay());
    if (GameObject* gun = EnemyGun.get()) destroy(gun, 60);
    DoforOnce4 = false;
    count_death(true);
}

Routine ViewConeSoldier::SkinnedMeshDisableDelay() {
    co_await wait_seconds(variant_.body_hide_delay);
    // Only the mesh is switched off; the body object itself is not destroyed, unlike the gun.
    if (auto* mesh = game_object().get_component_in_children<SkinnedMeshRenderer>(true))
        mesh->set_enabled(false);
}

void ViewConeSoldier::OnEnemyShot(Vec3 shootDirection, Rigidbody* shotRB) {
    if (Animator* anim = Anim.get()) anim->set_enabled(false);
    EnableRagdoll();
    // A zero direction cannot be normalized and would give an invalid force, so it is skipped. A
    // direction of (0, 0, 5) becomes an impulse of (0, 0, 100), whatever its length.
    if (shotRB && glm::length(shootDirection) > 0)
        shotRB->add_force(glm::normalize(shootDirection) * 100.0f, ForceMode::Impulse);
}

void ViewConeSoldier::EnableRagdoll() {
    soldier::set_ragdoll(rigidbodies(), true);
}

void ViewConeSoldier::GunEnable() {
    if (GameObject* gun = get_or_report(*this, EnemyGun, "EnemyGun", "no gun is shown"))
        gun->set_active(true);
}

Vec3 ViewConeSoldier::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return soldier::dir_from_angle(game_object(), angleInDegrees, angleIsGlobal);
}

}  // namespace fps
