/*
 * Leads two soldiers through a scripted escort, driven by a table of one-shot rows. Two distance
 * sets keep the stored distances to the waypoints current; in each fixed step a row that is still
 * armed fires when its distance or the kill count allows, moving the soldiers, swapping spawner
 * groups or starting the extraction. From there on time alone counts: Wait brings the black screen
 * and starts Wait2, which changes to the final cinematic, and Wait3, which runs the win. The start
 * must measure before the first fixed step, since the rows trust the stored values.
 */
#include "levels/two_four_five/drone_cinematic_manager.h"

#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/navigation/navigation.h"
#include "progress/progress_display.h"
#include "progress/story_win.h"

#include <span>

namespace fps {

namespace {

using Self = DroneCinematicManager;
using Soldier = Self::Soldier;
using Move = Self::Move;

// One of the thirteen rows: it fires once (its flag) when the kill count has reached `kills`, or,
// for an arrival row (`kills` 0), when its own stored distance is at most 1.5 m.
struct Row {
    // True means the row is still armed; start arms all rows and firing disarms one.
    bool Self::*flag;
    int kills;
    // Null marks a kill row; otherwise this field decides and `kills` is ignored.
    float Self::*distance;
    // Send gives a destination, the send speed and the running pose. Head gives a new destination
    // alone, so a soldier already running does not break stride. Halt sets the speed to 0 and
    // makes him crouch.
    Move player;
    Move friend_;
    // Counted from 1. Rows that just halt carry 0, which must not reach the waypoint tables.
    int waypoint;   // of the moves that name one
    int group_off;  // spawner groups swapped (0: none)
    int group_on;
    bool extraction;
};

// Read as a journey: start sends the pair to waypoint 1, where they halt. Six kills send them to
// 2, where they halt and the player's arrival swaps group 8 for 9. Twelve kills send them to 3,
// from which they head on to 4 and 5 without a stop; at 5 they halt and group 9 gives way to 10.
// Eighteen kills send them to 6 and begin the extraction.
const Row kRows[] = {
    {&Self::DoForOneTime1, 6, nullptr, Move::Send, Move::Send, 2, 0, 0, false},
    {&Self::DoForOneTime2, 12, nullptr, Move::Send, Move::Send, 3, 0, 0, false},
    {&Self::DoForOneTime3, 18, nullptr, Move::Send, Move::Send, 6, 0, 0, true},
    {&Self::MoveForOneTime1, 0, &Self::PlayerDis1, Move::Halt, Move::None, 0, 0, 0, false},
    {&Self::MoveForOneTime2, 0, &Self::FriendDis1, Move::None, Move::Halt, 0, 0, 0, false},
    {&Self::MoveForOneTime3, 0, &Self::PlayerDis2, Move::Halt, Move::None, 0, 8, 9, false},
    {&Self::MoveForOneTime4, 0, &Self::FriendDis2, Move::None, Move::Halt, 0, 0, 0, false},
    {&Self::MoveForOneTime5, 0, &Self::PlayerDis3, Move::Head, Move::None, 4, 0, 0, false},
    {&Self::MoveForOneTime6, 0, &Self::FriendDis3, Move::None, Move::Head, 4, 0, 0, false},
    {&Self::MoveForOneTime7, 0, &Self::PlayerDis4, Move::Head, Move::None, 5, 0, 0, false},
    {&Self::MoveForOneTime8, 0, &Self::FriendDis4, Move::None, Move::Head, 5, 0, 0, false},
    {&Self::MoveForOneTime9, 0, &Self::PlayerDis5, Move::Halt, Move::None, 0, 9, 10, false},
    {&Self::MoveForOneTime10, 0, &Self::FriendDis5, Move::None, Move::Halt, 0, 0, 0, false},
};

struct Waypoint {
    Ref<GameObject> Self::*object;
    // The field's name, used in the report when the reference is empty.
    const char* field;
};
// The order matters: waypoint n is found at index n - 1, and the friend's table must match this
// one in length and order.
constexpr Waypoint kPlayerWaypoints[] = {
    {&Self::T_Player1, "T_Player1"}, {&Self::T_Player2, "T_Player2"}, {&Self::T_Player3, "T_Player3"},
    {&Self::T_Player4, "T_Player4"}, {&Self::T_Player5, "T_Player5"}, {&Self::T_Player6, "T_Player6"},
};
constexpr Waypoint kFriendWaypoints[] = {
    {&Self::T_Friend1, "T_Friend1"}, {&Self::T_Friend2, "T_Friend2"}, {&Self::T_Friend3, "T_Friend3"},
    {&Self::T_Friend4, "T_Friend4"}, {&Self::T_Friend5, "T_Friend5"}, {&Self::T_Friend6, "T_Friend6"},
};

// The number ties an entry to the `group_off` and `group_on` columns of the rows; 0 stays free
// there to mean no swap.
struct Group {
    int number;
    Ref<GameObject> Self::*object;
    const char* field;
};
constexpr Group kGroups[] = {
    {8, &Self::EnemyInstantiate8, "EnemyInstantiate8"},
    {9, &Self::EnemyInstantiate9, "EnemyInstantiate9"},
    {10, &Self::EnemyInstantiate10, "EnemyInstantiate10"},
};

struct Switch {
    Ref<GameObject> Self::*object;
    const char* field;
    bool on;
};

// The doors and walls go off and the first spawner group comes on, whatever state the scene left
// them in.
constexpr Switch kStartSwitches[] = {
    {&Self::Door1, "Door1", false},
    {&Self::Door2, "Door2", false},
    {&Self::Wall1, "Wall1", false},
    {&Self::Wall2, "Wall2", false},
    {&Self::EnemyInstantiate8, "EnemyInstantiate8", true},
};

// Tables of one entry, so that the black screen too goes through apply and an empty reference is
// reported.
constexpr Switch kBlackScreenOn[] = {{&Self::BlackScreen2, "BlackScreen2", true}};
constexpr Switch kBlackScreenOff[] = {{&Self::BlackScreen2, "BlackScreen2", false}};

// After the pair's own objects go off.
constexpr Switch kExtractionCinematic[] = {
    {&Self::MainCanvas, "MainCanvas", false},
    {&Self::Drone, "Drone", false},
    {&Self::DroneCinematic, "DroneCinematic", false},
    {&Self::CinematicCamera, "CinematicCamera", true},
    {&Self::LastCinematic, "LastCinematic", true},
    {&Self::HelicopterCinematic, "HelicopterCinematic", true},
    {&Self::PlayerCinematic2, "PlayerCinematic2", true},
    {&Self::FriendCinematic2, "FriendCinematic2", true},
    {&Self::DronePostPro, "DronePostPro", false},
    {&Self::MainPostPro, "MainPostPro", true},
};

// Works in table order, and an unset object is reported and passed over without stopping the rest.
void apply(Self& self, std::span<const Switch> table) {
    for (const Switch& s : table)
        if (GameObject* o = get_or_report(self, self.*s.object, s.field, "the escort does not switch it"))
            o->set_active(s.on);
}

// These three times count from the moment the extraction row fires. The routines start one after
// another, so Wait2 and Wait3 subtract the 5 s that have already passed.
constexpr float kExtractionBlackScreen = 5;
constexpr float kExtractionCinematicAt = 6;
constexpr float kWinAt = 23;

}  // namespace

DroneCinematicManager::DroneCinematicManager()
    : player_distances_(*this, kRefreshPeriod,
                        [this]() -> const GameObject* {
                            // The agent is looked up inside the function and not captured at
                            // construction, when the reference has not been filled yet; null tells
                            // that there is nobody to measure from.
                            return PlayerCinematic ? &PlayerCinematic->game_object() : nullptr;
                        },
                        {{&PlayerDis1, &T_Player1, "T_Player1"},
                         {&PlayerDis2, &T_Player2, "T_Player2"},
                         {&PlayerDis3, &T_Player3, "T_Player3"},
                         {&PlayerDis4, &T_Player4, "T_Player4"},
                         {&PlayerDis5, &T_Player5, "T_Player5"},
                         {&PlayerDis6, &T_Player6, "T_Player6"}}),
      friend_distances_(*this, kRefreshPeriod,
                        [this]() -> const GameObject* {
                            return FriendCinematic ? &FriendCinematic->game_object() : nullptr;
                        },
                        {{&FriendDis1, &T_Friend1, "T_Friend1"},
                         {&FriendDis2, &T_Friend2, "T_Friend2"},
                         {&FriendDis3, &T_Friend3, "T_Friend3"},
                         {&FriendDis4, &T_Friend4, "T_Friend4"},
                         {&FriendDis5, &T_Friend5, "T_Friend5"},
                         {&FriendDis6, &T_Friend6, "T_Friend6"}}) {}

DroneCinematicManager::~DroneCinematicManager() = default;

void DroneCinematicManager::start() {
    // Measured before the rows are armed, because a distance field still at 0 would pass the test
    // for at most 1.5 m and count as an arrival.
    player_distances_.measure();
    friend_distances_.measure();

    for (Soldier who : {Soldier::Player, Soldier::Friend}) {
        const Ref<NavMeshAgent>& agent = who == Soldier::Player ? PlayerCinematic : FriendCinematic;
        const char* field = who == Soldier::Player ? "PlayerCinematic" : "FriendCinematic";
        NavMeshAgent* a = get_or_report(*this, agent, field, "that soldier is not escorted");
        // An unset agent skips that soldier alone; the other one is still sent off.
        if (!a) continue;
        a->game_object().set_active(true);
        // No row names waypoint 1, so this is where the first leg begins. The speed is left as the
        // agent has it.
        if (GameObject* first = waypoint(who, 1)) a->set_destination(first->position());
        Animator* anim = (who == Soldier::Player ? PlayerCinematicAnim : FriendCinematicAnim).get();
        if (anim) anim->set_bool("Run", true);
    }

    // The flags are reflected fields, so they are set here whatever values they came in with.
    for (const Row& row : kRows) this->*row.flag = true;

    apply(*this, kStartSwitches);

    player_distances_.start();
    friend_distances_.start();
}

// Goes through the rows in table order, and several may fire in one step. Kill rows stand first,
// so when both kinds are due the arrival row has the last word on speed and pose.
void DroneCinematicManager::fixed_update() {
    for (const Row& row : kRows) {
        if (!(this->*row.flag)) continue;
        // The kill test is a threshold and not an equality, so a count that jumps from 5 to 7 in
        // one step still fires the row for 6.
        const bool due = row.distance ? this->*row.distance <= kArrivalDistance : DeadEnemies >= row.kills;
        if (!due) continue;
        // Disarmed before acting: the condition usually stays true in later steps, and the row
        // would otherwise send the soldiers again and start another extraction.
        this->*row.flag = false;
        move(Soldier::Player, row.player, row.waypoint);
        move(Soldier::Friend, row.friend_, row.waypoint);
        if (row.group_off) switch_groups(row.group_off, row.group_on);
        if (row.extraction) start_routine(Wait());
    }
}

GameObject* DroneCinematicManager::waypoint(Soldier who, int number) {
    // Valid for numbers 1 to 6 only, as there is no bounds check; 0 would index before the table.
    const Waypoint& w = (who == Soldier::Player ? kPlayerWaypoints : kFriendWaypoints)[number - 1];
    return get_or_report(*this, this->*w.object, w.field, "the soldier is not sent there");
}

void DroneCinematicManager::move(Soldier who, Move how, int number) {
    // Most arrival rows concern one soldier and leave the other alone; returning first also avoids
    // reporting an agent who has nothing to do.
    if (how == Move::None) return;
    NavMeshAgent* agent = (who == Soldier::Player ? PlayerCinematic : FriendCinematic).get();
    if (!agent) {
        report_missing(*this, who == Soldier::Player ? "PlayerCinematic" : "FriendCinematic",
                       "that soldier is not escorted");
        return;
    }
    // If the waypoint is unset, Send still applies speed and pose, and the agent keeps its earlier
    // destination.
    if (how == Move::Send || how == Move::Head)
        if (GameObject* target = waypoint(who, number)) agent->set_destination(target->position());
    if (how == Move::Send) {
        agent->set_speed(kSendSpeed);
        set_pose(who, true);
    } else if (how == Move::Halt) {
        // The destination stays with the agent, so it is the speed that holds him; the next Send
        // has to restore it, which Head would not do.
        agent->set_speed(0);
        set_pose(who, false);
    }
}

// Running, or crouched where it stands.
void DroneCinematicManager::set_pose(Soldier who, bool run) {
    const Ref<Animator>& ref = who == Soldier::Player ? PlayerCinematicAnim : FriendCinematicAnim;
    Animator* anim =
        get_or_report(*this, ref, who == Soldier::Player ? "PlayerCinematicAnim" : "FriendCinematicAnim",
                      "the soldier's pose does not change");
    if (!anim) return;
    // The two parameters are written together as opposites, so the animator is not left with both
    // set after a change.
    anim->set_bool("Run", run);
    anim->set_bool("Crouch", !run);
}

void DroneCinematicManager::switch_groups(int off, int on) {
    // Groups that are neither number keep their state: with off 8 and on 9, group 10 is not
    // touched.
    for (const Group& g : kGroups)
        if (g.number == off || g.number == on)
            if (GameObject* o =
                    get_or_report(*this, this->*g.object, g.field, "the spawner groups do not change"))
                o->set_active(g.number == on);
}

// Started by the row for 18 kills. The soldiers run towards waypoint 6 in the meantime, but
// nothing waits for them to arrive.
Routine DroneCinematicManager::Wait() {
    co_await wait_seconds(kExtractionBlackScreen);
    apply(*this, kBlackScreenOn);
    // Both are started at the same moment and run side by side, so the win does not depend on the
    // cinematic routine having finished.
    start_routine(Wait2());
    start_routine(Wait3());
}

Routine DroneCinematicManager::Wait2() {
    // 6 - 5 = 1 s of black screen, behind which the objects are exchanged.
    co_await wait_seconds(kExtractionCinematicAt - kExtractionBlackScreen);
    apply(*this, kBlackScreenOff);
    // The escorted pair goes off before the table switches on PlayerCinematic2 and
    // FriendCinematic2, so the two pairs are not active together.
    for (const Ref<NavMeshAgent>* agent : {&PlayerCinematic, &FriendCinematic})
        if (NavMeshAgent* a = agent->get()) a->game_object().set_active(false);
    apply(*this, kExtractionCinematic);
}

Routine DroneCinematicManager::Wait3() {
    // 23 - 5 = 18 s after the black screen came on, which leaves the final cinematic 17 s.
    co_await wait_seconds(kWinAt - kExtractionBlackScreen);
    // The extraction table has already switched MainCanvas off; the callback does so again in case
    // something has turned it on since.
    run_story_win(*this, {MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinManager},
                  [this] { set_active_if_set(MainCanvas, false); });
}

void DroneCinematicManager::reflect(TypeBuilder<DroneCinematicManager>& t) {
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, FriendCinematic);
    FPS_FIELD(t, PlayerCinematicAnim);
    FPS_FIELD(t, FriendCinematicAnim);
    FPS_FIELD(t, PlayerDis1);
    FPS_FIELD(t, PlayerDis2);
    FPS_FIELD(t, PlayerDis3);
    FPS_FIELD(t, PlayerDis4);
    FPS_FIELD(t, PlayerDis5);
    FPS_FIELD(t, PlayerDis6);
    FPS_FIELD(t, FriendDis1);
    FPS_FIELD(t, FriendDis2);
    FPS_FIELD(t, FriendDis3);
    FPS_FIELD(t, FriendDis4);
    FPS_FIELD(t, FriendDis5);
    FPS_FIELD(t, FriendDis6);
    FPS_FIELD(t, T_Player1);
    FPS_FIELD(t, T_Player2);
    FPS_FIELD(t, T_Player3);
    FPS_FIELD(t, T_Player4);
    FPS_FIELD(t, T_Player5);
    FPS_FIELD(t, T_Player6);
    FPS_FIELD(t, T_Player7);
    FPS_FIELD(t, T_Friend1);
    FPS_FIELD(t, T_Friend2);
    FPS_FIELD(t, T_Friend3);
    FPS_FIELD(t, T_Friend4);
    FPS_FIELD(t, T_Friend5);
    FPS_FIELD(t, T_Friend6);
    FPS_FIELD(t, T_Friend7);
    FPS_FIELD(t, EnemyInstantiate8);
    FPS_FIELD(t, EnemyInstantiate9);
    FPS_FIELD(t, EnemyInstantiate10);
    FPS_FIELD(t, Door1);
    FPS_FIELD(t, Door2);
    FPS_FIELD(t, Wall1);
    FPS_FIELD(t, Wall2);
    FPS_FIELD(t, HelicopterCinematic);
    FPS_FIELD(t, LastCinematic);
    FPS_FIELD(t, DroneCinematic);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, Drone);
    FPS_FIELD(t, BlackScreen2);
    FPS_FIELD(t, PlayerCinematic2);
    FPS_FIELD(t, FriendCinematic2);
    FPS_FIELD(t, MainCanvas);
    FPS_FIELD(t, DronePostPro);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, WinCanvas);
    FPS_FIELD(t, EndWinManager);
    FPS_FIELD(t, DeadEnemies);
    FPS_FIELD(t, DoForOneTime1);
    FPS_FIELD(t, DoForOneTime2);
    FPS_FIELD(t, DoForOneTime3);
    FPS_FIELD(t, MoveForOneTime1);
    FPS_FIELD(t, MoveForOneTime2);
    FPS_FIELD(t, MoveForOneTime3);
    FPS_FIELD(t, MoveForOneTime4);
    FPS_FIELD(t, MoveForOneTime5);
    FPS_FIELD(t, MoveForOneTime6);
    FPS_FIELD(t, MoveForOneTime7);
    FPS_FIELD(t, MoveForOneTime8);
    FPS_FIELD(t, MoveForOneTime9);
    FPS_FIELD(t, MoveForOneTime10);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
}
FPS_REGISTER_COMPONENT(DroneCinematicManager)

}  // namespace fps
