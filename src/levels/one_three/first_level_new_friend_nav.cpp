/*
 * Drives the ally through the level from tables: a periodic refresh measures the ally's distance
 * to the player and to the waypoints, and the fixed step compares those distances with the
 * stations' radii and lets the stations in reach act. A station orders speed, pose and stance at
 * once, while later moves and cinematics run as timed coroutines, many of them started by name
 * from the tables. Stations, coroutines and music fades talk to each other through bool members,
 * so a flag has to be set in start() before the first step reads it. The last part checks authored
 * content against the same tables.
 */
#include "levels/one_three/first_level_new_friend_nav_script.h"

#include "combat/third_level_enemy_first_level_new.h"
#include "levels/one_three/first_level_new_trigger.h"
#include "levels/one_three/player_trigger_enter_check2.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/fade_step.h"
#include "progress/progress_display.h"
#include "progress/story_win.h"
#include "progress/ui_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>

namespace fps {

using namespace friend_nav;

// ---- poses -------------------------------------------------------------------------------------------

namespace {

// The nine bools a pose sets together; "Stabbing" is set true only by the knife kill, "RunAim"
// never.
constexpr std::array<const char*, 9> kPoseParameters = {
    "Knife Idle", "Run", "RunAim", "Crouch", "CrouchRun", "Walk", "CrouchWalk", "CrouchAim", "Stabbing",
};
// Each bit's position is the index of its name in kPoseParameters: CrouchAim is 1 << 7 and entry 7
// is "CrouchAim". Bits 2 and 8 have no enumerator because no pose sets "RunAim" or "Stabbing".
// Reordering the names means renumbering the bits.
enum PoseBit : unsigned {
    KnifeIdle = 1u << 0,
    Run = 1u << 1,
    Crouch = 1u << 3,
    CrouchRun = 1u << 4,
    Walk = 1u << 5,
    CrouchWalk = 1u << 6,
    CrouchAim = 1u << 7,
};

// The parameters set true by each pose, by the order of Nav::Pose (Unchanged first).
constexpr std::array<unsigned, 9> kPoseTable = {
    0,                    // unchanged (not written)
    Run,                  // run
    Crouch | CrouchRun,   // crouch-run
    Walk,                 // walk
    Crouch | CrouchWalk,  // crouch-walk
    Crouch,               // crouch
    Crouch | CrouchAim,   // crouch-aim
    0,                    // stand
    KnifeIdle,            // knife
};

// Seconds between distance refreshes. Stations read distances that may be this old: at a speed of
// 5, for example, the ally covers 2 units between two refreshes, which matters when a radius is
// made smaller.
constexpr float kRefreshPeriod = 0.4f;
// This and the next two limits are compared with DisP, the distance between ally and player, not
// with a waypoint's distance.
constexpr float kIndicatorDistance = 20;
constexpr float kGuideTextDistance = 10;
constexpr float kCatchUpDistance = 6;
constexpr int kAirplaneGuards = 6;
constexpr const char* kHeadPart = "mixamorig:Head";
constexpr const char* kFriendIndicatorName = "TargetIndicator 7(Clone)";
constexpr const char* kTriggerCubeIndicatorName = "TargetIndicator 2(Clone)";

// An unset soldier and one without the component both give null, so callers have one case to test.
ThirdLevelEnemyFirstLevelNew* soldier_of(const Ref<GameObject>& soldier) {
    GameObject* o = soldier.get();
    return o ? o->get_component<ThirdLevelEnemyFirstLevelNew>() : nullptr;
}
// A missing soldier is neither alive nor dead.
bool exists_alive(const Ref<GameObject>& soldier) {
    const ThirdLevelEnemyFirstLevelNew* s = soldier_of(soldier);
    return s && s->EnemyHealth > 0;
}
// This is not the opposite of exists_alive(): for a missing soldier both are false, so an ambush
// waiting on that soldier alone keeps waiting.
bool exists_dead(const Ref<GameObject>& soldier) {
    const ThirdLevelEnemyFirstLevelNew* s = soldier_of(soldier);
    return s && s->EnemyHealth <= 0;
}

// Entry i is text number i + 1, and kGuideTextFlags uses the same index, so the two tables must
// keep the same order.
constexpr std::array<ObjectField, 12> kGuideTexts = {
    &Nav::GuideText1, &Nav::GuideText2,  &Nav::GuideText3,  &Nav::GuideText4,
    &Nav::GuideText5, &Nav::GuideText6,  &Nav::GuideText7,  &Nav::GuideText8,
    &Nav::GuideText9, &Nav::GuideText10, &Nav::GuideText11, &Nav::GuideText12,
};
// True means the text may still be shown; show_guide_text() clears the flag at the first showing.
constexpr std::array<bool Nav::*, 12> kGuideTextFlags = {
    &Nav::ShowGuideText1, &Nav::ShowGuideText2,  &Nav::ShowGuideText3,  &Nav::ShowGuideText4,
    &Nav::ShowGuideText5, &Nav::ShowGuideText6,  &Nav::ShowGuideText7,  &Nav::ShowGuideText8,
    &Nav::ShowGuideText9, &Nav::ShowGuideText10, &Nav::ShowGuideText11, &Nav::ShowGuideText12,
};

// One row per airplane guard, made of member pointers so that start-up, refresh and content check
// can loop over the guards. The last two point at the members where start() caches the components.
struct Guard {
    ObjectField soldier;
    const char* soldier_name;
    Ref<ThirdLevelEnemyFirstLevelNew> Nav::*ai;
    Ref<Animator> Nav::*animator;
};
constexpr std::array<Guard, kAirplaneGuards> kGuards = {{
    {&Nav::Enemy34, "Enemy34", &Nav::Enemy34AIComponent, &Nav::Enemy34AnimatorComponent},
    {&Nav::Enemy35, "Enemy35", &Nav::Enemy35AIComponent, &Nav::Enemy35AnimatorComponent},
    {&Nav::Enemy36, "Enemy36", &Nav::Enemy36AIComponent, &Nav::Enemy36AnimatorComponent},
    {&Nav::Enemy37, "Enemy37", &Nav::Enemy37AIComponent, &Nav::Enemy37AnimatorComponent},
    {&Nav::Enemy38, "Enemy38", &Nav::Enemy38AIComponent, &Nav::Enemy38AnimatorComponent},
    {&Nav::Enemy39, "Enemy39", &Nav::Enemy39AIComponent, &Nav::Enemy39AnimatorComponent},
}};

}  // namespace

// ---- start-up ----------------------------------------------------------------------------------------

FirstLevelNewFriendNav::FirstLevelNewFriendNav() = default;
FirstLevelNewFriendNav::~FirstLevelNewFriendNav() = default;

// Builds the distance table at the first call and returns the same one afterwards. The rows hold
// addresses of this component's own members, so the table must not outlive the component.
WaypointDistances& FirstLevelNewFriendNav::distances() {
    if (!distances_) {
        std::vector<WaypointDistances::Row> rows = {{&DisP, &Player, "Player"}};
        for (const RouteWaypoint& w : route())
            rows.push_back({&(this->*w.distance), &(this->*w.waypoint), w.name});
        // Distances are measured from the object that carries the NavMeshAgent, which need not be
        // the one carrying this component; with Friend unset the function yields null.
        distances_ = std::make_unique<WaypointDistances>(
            *this, kRefreshPeriod,
            [this]() -> const GameObject* {
                NavMeshAgent* agent = Friend.get();
                return agent ? &agent->game_object() : nullptr;
            },
            std::move(rows));
    }
    return *distances_;
}

void FirstLevelNewFriendNav::start() {
    // 1. Off to the first waypoint at a run.
    set_destination(T1, "T1");
    // Only "Run" is written here; the other eight pose parameters keep the animator's values,
    // unlike in set_pose(), which writes all nine.
    if (Animator* anim = FriendAnim.get()) anim->set_bool("Run", true);
    set_speed(kRunSpeed);
    // 2. Every once-only latch.
    for (const Station& s : stations()) {
        // A true latch means the station may still act, and a station without one acts on every
        // pass that finds the ally in reach. The second flag guards the one-time cinematic part of
        // a trigger-gated station.
        if (s.latch) this->*s.latch = true;
        if (s.once) this->*s.once = true;
    }
    DoForOneTime2 = true;
    DoForOnceTargetIndicator1 = true;
    // 3. The distance refresh.
    distances();
    // The call to distances() just above is made for its side effect: without it distances_ could
    // still be null here.
    distances_->start([this] { after_distance_refresh(); });
    // 4. Music, guide texts, praise.
    CanStopAudioSrc1 = CanPlayAudioSrc2 = CanStopAudioSrc2 = CanPlayAudioSrc3 = CanStopAudioSrc3 = false;
    // These let fade_in() call play() exactly once, on the first step of each track's fade.
    CanPlayAudioSrc2ForOnce = CanPlayAudioSrc3ForOnce = true;
    lerptime1 = lerptime2 = lerptime3 = lerptime4 = lerptime5 = 0;
    for (bool Nav::*flag : kGuideTextFlags) this->*flag = true;
    CanSayGoodShotSound = true;
    AudioSrc = get_component<AudioSource>();
    aim_ = get_component_in_children<AimIK>(true);
    // 5. The ally's indicator, hidden until the ally is far from the player.
    if (GameObject* holder = get_or_report(*this, UIIndicatorManager, "UIIndicatorManager",
                                           "the ally gets no off-screen indicator")) {
        if (auto* registry = holder->get_component<UIController>())
            registry->AddTargetIndicator7(FriendIndicatorArrowTransform.get());
        else
            report_missing_component(*this, "UIIndicatorManager", *holder, "UIController",
                                     "the ally gets no off-screen indicator");
    }
    // The search is by exact name, suffix included, and comes after the registration so that an
    // indicator added by that call can be found.
    FriendIndicator = find_object(kFriendIndicatorName);
    set_active_if_set(FriendIndicator, false);
    // 6. The water effect's timer.
    start_routine(WaterParticleActiveDelay());
    // 7. The airplane guards' components.
    for (const Guard& g : kGuards) {
        GameObject* guard = get_or_report(*this, this->*g.soldier, g.soldier_name,
                                          "this airplane guard is not watched, and the final trigger volume "
                                          "comes back only at a count of 6");
        // Caching spares the periodic refresh a component lookup. For a missing guard both stay
        // null and the refresh loops pass over it.
        this->*g.ai = guard ? guard->get_component<ThirdLevelEnemyFirstLevelNew>() : nullptr;
        this->*g.animator = guard ? guard->get_component<Animator>() : nullptr;
    }
    // 8.
    DisableTriggerCube4ForOnce = EnableTriggerCube4ForOnce = true;
    LastEnemiesNearAirPlaneSawPlayer = false;
}

// ---- the distance refresh's own work -------------------------------------------------------------------

void FirstLevelNewFriendNav::after_distance_refresh() {
    // Written at every refresh, so the indicator also goes off again when the ally comes back; at
    // exactly 20 it is off.
    set_active_if_set(FriendIndicator, DisP > kIndicatorDistance);
    report_unreachable_station();

    // Part one stays armed after the guards have died: a dead guard's animator is off (its reads
    // give the defaults) and its Saw no longer turns true.
    if (DisableTriggerCube4ForOnce) {
        bool noticed = false;
        for (const Guard& g : kGuards)
            if (const auto* ai = (this->*g.ai).get(); ai && ai->Saw) noticed = true;
        // The two loops read different signs of alarm, and a single guard showing either one is
        // enough.
        for (const Guard& g : kGuards)
            if (const Animator* anim = (this->*g.animator).get(); anim && anim->get_bool("LookingAround"))
                noticed = true;
        if (noticed) {
            // The final trigger volume is withdrawn until the guards are dead. Clearing the flag
            // makes this happen once, and LastEnemiesNearAirPlaneSawPlayer is kept for
            // begin_last_bomb_plant().
            set_active_if_set(TriggerCube4, false);
            DisableTriggerCube4ForOnce = false;
            set_active_if_set(KillSoldiersNearPlaneText, true);
            LastEnemiesNearAirPlaneSawPlayer = true;
        }
    }
    // This does not depend on the alarm above: guards killed unnoticed still bring the volume and
    // its indicator on. The test is for equality, so a count going from 5 to 7 between two
    // refreshes would miss it, which is why guard_problems() insists on exactly six counting
    // soldiers.
    if (DeadLastEnemiesNumberNearAirplane == kAirplaneGuards && EnableTriggerCube4ForOnce) {
        set_active_if_set(TriggerCube4, true);
        EnableTriggerCube4ForOnce = false;
        set_active_if_set(KillSoldiersNearPlaneText, false);
        if (GameObject* holder = UIIndicatorManager.get())
            if (auto* registry = holder->get_component<UIController>())
                registry->AddTargetIndicator8(TriggerCube4.get());
    }
}

// The agent stops on the mesh point nearest its destination, which may lie up to a cell above or
// below a waypoint placed on the ground; radii down to 0.2 leave no room for that, and a station
// whose distance stays beyond its radius halts the level for good. Said once per waypoint.
void FirstLevelNewFriendNav::report_unreachable_station() {
    const NavMeshAgent* agent = Friend.get();
    // While the agent is still travelling, a distance beyond the radius is normal, so only an
    // agent that has a path and has finished it is examined.
    if (!agent || !agent->has_path() || !agent->has_arrived()) return;
    for (const Station& s : stations()) {
        if (this->*s.distance <= s.radius) continue;
        for (const RouteWaypoint& w : route()) {
            if (w.distance != s.distance) continue;
            const GameObject* waypoint = (this->*w.waypoint).get();
            // Only the waypoint the agent was actually sent to is of interest, recognised by its
            // position matching the destination; the ally is expected to be far from the others.
            if (!waypoint || distance(waypoint->position(), agent->destination()) > 1e-4f) break;
            report_missing_once(
                *this, std::string("unreachable ") + w.name,
                fmt::format("the ally stands still {:.3f} from {}, beyond the radius {} of station {}, "
                            "which does not act (is {} off the walkable surface?)",
                            this->*s.distance, w.name, s.radius, s.number, w.name));
            break;
        }
    }
}

// ---- every fixed step ----------------------------------------------------------------------------------

void FirstLevelNewFriendNav::fixed_update() {
    // The fades run before the stations, so a music flag raised during the station pass takes
    // effect one step later.
    music_step(Time::delta_time());
    station_pass();
}

void FirstLevelNewFriendNav::station_pass() {
    // Stations are tested in table order and several may act in one pass; the later one's
    // destination, speed and pose then overwrite the earlier one's. Row order is therefore part of
    // the behaviour.
    for (const Station& s : stations()) {
        // A distance equal to the radius counts as reached.
        if (this->*s.distance > s.radius) continue;
        if (s.latch && !(this->*s.latch)) continue;
        switch (s.kind) {
            case StationKind::Move:
                move_station(s);
                break;
            case StationKind::SingleAmbush:
                single_ambush(s);
                break;
            case StationKind::PairWithTrigger:
                // The trigger test comes first because pair_ambush() may clear the latch, after
                // which this case is no longer entered.
                station15_trigger_test();
                pair_ambush(s);
                break;
            case StationKind::PairAmbush:
                pair_ambush(s);
                break;
            case StationKind::WaitForPlayer:
                wait_for_player(s);
                break;
            case StationKind::TriggerGated:
                trigger_gated(s);
                break;
            case StationKind::KnifeKill:
                knife_kill();
                break;
        }
        // Reached only by a station that passed both tests above, even if it is still waiting; one
        // that is out of reach or already used up does not end the pass.
        if (s.ends_pass) return;
    }
}

// ---- the station kinds -----------------------------------------------------------------------------------

void FirstLevelNewFriendNav::move_station(const Station& s) {
    // No latch is cleared here, so the same order is repeated on each step that finds the ally in
    // reach and the latch, if there is one, set.
    move(s.dest, s.speed, s.pose, s.stance);
}

void FirstLevelNewFriendNav::single_ambush(const Station& s) {
    // The hold is repeated on every step until the soldier is dead, so an order given by another
    // routine meanwhile would be overwritten.
    set_speed(0);
    set_pose(s.hold_pose);
    set_stance(s.hold_stance);
    if (exists_alive(this->*s.first) && DisP < kGuideTextDistance) show_guide_text(s.guide_text);
    if (!exists_dead(this->*s.first)) return;
    start_step(s.next_leg);
    start_routine(Wait24());
    // Cleared in the same step that starts the coroutines; otherwise the next fixed step would
    // start them again while the ally is still within the radius.
    this->*s.latch = false;
}

// Holds the ally until either soldier is dead, then kills the other by setting its health to 0.
// With the first at 0 and the second at 60, the second gets 0 and the ally moves on; with 20 and
// 60 the method returns and tries again at the next step. If one soldier is missing, the death of
// the remaining one is enough.
void FirstLevelNewFriendNav::pair_ambush(const Station& s) {
    set_speed(0);
    set_pose(s.hold_pose);
    if (s.idle_off)
        if (Animator* anim = FriendAnim.get()) anim->set_bool("Idle", false);
    set_stance(s.hold_stance);
    aim_at(this->*s.aim);
    // A text number of 0 means the station has no text, and then text_soldier is not read.
    if (s.guide_text && exists_alive(this->*s.text_soldier) && DisP < kGuideTextDistance)
        show_guide_text(s.guide_text);
    // The soldier the ally shoots dies by the soldier's own rules at its next fixed step.
    const Ref<GameObject>& first = this->*s.first;
    const Ref<GameObject>& second = this->*s.second;
    if (exists_dead(first)) {
        if (auto* other = soldier_of(second)) other->EnemyHealth = 0;
    } else if (exists_dead(second)) {
        if (auto* other = soldier_of(first)) other->EnemyHealth = 0;
    } else {
        return;
    }
    // The muzzle flash stands for the ally's own shot; no bullet is created here, and a missing
    // muzzle or particle system only costs the effect.
    if (GameObject* muzzle = FriendGunMuzzle.get())
        if (auto* flash = muzzle->get_component<ParticleSystem>()) flash->play();
    start_step(s.next_leg);
    start_routine(Wait24());
    this->*s.latch = false;
    if (s.extra) (this->*s.extra)();
}

void FirstLevelNewFriendNav::wait_for_player(const Station& s) {
    set_speed(0);
    set_pose(Pose::Crouch);
    // The ally stays crouched while the player is 6 or more away; only a smaller distance releases
    // it.
    if (DisP >= kCatchUpDistance) return;
    // Speed and pose are fixed for this kind, so the row's own speed and pose have no effect.
    move(s.dest, kCrouchRunSpeed, Pose::CrouchRun, Stance::Unchanged);
    this->*s.latch = false;
    if (s.extra) (this->*s.extra)();
}

// Keeps the ally in place until the player enters the station's volume, then moves it if the row
// has a destination and starts the cinematic. The row must have both a latch and a once flag,
// since both are read or written without a null test.
void FirstLevelNewFriendNav::trigger_gated(const Station& s) {
    set_speed(0);
    set_pose(s.hold_pose);
    GameObject* volume = (this->*s.trigger).get();
    const auto* trigger = volume ? volume->get_component<FirstLevelNewTrigger>() : nullptr;
    // Without the component the player's entry cannot be seen. The report tells an unset volume
    // from one lacking the component.
    if (!trigger) {
        if (volume)
            report_missing_component(*this, "trigger volume", *volume, "FirstLevelNewTrigger",
                                     "its station waits for good");
        else
            report_missing(*this, "trigger volume of station " + std::to_string(s.number),
                           "its station waits for good");
        return;
    }
    if (!trigger->PlayerEnter) return;
    this->*s.latch = false;
    if (s.dest) move(s.dest, s.speed, s.pose, s.stance);
    if (!(this->*s.once)) return;
    // Cleared before the black screen and the cinematic start, so that they cannot be launched
    // twice through this flag.
    this->*s.once = false;
    set_active_if_set(BlackScreenCanvas2, true);
    start_step(s.cinematic);
    if (s.extra) (this->*s.extra)();
}

void FirstLevelNewFriendNav::knife_kill() {
    // Until the player stands in PlayerTrigger2Cube, each step repeats the hold with the knife out
    // and keeps the cube on. The step that finds the player inside starts the kill and closes the
    // block for good.
    if (DoForOneTime) {
        set_speed(0);
        set_active_if_set(FriendGun, false);
        set_active_if_set(FriendKnife, true);
        set_pose(Pose::Knife);
        set_active_if_set(PlayerTrigger2Cube, true);
        GameObject* cube = PlayerTrigger2Cube.get();
        const auto* check = cube ? cube->get_component<PlayerTriggerEnterCheck2>() : nullptr;
        if (check && check->PlayerInsideTrigger) {
            set_active_if_set(DyingEnemy, true);
            if (GameObject* door = Door.get())
                if (auto* anim = door->get_component<Animator>()) anim->set_enabled(true);
            set_active_if_set(Joystick, false);
            set_active_if_set(ShootButton, false);
            // The three timers run side by side from this moment: the stab starts at 2.1 s, the
            // blood and the dying animation come at 2.6 s, and the ally leaves at 9 s. Changing
            // one wait shifts it against the others.
            start_routine(Wait1());
            start_routine(Wait2());
            start_routine(Wait3());
            set_active_if_set(PlayerTrigger2Cube, false);
            DoForOneTime = false;
        }
    }
    // Outside the block above on purpose of order: it also runs after the kill has begun, and
    // keeps TriggerCube2 on until station15_trigger_test() clears DoForOneTime2.
    if (DoForOneTime2) set_active_if_set(TriggerCube2, true);
}

void FirstLevelNewFriendNav::station15_trigger_test() {
    GameObject* volume = TriggerCube2.get();
    const auto* trigger = volume ? volume->get_component<FirstLevelNewTrigger>() : nullptr;
    // DoForOneTime2 limits this to one run and, once cleared, also keeps knife_kill() from
    // switching TriggerCube2 on again.
    if (!trigger || !trigger->PlayerEnter || !DoForOneTime2) return;
    set_active_if_set(DyingEnemy, false);
    set_active_if_set(BlackScreenCanvas2, true);
    DoForOneTime2 = false;
    start_routine(Wait20());
}

// ---- what single stations add ------------------------------------------------------------------------

void FirstLevelNewFriendNav::mark_jet_landing_trigger() {
    if (!DoForOnceTargetIndicator1) return;
    // Cleared before the registry is looked up, so a missing registry is not tried again.
    DoForOnceTargetIndicator1 = false;
    if (GameObject* holder = UIIndicatorManager.get())
        if (auto* registry = holder->get_component<UIController>())
            registry->AddTargetIndicator2(TriggerCube.get());
}

void FirstLevelNewFriendNav::leave_for_jet_landing() {
    if (GameObject* indicator = find_object(kTriggerCubeIndicatorName)) indicator->set_active(false);
    set_active_if_set(MainControllerCanvas, false);
    // Besides starting the fade-out of music two, this flag blocks its fade-in, so the two cannot
    // write the volume in the same step.
    CanStopAudioSrc2 = true;
}

void FirstLevelNewFriendNav::start_music_three() {
    CanPlayAudioSrc3 = true;
}

void FirstLevelNewFriendNav::start_music_three_fade_out() {
    CanStopAudioSrc3 = true;
}

// ---- the ally's moves ----------------------------------------------------------------------------------

namespace {
// Finds the waypoint's name for messages by searching the route. Waypoints outside the route share
// the fallback text, which is also their report key.
const char* waypoint_name(ObjectField waypoint) {
    for (const Nav::RouteWaypoint& w : Nav::route())
        if (w.waypoint == waypoint) return w.name;
    return "a waypoint";
}
}  // namespace

// Each argument has a value that means "leave as it is": a null destination, a negative speed, and
// Unchanged for pose and stance. A call with null, -1, Crouch and Unchanged changes the pose only.
void FirstLevelNewFriendNav::move(ObjectField dest, float speed, Pose pose, Stance stance) {
    if (dest) set_destination(this->*dest, waypoint_name(dest));
    if (speed >= 0) set_speed(speed);
    set_pose(pose);
    set_stance(stance);
}

void FirstLevelNewFriendNav::set_destination(const Ref<GameObject>& waypoint, const char* field) {
    // The agent is fetched before the waypoint is tested, so that when both are missing both are
    // reported.
    NavMeshAgent* agent = get_or_report(*this, Friend, "Friend", "the ally does not move");
    GameObject* target = waypoint.get();
    if (!target) {
        report_missing_once(*this, field, std::string(field) + " is not set; the ally keeps its destination");
        return;
    }
    if (agent) agent->set_destination(target->position());
}

void FirstLevelNewFriendNav::set_speed(float speed) {
    if (NavMeshAgent* agent = get_or_report(*this, Friend, "Friend", "the ally does not move"))
        agent->set_speed(speed);
}

void FirstLevelNewFriendNav::set_pose(Pose pose) {
    if (pose == Pose::Unchanged) return;
    Animator* anim = get_or_report(*this, FriendAnim, "FriendAnim", "the ally keeps its pose");
    if (!anim) return;
    // The enumerator is used directly as the index, so Pose and kPoseTable must keep the same
    // order.
    const unsigned bits = kPoseTable[static_cast<size_t>(pose)];
    // All nine are written, false ones included, so nothing of the previous pose remains. For
    // crouch-run the bits are 8 + 16 = 24: "Crouch" and "CrouchRun" become true and the other
    // seven false.
    for (size_t i = 0; i < kPoseParameters.size(); ++i) anim->set_bool(kPoseParameters[i], (bits >> i) & 1u);
}

void FirstLevelNewFriendNav::set_stance(Stance stance) {
    if (stance == Stance::Unchanged) return;
    const bool standing = stance == Stance::Standing;
    // The two colliders are switched in opposite directions, so with both set exactly one is
    // enabled afterwards.
    if (Collider* c = FriendCollider1.get()) c->set_enabled(standing);
    if (Collider* c = FriendCollider2.get()) c->set_enabled(!standing);
}

void FirstLevelNewFriendNav::aim_at(const Ref<GameObject>& soldier) {
    // The target stays until another ambush replaces it or a leg with clear_aim removes it.
    if (AimIK* aim = aim_.get()) aim->target = soldier;
}

void FirstLevelNewFriendNav::start_step(const char* name) {
    // The tables hold routine names as strings, so renaming a routine means changing its table
    // entries too. Null means that nothing follows.
    if (name) start_routine(name);
}

// ---- guide texts -----------------------------------------------------------------------------------

void FirstLevelNewFriendNav::show_guide_text(int number) {
    // Numbers start at 1 and 0 means no text; the test also keeps the index below, number - 1,
    // inside the twelve entries.
    if (number < 1 || number > 12) return;
    bool& flag = this->*kGuideTextFlags[number - 1];
    if (!flag) return;
    set_active_if_set(this->*kGuideTexts[number - 1], true);
    start_routine(Wait22());
    flag = false;
}

Routine FirstLevelNewFriendNav::Wait22() {
    co_await wait_seconds(7);
    // All twelve are hidden, not just the text this timer was started for, so the earliest running
    // timer decides when a text on screen goes.
    for (ObjectField text : kGuideTexts) set_active_if_set(this->*text, false);
}

// ---- praise ----------------------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::Wait24() {
    co_await wait_seconds(1.5f);
    // Tested after the wait, not before: of two kills within 1.5 s, the first routine to wake
    // clears the flag and the second one ends here.
    if (!CanSayGoodShotSound) co_return;
    int clip = 0;
    // Clip 0 is kept for the head shot. Other hits draw from 1 up to the last clip, the upper
    // bound being excluded: with four clips the draw gives 1, 2 or 3.
    if (BulletHitPointName != kHeadPart) {
        RandomGoodShotSound = Random::range(1, static_cast<int>(GoodShotSounds.size()));
        clip = RandomGoodShotSound;
    }
    AudioSource* voice = get_or_report(*this, AudioSrc, "AudioSrc", "the ally praises in silence");
    if (clip >= static_cast<int>(GoodShotSounds.size()) || !GoodShotSounds[clip])
        report_missing_once(
            *this, "GoodShotSounds",
            "GoodShotSounds has no clip " + std::to_string(clip) +
                " (it needs the head-shot line and at least one other); the praise is skipped");
    else if (voice)
        voice->play_one_shot(GoodShotSounds[clip]);
    // The six-second pause starts even when the clip was missing or there was no voice.
    CanSayGoodShotSound = false;
    start_routine(Wait25());
}

