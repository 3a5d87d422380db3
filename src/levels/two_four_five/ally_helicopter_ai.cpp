/*
 * Flies a route and, independently of it, fights: the fixed step runs combat first and then the
 * route, whose stations come back through station_effect. Shooting depends on a set of flags that
 * combat clears when it acts and that delayed routines set again, so the routines serve as timers
 * for the guns, the rockets, the pause after a dead target and the choice of target. Station 6
 * starts the chain: Wait6 allows shooting and Wait7 then allows the first rocket. The route needs
 * begin before its first step, and Wait8 keeps its distances fresh.
 */
#include "levels/two_four_five/ally_helicopter_ai.h"

#include "platform/data/content_check.h"

#include "levels/two_four_five/fifth_level_enemy_ai.h"
#include "levels/two_four_five/tags.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "progress/progress_display.h"

#include <array>

namespace fps {

namespace {

constexpr float kCrashSpin = 2;  // degrees per fixed step
constexpr float kCrashDelay = 3;
constexpr float kSecondExplosionDelay = 1;
constexpr float kFlashMin = 0.4f;
constexpr float kFlashMax = 1.2f;
constexpr int kRocketMin = 5;
constexpr int kRocketMax = 7;

// Threshold 4 m but at `T5` (20), `T6` (60) and `T8` (10); `T12` has no station.
constexpr std::array<RouteStation, 23> kStations{{
    {1, 4, -1, -1, 2, false},   {2, 4, -1, -1, 3, false},   {3, 4, -1, -1, 4, false},
    {4, 4, 4, -1, 5, false},    {5, 20, 3, -1, 6, false},   {6, 60, 1, -1, 7, true},
    {7, 4, -1, -1, 8, false},   {8, 10, -1, -1, 9, false},  {9, 4, -1, -1, 0, true},
    {10, 4, -1, -1, 11, false}, {11, 4, -1, -1, 12, false}, {13, 4, -1, -1, 14, false},
    {14, 4, -1, -1, 15, false}, {15, 4, -1, -1, 16, false}, {16, 4, 4, 3, 17, false},
    {17, 4, 6, 4, 18, false},   {18, 4, 5, 4, 19, false},   {19, 4, 4, 4, 20, false},
    {20, 4, 3, 5, 21, false},   {21, 4, 2, 5, 22, false},   {22, 4, -1, -1, 23, false},
    {23, 4, -1, -1, 24, false}, {24, 4, -1, -1, 25, false},
}};

}  // namespace

AllyHelicopterAI::AllyHelicopterAI() : route_(*this, *this, AllyHelicopter, "AllyHelicopter", kStations) {}

void AllyHelicopterAI::start() {
    // The flags are reflected fields, so start overwrites whatever values they came in with; a
    // StartShooting left true would open fire before station 6.
    CanShoot = true;
    CanShootMissle = false;
    EnemyChangeCoolDown = true;
    StartShooting = false;
    CanRotate = false;
    CanFindTarget = true;
    DoForOneTime1 = true;
    CanChangeTarget = true;
    route_.begin(kStartWaypoint);
    start_routine("Wait8");
}

void AllyHelicopterAI::fixed_update() {
    if (CanFindTarget) combat();
    if (CanRotate) {
        // The turn is per step and not scaled by time: with a 0.02 s step, 2 degrees make 100
        // degrees per second.
        game_object().rotate_euler(Vec3(0, kCrashSpin, 0));
        start_routine("Wait3");
    }
    route_.step([this](int station) { station_effect(station); });
}

void AllyHelicopterAI::combat() {
    // The list is rebuilt in every step, so the same RandomTarget can mean another soldier once
    // one has left or joined it.
    const std::vector<GameObject*> found = find_all_with_tag(tags::FifthLevelEnemy1);
    Targets.assign(found.begin(), found.end());
    if (CanChangeTarget) {
        // The upper bound is exclusive, so five soldiers give an index from 0 to 4. The draw also
        // takes place with an empty list, and then the bounds test below leaves no target.
        RandomTarget = Random::range(0, static_cast<int>(Targets.size()));
        CanChangeTarget = false;
        start_routine("ChangeTargetDelay");
        log_info("{}", RandomTarget);
    }
    // The index is kept, not the soldier: one beyond this step's list is no target.
    GameObject* target = RandomTarget >= 0 && static_cast<size_t>(RandomTarget) < Targets.size()
                             ? Targets[static_cast<size_t>(RandomTarget)].get()
                             : nullptr;
    // MainEnemy is merely tested for being set; the health read is that of the drawn target. A
    // dead one blocks guns and rockets through EnemyChangeCoolDown, while the model goes on
    // turning towards it.
    if (MainEnemy && target) {
        const auto* soldier = target->get_component<FifthLevelEnemyAI>();
        if (soldier && soldier->EnemyHealth <= 0) {
            EnemyChangeCoolDown = false;
            start_routine("Wait2");
        }
    }
    // This holds before station 6 has had its effect as well as when the index has run past the
    // list, so flashes end as soon as the target is lost.
    if (!(StartShooting && target)) {
        stop_flashes();
        return;
    }
    const Vec3 aim = target->position();
    if (GameObject* mesh = AllyHelicopterMesh.get()) {
        const Vec3 to = aim - mesh->position();
        // A zero vector gives no direction to look in, hence the length test here and for the fire
        // places below.
        if (length(to) > 0)
            mesh->set_rotation(
                rotate_towards(mesh->rotation(), look_rotation(to), kMeshTurnRate * Time::delta_time()));
    }
    // The fire places snap to the target at once, whereas the model may turn by just 20 degrees
    // per second: 0.4 degrees in a 0.02 s step, so a quarter turn takes 4.5 s.
    for (const Ref<GameObject>* place : {&FirePlace1, &FirePlace2}) {
        if (GameObject* p = place->get(); p && length(aim - p->position()) > 0) p->look_at(aim);
    }
    if (CanShoot && EnemyChangeCoolDown) {
        if (ParticleSystem* flash = HelicopterMuzzleFlash.get()) flash->play();
        if (ParticleSystem* flash = HelicopterMuzzleFlash2.get()) flash->play();
        // Cleared before the routine starts, so the next steps neither play the flash again nor
        // start more timers until Wait sets it.
        CanShoot = false;
        start_routine("Wait");
    }
    if (CanShootMissle && EnemyChangeCoolDown) fire_rocket();
}

void AllyHelicopterAI::fire_rocket() {
    static constexpr const char* kNoRocket = "no rocket leaves";
    const GameObject* place = get_or_report(*this, MissleFirePlace, "MissleFirePlace", kNoRocket);
    const GameObject* rocket = get_or_report(*this, HelicopterMissle, "HelicopterMissle", kNoRocket);
    if (place && rocket) {
        if (GameObject* copy = instantiate(rocket, place->position(), place->rotation())) {
            // The push is given once, at launch, along the copy's own forward direction, which it
            // takes from the fire place's rotation. Without a Rigidbody the copy still appears but
            // stays unpushed.
            if (auto* body = copy->get_component<Rigidbody>())
                body->add_force(copy->forward() * MissleSpeed);
            else
                report_missing_once(*this, "HelicopterMissle body",
                                    "the rocket template has no Rigidbody; it is not pushed");
        }
    }
    // The reload also begins when no rocket could leave, so an unset reference is tried again
    // after some seconds and not in every step.
    CanShootMissle = false;
    start_routine("Wait5");
}

void AllyHelicopterAI::stop_flashes() {
    if (ParticleSystem* flash = HelicopterMuzzleFlash.get()) flash->stop();
    if (ParticleSystem* flash = HelicopterMuzzleFlash2.get()) flash->stop();
}

void AllyHelicopterAI::station_effect(int station) {
    // Shooting is delayed through a routine because the route goes on flying meanwhile.
    if (station == 6) start_routine("Wait6");
    if (station == 9) game_object().set_active(false);
}

// Restarts itself by name as its last act, so the refresh lasts as long as the component's
// routines run.
Routine AllyHelicopterAI::Wait8() {
    co_await wait_seconds(kRouteRefreshPeriod);
    route_.measure();
    start_routine("Wait8");
}

Routine AllyHelicopterAI::Wait() {
    co_await wait_seconds(Random::range(kFlashMin, kFlashMax));
    CanShoot = true;
}

Routine AllyHelicopterAI::Wait2() {
    co_await wait_seconds(kDeadTargetPause);
    EnemyChangeCoolDown = true;
}

// Ends the spin by clearing CanRotate, which fixed_update tests before it turns the object. Three
// seconds at 2 degrees per 0.02 s step come to roughly 300 degrees before the rotors go off and
// the fire comes on.
Routine AllyHelicopterAI::Wait3() {
    co_await wait_seconds(kCrashDelay);
    CanRotate = false;
    set_active_if_set(MainRotator, false);
    set_active_if_set(RearRotator, false);
    set_active_if_set(Explosion3, true);
    set_active_if_set(Fire, true);
}

Routine AllyHelicopterAI::Wait4() {
    co_await wait_seconds(kSecondExplosionDelay);
    set_active_if_set(Explosion2, true);
}

Routine AllyHelicopterAI::Wait5() {
    // The integer range leaves out its upper bound, so 1 is added to make 7 possible: range(5, 8)
    // yields 5, 6 or 7.
    co_await wait_seconds(static_cast<float>(Random::range(kRocketMin, kRocketMax + 1)));
    CanShootMissle = true;
}

Routine AllyHelicopterAI::Wait6() {
    co_await wait_seconds(kShootingDelay);
    // Tested after the delay, so that of several waiting copies just the first one starts Wait7
    // and a later one cannot cut a rocket's reload short.
    if (DoForOneTime1) {
        StartShooting = true;
        start_routine("Wait7");
        DoForOneTime1 = false;
    }
}

Routine AllyHelicopterAI::Wait7() {
    // Counted from the start of shooting, so the first rocket is possible 2 + 3 = 5 s after
    // station 6 is reached.
    co_await wait_seconds(kFirstRocketDelay);
    CanShootMissle = true;
}

Routine AllyHelicopterAI::ChangeTargetDelay() {
    // The period restarts with each draw, and a new draw may well give the old index again.
    co_await wait_seconds(kTargetChangePeriod);
    CanChangeTarget = true;
}

void AllyHelicopterAI::reflect(TypeBuilder<AllyHelicopterAI>& t) {
    FPS_FIELD(t, AllyHelicopter);
    FPS_FIELD(t, MainEnemy);
    reflect_distances(t);
    reflect_waypoints(t);
    FPS_FIELD(t, GizmosColor);
    FPS_FIELD(t, GizmosSize);
    FPS_FIELD(t, Targets);
    FPS_FIELD(t, AllyHelicopterMesh);
    FPS_FIELD(t, CanShoot);
    FPS_FIELD(t, CanShootMissle);
    FPS_FIELD(t, EnemyChangeCoolDown);
    FPS_FIELD(t, FirePlace1);
    FPS_FIELD(t, FirePlace2);
    FPS_FIELD(t, MuzzlePlace1);
    FPS_FIELD(t, MuzzlePlace2);
    FPS_FIELD(t, MuzzleFlash);
    FPS_FIELD(t, HelicopterMuzzleFlash);
    FPS_FIELD(t, HelicopterMuzzleFlash2);
    FPS_FIELD(t, MissleFirePlace);
    FPS_FIELD(t, HelicopterMissle);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, Speed);
    FPS_FIELD(t, MissleSpeed);
    FPS_FIELD(t, MainRotator);
    FPS_FIELD(t, RearRotator);
    FPS_FIELD(t, Explosion1);
    FPS_FIELD(t, Explosion2);
    FPS_FIELD(t, Explosion3);
    FPS_FIELD(t, Fire);
    FPS_FIELD(t, StartShooting);
    FPS_FIELD(t, CanRotate);
    FPS_FIELD(t, CanFindTarget);
    FPS_FIELD(t, DoForOneTime1);
    FPS_FIELD(t, CanChangeTarget);
    FPS_FIELD(t, RandomTarget);
    FPS_ROUTINE(t, Wait8);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, Wait7);
    FPS_ROUTINE(t, ChangeTargetDelay);
}
FPS_REGISTER_COMPONENT(AllyHelicopterAI)

namespace {
// Initialising this constant is what registers the check while the program loads; nothing reads
// the value, hence the attribute.
[[maybe_unused]] const bool route_checked = register_content_check<AllyHelicopterAI>(
    [](const AllyHelicopterAI& heli, std::vector<std::string>& broken) {
        static constexpr int kAfter[] = {0};
        check_route(heli.game_object(), heli, kStations, AllyHelicopterAI::kStartWaypoint,
                    std::span<const int>(kAfter, 0), broken);
    });
}  // namespace

}  // namespace fps
