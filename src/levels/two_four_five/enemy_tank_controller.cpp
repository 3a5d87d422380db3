/*
 * Runs an enemy tank from a few values that timed routines refresh and `update` reads. The search
 * routine sets `Saw`, while two one-second routines set `Dis_Player` and, from it, the shell force
 * `Speed`. `update` aims, chases and fires on these values, so it may act on a distance up to
 * about a second old. `CanShoot` is opened by `FirstShot` after the first sighting, then closed by
 * `fire` and opened by `Reload` in turn. `TankDestroyed` is called from outside and ends the cycle
 * by disabling the component.
 */
#include "levels/two_four_five/enemy_tank_controller.h"

#include "combat/soldier_parts.h"
#include "levels/two_four_five/alive_tanks_number.h"
#include "levels/two_four_five/tags.h"
#include "levels/two_four_five/tank_choice.h"
#include "platform/audio/audio.h"
#include "platform/core/find_tagged.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/progress_display.h"

#include <array>
#include <limits>

namespace fps {

namespace {

using E = EnemyTankController;

// The drivable tanks in the order of the garage's keys.
const std::array<Ref<GameObject> E::*, kTankModels> kPlayerTanks{&E::Abrams_BF3Tank, &E::MerkavaTank,
                                                                 &E::T54_Tank, &E::T90_Tank};

// The shell force by distance: strictly above `above` and strictly below `below`; in this order,
// a later row overriding an earlier one.
struct ForceRow {
    float above;
    float below;
    float force;
};
constexpr float kInf = std::numeric_limits<float>::infinity();
// Both bounds are strict, so exactly 200, 150 or 100 matches no row. The last two rows overlap
// between 50 and 60, where the last one wins.
constexpr std::array<ForceRow, 5> kShellForces{{
    {200, kInf, 12000},
    {150, 200, 10000},
    {100, 150, 8000},
    {50, 100, 6000},
    {-kInf, 60, 4000},
}};

// Returns the index picked, or -1 for an empty list so that callers keep their previous number.
// The index comes back even when there is no source to play the clip.
int random_clip(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips) {
    if (clips.empty()) return -1;
    const int pick = Random::range(0, static_cast<int>(clips.size()));
    if (source) source->play_one_shot(clips[static_cast<size_t>(pick)]);
    return pick;
}

}  // namespace

float EnemyTankController::shell_force(float distance, float current) {
    // The loop has no early exit because later rows must override earlier ones: at 55 the force
    // becomes 6000 and then 4000, at 120 only the 8000 row matches, and at exactly 150 `current`
    // comes back unchanged.
    for (const ForceRow& row : kShellForces)
        if (distance > row.above && distance < row.below) current = row.force;
    return current;
}

void EnemyTankController::start() {
    measure();
    start_routine("FindTargetsWithDelay", MethodArg(kSearchPeriod));
    CanReduceAliveTanksNumber = true;
    // A negative index means no stored choice, and `PlayerTank` then keeps the value it already
    // had. Otherwise the index selects a member through `kPlayerTanks`, so that table's order must
    // match the garage's keys.
    const int chosen = last_chosen_tank();
    if (chosen >= 0) PlayerTank = this->*kPlayerTanks[static_cast<size_t>(chosen)];
    DoForOnce = true;
    DoForOnce2 = true;
    AudioSrc = get_component<AudioSource>();
    start_routine(DistanceRefresh());
    start_routine(ShellForceRefresh());
}

void EnemyTankController::measure() {
    GameObject* player = PlayerTank.get();
    NavMeshAgent* agent = Enemy.get();
    // Measured from the agent's object, not from this component's. If either reference is missing,
    // the last distance stays.
    if (player && agent) Dis_Player = glm::length(player->position() - agent->game_object().position());
}

Routine EnemyTankController::DistanceRefresh() {
    for (;;) {
        co_await wait_seconds(kRefreshPeriod);
        measure();
    }
}

Routine EnemyTankController::ShellForceRefresh() {
    for (;;) {
        co_await wait_seconds(kRefreshPeriod);
        // Passing the present `Speed` in lets a distance that falls on a gap in the table keep the
        // last force.
        Speed = shell_force(Dis_Player, Speed);
    }
}

// ---- the view cone --------------------------------------------------------------------------------

Routine EnemyTankController::FindTargetsWithDelay(float delay) {
    // The wait comes first, so the first search happens one full delay after the start.
    for (;;) {
        co_await wait_seconds(delay);
        FindVisibleTargets();
    }
}

void EnemyTankController::FindVisibleTargets() {
    // The list holds the result of one search only; it is rebuilt each time.
    visibleTargets.clear();
    GameObject& self = game_object();
    const Vec3 p = self.position();
    // The sight line starts at the eye if one is set, while the sphere and the cone are always
    // measured from the tank's origin.
    const Vec3 eye = EnemyTankEye ? EnemyTankEye->position() : p;
    if (!EnemyTankEye) report_missing(*this, "EnemyTankEye", "the tank looks from its origin");
    for (Collider* c : Physics::sphere_overlap(p, viewRadius, static_cast<uint32_t>(targetMask))) {
        GameObject& target = c->game_object();
        // A target outside the cone is skipped before `Saw` is touched. A search with nobody in
        // the cone therefore keeps the previous answer, and a tank that has seen the player goes
        // on fighting after the player leaves the cone.
        if (!soldier::in_cone(p, self.forward(), target.position(), viewAngle)) continue;
        Saw = false;
        if (soldier::unobstructed(self, eye, p, target.position(), static_cast<uint32_t>(ObstacleMask))) {
            visibleTargets.emplace_back(&target);
            Saw = true;
            // Only the first sighting starts the delay. Without this flag, each search that sees a
            // target, five a second, would start another `FirstShot` and open `CanShoot` during a
            // reload.
            if (DoForOnce2) {
                start_routine(FirstShot());
                DoForOnce2 = false;
            }
        }
    }
}

Routine EnemyTankController::FirstShot() {
    co_await wait_seconds(kFirstShotDelay);
    CanShoot = true;
}

Vec3 EnemyTankController::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return soldier::dir_from_angle(game_object(), angleInDegrees, angleIsGlobal);
}