Routine FirstLevelNewFriendNav::Wait25() {
    co_await wait_seconds(6);
    CanSayGoodShotSound = true;
}

// ---- music -------------------------------------------------------------------------------------------

namespace {

constexpr float kFadeOutSeconds = 12;
constexpr float kFadeInSeconds = 10;
constexpr float kMusicOneVolume = 0.4f;
constexpr float kMusicVolume = 0.6f;

// Acts only between the play and the stop request; stop wins, so a fade-in that is still running
// gives way to the fade-out.
void fade_in(AudioSource& music, bool play, bool stop, bool& once, float& progress, float dt) {
    if (!play || music.volume() == 1 || stop) return;
    if (once) {
        music.play();
        once = false;
    }
    // The step is a share of the whole fade: at 0.02 s per step it is 0.002, and 500 such steps
    // make up the ten seconds.
    music.set_volume(fade_step(progress, dt / kFadeInSeconds, 0, kMusicVolume));
}

// The fade starts from the level passed in, not from the volume now playing, so the caller must
// pass the level at which the track normally plays. At volume 0 there is nothing left to do.
void fade_out(AudioSource& music, bool stop, float& progress, float from, float dt) {
    if (!stop || music.volume() == 0) return;
    music.set_volume(fade_step(progress, dt / kFadeOutSeconds, from, 0));
}

}  // namespace

