#pragma once
// Level five's escort director, switched on when the drone view starts. The drone watches over
// two soldiers the game moves, the player's own soldier and the rescued hostage, over three legs:
// to waypoint 1 from the start, to waypoint 2 after 6 escort kills, through waypoints 3, 4 and 5
// after 12, and to waypoint 6 after 18, when the extraction begins. Spawner group 8 gives way to
// 9 when the player's soldier reaches waypoint 2, and 9 to 10 at waypoint 5.
//
// Every escort soldier that dies while this object is active adds 1 to `DeadEnemies`. On every
// physics step the director walks its thirteen rows, each at most once: three kill rows, which
// fire once the count has reached 6, 12 and 18 or more (a missile can kill several soldiers in one
// step), and ten arrival rows, each testing only its own waypoint's distance as the last refresh
// (every 1 s) left it. Five game seconds after the 18th kill a black screen, one more and the
// extraction cinematic, 23 after it the win page.

#include "combat/waypoint_distances.h"
#include "platform/core/core.h"

#include <memory>

namespace fps {

class Animator;
class NavMeshAgent;

class DroneCinematicManager : public Component {
public:
    static constexpr float kRefreshPeriod = 1;
    static constexpr float kArrivalDistance = 1.5f;
    static constexpr float kSendSpeed = 3.5f;

    Ref<NavMeshAgent> PlayerCinematic;
    Ref<NavMeshAgent> FriendCinematic;
    Ref<Animator> PlayerCinematicAnim;
    Ref<Animator> FriendCinematicAnim;
    float PlayerDis1 = 0;
    float PlayerDis2 = 0;
    float PlayerDis3 = 0;
    float PlayerDis4 = 0;
    float PlayerDis5 = 0;
    float PlayerDis6 = 0;
    float FriendDis1 = 0;
    float FriendDis2 = 0;
    float FriendDis3 = 0;
    float FriendDis4 = 0;
    float FriendDis5 = 0;
    float FriendDis6 = 0;
    Ref<GameObject> T_Player1;
    Ref<GameObject> T_Player2;
    Ref<GameObject> T_Player3;
    Ref<GameObject> T_Player4;
    Ref<GameObject> T_Player5;
    Ref<GameObject> T_Player6;
    Ref<GameObject> T_Player7;
    Ref<GameObject> T_Friend1;
    Ref<GameObject> T_Friend2;
    Ref<GameObject> T_Friend3;
    Ref<GameObject> T_Friend4;
    Ref<GameObject> T_Friend5;
    Ref<GameObject> T_Friend6;
    Ref<GameObject> T_Friend7;
    Ref<GameObject> EnemyInstantiate8;
    Ref<GameObject> EnemyInstantiate9;
    Ref<GameObject> EnemyInstantiate10;
    Ref<GameObject> Door1;
    Ref<GameObject> Door2;
    Ref<GameObject> Wall1;
    Ref<GameObject> Wall2;
    Ref<GameObject> HelicopterCinematic;
    Ref<GameObject> LastCinematic;
    Ref<GameObject> DroneCinematic;
    Ref<GameObject> CinematicCamera;
    Ref<GameObject> Drone;
    Ref<GameObject> BlackScreen2;
    Ref<GameObject> PlayerCinematic2;
    Ref<GameObject> FriendCinematic2;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> DronePostPro;
    Ref<GameObject> MainPostPro;
    Ref<GameObject> PausePostPro;
    Ref<GameObject> EndCanvas;
    Ref<GameObject> WinCanvas;
    Ref<GameObject> EndWinManager;
    int DeadEnemies = 0;
    bool DoForOneTime1 = false;
    bool DoForOneTime2 = false;
    bool DoForOneTime3 = false;
    bool MoveForOneTime1 = false;
    bool MoveForOneTime2 = false;
    bool MoveForOneTime3 = false;
    bool MoveForOneTime4 = false;
    bool MoveForOneTime5 = false;
    bool MoveForOneTime6 = false;
    bool MoveForOneTime7 = false;
    bool MoveForOneTime8 = false;
    bool MoveForOneTime9 = false;
    bool MoveForOneTime10 = false;

    DroneCinematicManager();
    ~DroneCinematicManager() override;

    void start() override;
    void fixed_update() override;
    // The extraction: the black screen (5 s after the 18th kill), the cinematic (6 s), the win
    // page (23 s).
    Routine Wait();
    Routine Wait2();
    Routine Wait3();

    static void reflect(TypeBuilder<DroneCinematicManager>& t);

    enum class Soldier { Player, Friend };
    // What a row does to one of the pair: nothing; send it to a waypoint (speed 3.5, running);
    // halt it (speed 0, crouching); or only turn it to another waypoint.
    enum class Move { None, Send, Halt, Head };

private:
    void move(Soldier who, Move how, int waypoint);
    void set_pose(Soldier who, bool run);
    GameObject* waypoint(Soldier who, int number);
    void switch_groups(int off, int on);

    WaypointDistances player_distances_;
    WaypointDistances friend_distances_;
};

}  // namespace fps