// ---- every frame ----------------------------------------------------------------------------------

void EnemyTankController::update() {
    // Stands before the `Saw` check so that the collider is switched by distance for a tank that
    // has seen nobody too.
    if (Collider* c = TankCollider.get()) c->set_enabled(Dis_Player <= kColliderReach);
    if (!Saw) return;
    GameObject* player = get_or_report(*this, PlayerTank, "PlayerTank", "the tank has nothing to fight");
    if (!player) return;
    const Vec3 target = player->position();
    if (GameObject* place = FirePlace.get()) place->look_at(target);
    NavMeshAgent* agent = Enemy.get();
    // At 120 or more the agent gets the player's current position as its goal in each such frame,
    // with the same 120 as stopping distance, so it halts at that range instead of driving up to
    // the player. Closer in, no new goal is given.
    if (agent && Dis_Player >= kChaseDistance) {
        agent->set_speed(kChaseSpeed);
        agent->set_stopping_distance(kChaseDistance);
        agent->set_destination(target);
    }
    if (agent) agent->game_object().look_at(target);
    // `CanShoot` stays set during a pause, so a shot that was due is only put off until time runs
    // again.
    if (CanShoot && Time::time_scale() > 0) fire();
}

void EnemyTankController::fire() {
    GameObject* place = FirePlace.get();
    if (!Tank_Missle || !place) {
        report_missing_once(*this, "Tank_Missle",
                            "Tank_Missle or FirePlace is not set; the tank fires nothing");
    } else if (GameObject* shell = instantiate(Tank_Missle.get(), place->position(), place->rotation())) {
        // The push follows the hull's forward direction, not the fire place's, and uses the force
        // last set by `ShellForceRefresh`.
        if (auto* body = shell->get_component<Rigidbody>()) body->add_force(game_object().forward() * Speed);
    }
    if (GameObject* muzzle = Muzzle_Tank.get()) {
        if (GameObject* at = MuzzlePlace.get()) instantiate(muzzle, at->position(), at->rotation(), at);
    }
    const int pick = random_clip(AudioSrc.get(), TankBarrelFireSounds);
    if (pick >= 0) RandomTankBarrelFireSoundNumber = pick;
    // Closed even when no shell could be made, so a tank without a template also waits for
    // `Reload` before it tries again.
    CanShoot = false;
    start_routine(Reload());
}