void FirstLevelNewFriendNav::music_step(float dt) {
    static constexpr const char* kSilent = "that music is not faded";
    if (AudioSource* one = get_or_report(*this, AudioSrc1, "AudioSrc1", kSilent)) {
        fade_out(*one, CanStopAudioSrc1, lerptime1, kMusicOneVolume, dt);
        // Music one has no fade-in here, so its source can be disabled once it is silent.
        if (one->volume() == 0) one->set_enabled(false);
    }
    if (AudioSource* two = get_or_report(*this, AudioSrc2, "AudioSrc2", kSilent)) {
        // Fade-in and fade-out keep separate progress counters, so the fade-out begins at its own
        // start however far the fade-in got.
        fade_in(*two, CanPlayAudioSrc2, CanStopAudioSrc2, CanPlayAudioSrc2ForOnce, lerptime2, dt);
        fade_out(*two, CanStopAudioSrc2, lerptime3, kMusicVolume, dt);
    }
    if (AudioSource* three = get_or_report(*this, AudioSrc3, "AudioSrc3", kSilent)) {
        fade_in(*three, CanPlayAudioSrc3, CanStopAudioSrc3, CanPlayAudioSrc3ForOnce, lerptime4, dt);
        fade_out(*three, CanStopAudioSrc3, lerptime5, kMusicVolume, dt);
    }
}

// ---- health --------------------------------------------------------------------------------------------

void FirstLevelNewFriendNav::Calu_Friend_Health() {
    // The cast keeps the fraction: health 55 of 100 gives 0.55, where a division of integers would
    // give 0.
    Friend_Health_Bar(static_cast<float>(Friend_Health) / Max_Friend_Health);
}

void FirstLevelNewFriendNav::Friend_Health_Bar(float FriendHealth) {
    GameObject* bar =
        get_or_report(*this, FriendHealthBarObj, "FriendHealthBarObj", "the ally's bar is not redrawn");
    if (!bar) return;
    // The share becomes the horizontal scale; the height is set to 1 and the depth is kept.
    bar->set_local_scale(Vec3(FriendHealth, 1, bar->local_scale().z));
}

// ---- the knife kill's steps ------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::Wait1() {
    co_await wait_seconds(2.1f);
    // "Stabbing" lies outside every pose's bits, so it is set by hand here, and the next
    // set_pose() clears it again, in Wait3() at the latest.
    if (Animator* anim = FriendAnim.get()) anim->set_bool("Stabbing", true);
    start_routine(Wait26());
}

Routine FirstLevelNewFriendNav::Wait26() {
    // 2.1 + 0.5 puts the stab sound at 2.6 s after the kill starts, the moment at which Wait2()
    // shows the blood.
    co_await wait_seconds(0.5f);
    if (AudioSource* a = KnifeStabAudioSrc.get()) a->play();
    start_routine(Wait27());
    start_routine(Wait28());
}