Routine EnemyTankController::Reload() {
    // The integer range excludes its upper bound, so the wait is 3, 4 or 5 whole seconds.
    co_await wait_seconds(static_cast<float>(Random::range(3, 6)));
    CanShoot = true;
}

// ---- destruction ----------------------------------------------------------------------------------

void EnemyTankController::TankDestroyed() {
    set_active_if_set(MainTank, false);
    set_active_if_set(DestroyedTank, true);
    set_active_if_set(Explosion, true);
    set_active_if_set(Fire, true);
    // The wreck stays for a while and can be hit again, so the sound and the count each have a
    // flag that lets them happen once.
    if (DoForOnce) {
        const int pick = random_clip(AudioSrc.get(), TankExplosionSounds);
        if (pick >= 0) RandomTankExplosionSoundNumber = pick;
        DoForOnce = false;
    }
    // The agent may still have a goal from the chase; speed 0 keeps the wreck from driving on to
    // it.
    if (NavMeshAgent* agent = Enemy.get()) agent->set_speed(0);
    if (auto* box = get_component<BoxCollider>()) box->set_enabled(false);
    if (auto* marker = get_component<RadarMarker>()) marker->active = false;
    // The flag is cleared whether or not the counter was found, so a later call neither lowers the
    // count nor searches again.
    if (CanReduceAliveTanksNumber) {
        if (auto* counter = find_tagged<AliveTanksNumber>(tags::EnemyTanksManager, *this,
                                                          "the living-tank count misses this tank")) {
            AliveTanksN = counter;
            counter->AliveTanks -= 1;
        }
        CanReduceAliveTanksNumber = false;
    }
    // Removal is delayed, but the component is disabled now, so `update` no longer turns the wreck
    // or fires from it during that time.
    destroy(&game_object(), kWreckLifetime);
    set_enabled(false);
}

void EnemyTankController::reflect(TypeBuilder<EnemyTankController>& t) {
    t.looks_up_tag(tags::EnemyTanksManager);
    FPS_FIELD(t, PlayerTank);
    FPS_FIELD(t, Abrams_BF3Tank);
    FPS_FIELD(t, MerkavaTank);
    FPS_FIELD(t, T54_Tank);
    FPS_FIELD(t, T90_Tank);
    FPS_FIELD(t, EnemyTank);
    FPS_FIELD(t, Dis_Player);
    FPS_FIELD(t, Dis_Stop);
    FPS_FIELD(t, Dis_Fire);
    FPS_FIELD(t, Dis_Move);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, MainTank);
    FPS_FIELD(t, DestroyedTank);
    FPS_FIELD(t, Explosion);
    FPS_FIELD(t, Fire);
    FPS_FIELD(t, Tank_Missle);
    FPS_FIELD(t, FirePlace);
    FPS_FIELD(t, MuzzlePlace);
    FPS_FIELD(t, Muzzle_Tank);
    FPS_FIELD(t, EnemyTankEye);
    FPS_FIELD(t, TankCollider);
    FPS_FIELD(t, AudioSrc);
    FPS_FIELD(t, TankExplosionSounds);
    FPS_FIELD(t, TankBarrelFireSounds);
    FPS_FIELD(t, RandomTankExplosionSoundNumber);
    FPS_FIELD(t, RandomTankBarrelFireSoundNumber);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, RaycastDistance);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, RaycastColor);
    FPS_FIELD(t, CanReduceAliveTanksNumber);
    FPS_FIELD(t, other);
    FPS_FIELD(t, Barrel);
    FPS_FIELD(t, Turret);
    FPS_FIELD(t, AliveTanksN);
    FPS_FIELD(t, Saw);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, viewRadius);
    FPS_FIELD(t, viewAngle);
    FPS_FIELD(t, targetMask);
    FPS_FIELD(t, ObstacleMask);
    FPS_FIELD(t, visibleTargets);
    // `TankDestroyed` has to stay registered under this name because the player's shell calls it
    // by name; `start` likewise names `FindTargetsWithDelay` as a string.
    FPS_METHOD(t, TankDestroyed);
    FPS_METHOD(t, FindVisibleTargets);
    FPS_ROUTINE(t, FindTargetsWithDelay);
}
FPS_REGISTER_COMPONENT(EnemyTankController)

}  // namespace fps