Routine FirstLevelNewFriendNav::Wait27() {
    // Falls at 3.0 s after the kill starts.
    co_await wait_seconds(0.4f);
    if (AudioSource* a = EnemyDeathAudioSrc.get()) a->play();
}

Routine FirstLevelNewFriendNav::Wait28() {
    // Falls at 6.6 s after the kill starts, counted from the stab sound and not from the death
    // cry.
    co_await wait_seconds(4);
    if (AudioSource* a = EnemyBodyFallAudioSrc.get()) a->play();
}

Routine FirstLevelNewFriendNav::Wait2() {
    co_await wait_seconds(2.6f);
    set_active_if_set(DyingEnemyBlood, true);
    set_active_if_set(DyingEnemyBlood2, true);
    if (Animator* anim = DyingEnemyAnim.get()) anim->set_bool("Dying", true);
    set_active_if_set(Joystick, true);
}

Routine FirstLevelNewFriendNav::Wait3() {
    co_await wait_seconds(9);
    // DoForOneTime is false by now, so knife_kill() no longer sets the speed to 0 or the knife
    // pose, and these orders stand.
    set_destination(T13, "T13");
    set_active_if_set(FriendGun, true);
    set_active_if_set(FriendKnife, false);
    set_active_if_set(DyingEnemyBlood, false);
    set_speed(kCrouchWalkSpeed);
    set_pose(Pose::CrouchWalk);
    start_routine(Wait23());
}

Routine FirstLevelNewFriendNav::Wait23() {
    co_await wait_seconds(3);
    // Music one starts to fade 12 s after the kill began: the 9 s of Wait3() plus these 3.
    CanStopAudioSrc1 = true;
}

// ---- the next legs -------------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::next_leg(int row) {
    // The reference is held across the wait, so next_legs() must return storage that outlives the
    // coroutine.
    const NextLeg& leg = next_legs()[static_cast<size_t>(row)];
    co_await wait_seconds(leg.wait);
    set_destination(this->*leg.dest, waypoint_name(leg.dest));
    set_speed(leg.speed);
    set_pose(leg.pose);
    // "Idle" is not among the nine pose parameters, so set_pose() does not touch it and it needs
    // its own write.
    if (leg.idle_off)
        if (Animator* anim = FriendAnim.get()) anim->set_bool("Idle", false);
    // Releases the soldier that pair_ambush() set as the aim target; without this the ally would
    // go on aiming there while walking away.
    if (leg.clear_aim)
        if (AimIK* aim = aim_.get()) aim->target = nullptr;
    set_stance(Stance::Standing);
    if (leg.bridge_on) set_active_if_set(BridgeColliders, true);
}

// These wrappers give the rows of next_legs() names that can be started by string. The number in a
// name is not the row: Wait6 is row 3, Wait8 row 4 and Wait7 row 5, so inserting a row means
// renumbering the calls after it.
Routine FirstLevelNewFriendNav::Wait16() {
    return next_leg(0);
}
Routine FirstLevelNewFriendNav::Wait17() {
    return next_leg(1);
}
Routine FirstLevelNewFriendNav::Wait18() {
    return next_leg(2);
}
Routine FirstLevelNewFriendNav::Wait6() {
    return next_leg(3);
}
Routine FirstLevelNewFriendNav::Wait8() {
    return next_leg(4);
}
Routine FirstLevelNewFriendNav::Wait7() {
    return next_leg(5);
}
Routine FirstLevelNewFriendNav::Wait29() {
    return next_leg(6);
}
Routine FirstLevelNewFriendNav::Wait30() {
    return next_leg(7);
}
Routine FirstLevelNewFriendNav::Wait31() {
    return next_leg(8);
}
Routine FirstLevelNewFriendNav::Wait32() {
    return next_leg(9);
}

// ---- the cinematic steps -------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::cinematic_step(int row) {
    // Works through one row after its wait: switches, the player's view, the extra call, fog,
    // terrain, and last the next step. Since the next step is started at the end, waits add up: a
    // wait of 1 followed by one of 5 makes the second step act 6 s after the first was started.
    const CinematicStep& step = cinematic_steps()[static_cast<size_t>(row)];
    co_await wait_seconds(step.wait);
    // An entry with a null object is an empty slot and is passed over.
    for (const Switch& s : step.switches)
        if (s.object) set_active_if_set(this->*s.object, s.on);
    if (step.view != View::Keep) {
        const bool on = step.view == View::On;
        if (GameObject* view =
                get_or_report(*this, PlayerCamera, "PlayerCamera", "the player's view stays as it is")) {
            // Camera and listener change together, so the player's view is not left without its
            // hearing or the reverse.
            if (auto* camera = view->get_component<Camera>()) camera->set_enabled(on);
            if (auto* listener = view->get_component<AudioListener>()) listener->set_enabled(on);
        }
    }
    if (step.extra) (this->*step.extra)();
    // A negative value means keep, so a density of 0 is a real setting; the terrain distance below
    // follows the same rule.
    if (step.fog_density >= 0) RenderSettings::current().fog_density = step.fog_density;
    if (step.base_map_distance >= 0) {
        GameObject* holder = get_or_report(*this, TerrainObj, "TerrainObj", "the terrain keeps its settings");
        if (auto* terrain = holder ? holder->get_component<Terrain>() : nullptr)
            terrain->base_map_distance = step.base_map_distance;
    }
    start_step(step.next);
}

// As with the legs, these wrappers name the rows of cinematic_steps(), here in row order from 0 to
// 7. station15_trigger_test() starts this one directly.
Routine FirstLevelNewFriendNav::Wait20() {
    return cinematic_step(0);
}
Routine FirstLevelNewFriendNav::Wait21() {
    return cinematic_step(1);
}
Routine FirstLevelNewFriendNav::FighterJetLandingCinematicPlayDelay() {
    return cinematic_step(2);
}
Routine FirstLevelNewFriendNav::FighterJetLandingCinematicFinishDelay() {
    return cinematic_step(3);
}
Routine FirstLevelNewFriendNav::BombPlant1CinematicPlayDelay() {
    return cinematic_step(4);
}
Routine FirstLevelNewFriendNav::BombPlant1CinematicFinishDelay() {
    return cinematic_step(5);
}
Routine FirstLevelNewFriendNav::BombPlant2CinematicPlayDelay() {
    return cinematic_step(6);
}
Routine FirstLevelNewFriendNav::Wait12() {
    return cinematic_step(7);
}

void FirstLevelNewFriendNav::begin_gerogan_cinematic() {
    if (GameObject* character = Gerogan2.get())
        if (auto* anim = character->get_component<Animator>()) anim->set_bool("Die", true);
    // Raised even if the character or its animator is missing, so the music does not depend on the
    // scene's figures.
    CanPlayAudioSrc2 = true;
}

void FirstLevelNewFriendNav::show_guide_text_3() {
    // The tables' extra calls take no arguments, so the text number is bound here.
    show_guide_text(3);
}

void FirstLevelNewFriendNav::leave_for_t48() {
    set_speed(kCrouchRunSpeed);
    set_destination(T48, "T48");
    set_pose(Pose::CrouchRun);
}

void FirstLevelNewFriendNav::begin_last_bomb_plant() {
    if (GameObject* airplane = CargoAirPlane.get())
        if (auto* lod = airplane->get_component<LODGroup>()) lod->set_enabled(false);
    // The flag comes from after_distance_refresh(); if no guard noticed the player, Enemies is
    // left as it is.
    if (LastEnemiesNearAirPlaneSawPlayer) set_active_if_set(Enemies, false);
}

Routine FirstLevelNewFriendNav::FinishWinDelay() {
    co_await wait_seconds(75.5f);
    // The callback captures this component, so the component must still exist when it is called.
    run_story_win(*this, {MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinManager},
                  [this] { set_active_if_set(WhiteScreenCanvas, false); });
}

// ---- the water effect and the steps nothing starts ------------------------------------------------------

Routine FirstLevelNewFriendNav::WaterParticleActiveDelay() {
    co_await wait_seconds(6);
    set_active_if_set(WaterPartcile, true);
    // The effect runs from 6 s to 57.5 s after start(), since the second wait of 51.5 s begins
    // only when the first has ended.
    start_routine(WaterParticleDeactiveDelay());
}

Routine FirstLevelNewFriendNav::WaterParticleDeactiveDelay() {
    co_await wait_seconds(51.5f);
    set_active_if_set(WaterPartcile, false);
}

Routine FirstLevelNewFriendNav::Wait5() {
    co_await wait_seconds(5);
    set_destination(T16, "T16");
    set_speed(kRunSpeed);
    set_active_if_set(FriendGun, true);
    set_active_if_set(FriendKnife, false);
    set_pose(Pose::Run);
}

Routine FirstLevelNewFriendNav::Wait19() {
    co_await wait_seconds(5);
    Wait19Done = true;
}

// ---- content rules -------------------------------------------------------------------------------------

namespace {

// The distance from `p` to the part of the segment from `a` to `b` that lies outside the ball
// of `skip` around `a` (none: the whole segment), sampled every 5 cm.
float leg_distance(Vec3 p, Vec3 a, Vec3 b, float skip) {
    const float length = distance(a, b);
    // The count is rounded down, so a leg of 1.02 gets 20 intervals and 21 points. At least one
    // interval is used, which keeps a leg of zero length from dividing by zero below.
    const int samples = std::max(1, static_cast<int>(length / 0.05f));
    // If the whole leg lies inside the skipped ball this stays infinite, and the caller's radius
    // test then finds no conflict.
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= samples; ++i) {
        const Vec3 at = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
        // The test for a positive skip matters: without it, a skip of 0 would still drop the
        // starting point, whose distance to itself is 0.
        if (skip > 0 && distance(at, a) <= skip) continue;
        nearest = std::min(nearest, distance(at, p));
    }
    return nearest;
}

}  // namespace

// Checks the authored route without running it: first for stations that would act because their
// unset waypoint's distance is never measured, then for legs that lead back through a station that
// can act again.
void FirstLevelNewFriendNav::route_problems(std::vector<std::string>& broken) const {
    // Holds the on-route waypoints in table order, so that entries j and j + 1 are the two ends of
    // one leg.
    std::vector<const RouteWaypoint*> legs;
    for (const RouteWaypoint& w : route())
        if (w.on_route) legs.push_back(&w);
    const auto index_of = [&](float Nav::*distance_field) -> int {
        for (size_t i = 0; i < legs.size(); ++i)
            if (legs[i]->distance == distance_field) return static_cast<int>(i);
        // A station whose waypoint is off the route gets -1, and both checks below then skip it.
        return -1;
    };
    const auto station_at = [&](int leg) -> const Station* {
        for (const Station& s : stations())
            if (index_of(s.distance) == leg) return &s;
        return nullptr;
    };
    for (const Station& s : stations()) {
        // An unset waypoint's distance is never refreshed: the station holds for good when it reads
        // within the radius (as every distance does at 0).
        const int own_leg = index_of(s.distance);
        if (own_leg >= 0 && !(this->*legs[static_cast<size_t>(own_leg)]->waypoint).get() &&
            this->*s.distance <= s.radius)
            broken.push_back(
                fmt::format("{}: not set, and its distance {} is within the radius {} of station {}, "
                            "which then holds from the first step",
                            legs[static_cast<size_t>(own_leg)]->name, this->*s.distance, s.radius, s.number));
    }
    for (const Station& s : stations()) {
        // A latched station stops acting once its latch is cleared, so only those without one are
        // tested against later legs.
        if (s.latch) continue;
        const int at = index_of(s.distance);
        const GameObject* own = at >= 0 ? (this->*legs[static_cast<size_t>(at)]->waypoint).get() : nullptr;
        if (!own) continue;
        // The legs after the one that leaves this station's waypoint.
        for (size_t j = static_cast<size_t>(at) + 1; j + 1 < legs.size(); ++j) {
            // For a station at entry 3 the first leg tested is 4 to 5. The leg from 3 to 4 begins
            // at the station itself, at distance 0, and would be reported every time.
            const GameObject* from = (this->*legs[j]->waypoint).get();
            const GameObject* to = (this->*legs[j + 1]->waypoint).get();
            if (!from || !to) continue;
            // Near the start of a leg a later move station of its own acts after this one and wins.
            const Station* start = station_at(static_cast<int>(j));
            // If a latchless move station with radius 2 stands at the start of the leg, the first
            // 2 units are left out of the measurement.
            const float covered =
                start && start->kind == StationKind::Move && !start->latch ? start->radius : 0;
            const float d = leg_distance(own->position(), from->position(), to->position(), covered);
            // A leg passing 2.5 from a station of radius 3 is reported; one passing at 3.5 is not.
            if (d > s.radius) continue;
            broken.push_back(
                fmt::format("{}: the leg from {} to {} passes {:.2f} from it, within the radius {} of "
                            "station {}, which has "
                            "no latch: there it sends the ally back",
                            legs[static_cast<size_t>(at)]->name, legs[j]->name, legs[j + 1]->name, d,
                            s.radius, s.number));
        }
    }
}

// Checks the guards in two ways: the six named ones for the settings that make their deaths count,
// then the whole content for the number of soldiers that count for this ally.
void FirstLevelNewFriendNav::guard_problems(const GameObject& content,
                                            std::vector<std::string>& broken) const {
    const GameObject* ally = &game_object();
    for (const Guard& g : kGuards) {
        const GameObject* guard = (this->*g.soldier).get();
        if (!guard) {
            broken.push_back(fmt::format(
                "{}: not set; the final trigger volume needs all six airplane guards", g.soldier_name));
            // Without a guard there is no component to examine, so the remaining checks of this
            // round are skipped.
            continue;
        }
        const auto* soldier = guard->get_component<ThirdLevelEnemyFirstLevelNew>();
        if (!soldier)
            broken.push_back(
                fmt::format("{}: '{}' has no ThirdLevelEnemyFirstLevelNew", g.soldier_name, guard->name()));
        else if (!soldier->LastEnemyNearAirPlane || soldier->FriendSoldierObj.get() != ally)
            broken.push_back(
                fmt::format("{}: '{}' must have LastEnemyNearAirPlane set and FriendSoldierObj set to "
                            "this ally, or its death is not counted",
                            g.soldier_name, guard->name()));
    }
    int counted = 0;
    // Counted over all soldiers in the content, not just the six fields, so a seventh one set up
    // to count is found as well.
    for (const auto* soldier : content.get_components_in_children<ThirdLevelEnemyFirstLevelNew>(true))
        if (soldier->LastEnemyNearAirPlane && soldier->FriendSoldierObj.get() == ally) ++counted;
    // Too many is as wrong as too few, because the refresh compares the count with six for
    // equality.
    if (counted != kAirplaneGuards)
        broken.push_back(
            fmt::format("DeadLastEnemiesNumberNearAirplane: {} soldiers count for this ally; the final "
                        "trigger volume comes back at a count of exactly {}",
                        counted, kAirplaneGuards));
}

void FirstLevelNewFriendNav::praise_problems(std::vector<std::string>& broken) const {
    // Wait24() uses clip 0 for head shots and draws from 1 upwards otherwise, so a single clip
    // would leave the other hits without one.
    if (GoodShotSounds.size() < 2)
        broken.push_back(
            fmt::format("GoodShotSounds: holds {} clip(s); the praise needs the head-shot line "
                        "(clip 0) and at least one other",
                        GoodShotSounds.size()));
    // Empty slots are reported one by one by index, since Wait24() meets such a slot only when it
    // happens to draw it.
    for (size_t i = 0; i < GoodShotSounds.size(); ++i)
        if (!GoodShotSounds[i]) broken.push_back(fmt::format("GoodShotSounds[{}]: not set", i));
}

}  // namespace fps
