#pragma once
// Level one's ally soldier, who guides the player and directs the whole level: the ally walks a
// fixed route of waypoints, and on every fixed step its stations (ordered distance tests, most
// behind once-only latches) decide where it goes next, which soldier it waits for, which
// cinematic starts and, in the end, when the level is won. Beside the route it praises the
// player after a cleared ambush, shows the guide texts, fades the three music tracks and keeps
// its own health, which the soldiers' bullets for it lower.
//
// The distances the stations read (Dis1 ... Dis56, DisP) are the shared waypoint distances,
// refreshed every 0.4 s of game time; the stations, the next-leg steps, the poses and the
// cinematic steps are tables in the .cpp. The progress along the route is held by nothing but
// the ally's position, the latches and the distances.

#include "combat/shot_targets.h"
#include "combat/soldier_death_counter.h"
#include "combat/waypoint_distances.h"
#include "platform/core/core.h"
#include "platform/data/asset.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fps {

class AimIK;
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavMeshAgent;
class ThirdLevelEnemyFirstLevelNew;

class FirstLevelNewFriendNav : public Component, public SoldierDeathCounter, public AllyHitReport {
public:
    // ---- the ally and the player -----------------------------------------------------------------
    Ref<NavMeshAgent> Friend;
    Ref<GameObject> FriendGunMuzzle;
    Ref<Collider> FriendCollider1;  // on while the ally stands or runs
    Ref<Collider> FriendCollider2;  // on while it crouches
    Ref<Animator> FriendAnim;
    Ref<GameObject> Player;

    // ---- the route -------------------------------------------------------------------------------
    float Dis1 = 0, Dis2 = 0, Dis3 = 0, Dis4 = 0, Dis5 = 0, Dis6 = 0, Dis7 = 0, Dis8 = 0, Dis9 = 0, Dis10 = 0;
    float Dis11 = 0, Dis115 = 0, Dis12 = 0, Dis13 = 0, Dis14 = 0, Dis15 = 0, Dis16 = 0, Dis17 = 0, Dis18 = 0;
    float Dis19 = 0, Dis20 = 0, Dis21 = 0, Dis22 = 0, Dis23 = 0, Dis24 = 0, Dis25 = 0, Dis26 = 0, Dis27 = 0;
    float Dis28 = 0, Dis29 = 0, Dis30 = 0, Dis31 = 0, Dis32 = 0, Dis33 = 0, Dis34 = 0, Dis35 = 0, Dis36 = 0;
    float Dis37 = 0, Dis38 = 0, Dis39 = 0, Dis40 = 0, Dis41 = 0, Dis42 = 0, Dis43 = 0, Dis44 = 0, Dis45 = 0;
    float Dis46 = 0, Dis47 = 0, Dis48 = 0, Dis49 = 0, Dis50 = 0, Dis51 = 0, Dis52 = 0, Dis53 = 0, Dis54 = 0;
    float Dis55 = 0, Dis56 = 0;
    float DisP = 0;
    Ref<GameObject> T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T115, T12, T13, T14, T15, T16, T17, T18,
        T19;
    Ref<GameObject> T20, T21, T22, T23, T24, T25, T26, T27, T28, T29, T30, T31, T32, T33, T34, T35, T36, T37;
    Ref<GameObject> T38, T39, T40, T41, T42, T43, T44, T45, T46, T47, T48, T49, T50, T51, T52, T53, T54, T55;
    // T57 ... T65 are only drawn in the editor.
    Ref<GameObject> T56, T57, T58, T59, T60, T61, T62, T63, T64, T65;
    Color GizmosColor{1, 1, 1, 1};
    float GizmosSize = 0.3f;

    // ---- soldiers (objects carrying ThirdLevelEnemyFirstLevelNew) ---------------------------------
    Ref<GameObject> Enemy1, Enemy2, Enemy3, Enemy7, Enemy8, Enemy9, Enemy10, Enemy11, Enemy12, Enemy13,
        Enemy14;
    Ref<GameObject> Enemy21, Enemy22, Enemy25, Enemy26, Enemy27;
    // The six guards of the cargo airplane.
    Ref<GameObject> Enemy34, Enemy35, Enemy36, Enemy37, Enemy38, Enemy39;
    Ref<GameObject> Enemy40;
    Ref<ThirdLevelEnemyFirstLevelNew> Enemy34AIComponent, Enemy35AIComponent, Enemy36AIComponent;
    Ref<ThirdLevelEnemyFirstLevelNew> Enemy37AIComponent, Enemy38AIComponent, Enemy39AIComponent;
    Ref<Animator> Enemy34AnimatorComponent, Enemy35AnimatorComponent, Enemy36AnimatorComponent;
    Ref<Animator> Enemy37AnimatorComponent, Enemy38AnimatorComponent, Enemy39AnimatorComponent;
    int DeadLastEnemiesNumberNearAirplane = 0;
    bool LastEnemiesNearAirPlaneSawPlayer = false;
    Ref<GameObject> KillSoldiersNearPlaneText;

    // ---- trigger volumes -------------------------------------------------------------------------
    Ref<GameObject> TriggerCube, TriggerCube2, TriggerCube3, TriggerCube4;  // FirstLevelNewTrigger
    Ref<GameObject> PlayerTrigger2Cube;                                     // PlayerTriggerEnterCheck2

    // ---- once-only latches, all set at start-up ---------------------------------------------------
    bool DoForOneTime = true, DoForOneTime2 = true, DoForOneTime3 = true, DoForOneTime4 = true,
         DoForOneTime5 = true;
    bool DoForOnce = true, DoForOnce2 = true, DoForOnce3 = true, DoForOnce4 = true, DoForOnce5 = true,
         DoForOnce6 = true, DoForOnce7 = true, DoForOnce8 = true;
    bool DoForOnce11 = true, DoForOnce12 = true, DoForOnce13 = true, DoForOnce14 = true, DoForOnce15 = true,
         DoForOnce16 = true, DoForOnce17 = true;
    bool DoForOnceTargetIndicator1 = true;
    bool DisableTriggerCube4ForOnce = true;
    bool EnableTriggerCube4ForOnce = true;

    // ---- the ally's off-screen indicator ---------------------------------------------------------
    Ref<GameObject> UIIndicatorManager;  // carries the indicator registry
    Ref<GameObject> FriendIndicatorArrowTransform;
    Ref<GameObject> FriendIndicator;  // found at start-up

    // ---- the knife kill and the script's objects ---------------------------------------------------
    Ref<GameObject> FriendGun, FriendKnife;
    Ref<GameObject> DyingEnemy, DyingEnemyBlood, DyingEnemyBlood2;
    Ref<Animator> DyingEnemyAnim;
    Ref<GameObject> Door;
    Ref<GameObject> Joystick, ShootButton;
    Ref<GameObject> BridgeColliders;
    Ref<AudioSource> KnifeStabAudioSrc, EnemyDeathAudioSrc, EnemyBodyFallAudioSrc;

    // ---- cinematics and the win -------------------------------------------------------------------
    Ref<GameObject> PlayerCamera;  // carries the player's camera and audio listener
    Ref<GameObject> BlackScreenCanvas, BlackScreenCanvas2, WhiteScreenCanvas;
    Ref<GameObject> MainControllerCanvas;
    Ref<GameObject> MainPostPro, PausePostPro;
    Ref<GameObject> SniperScopePostPro1, SniperScopePostPro2, SniperScopePostPro3;
    Ref<GameObject> GeroganCinematic, GeroganCinematicCamera, GeroganCharacters, Gerogan2;
    Ref<GameObject> FighterJetLandingCinematic, Su27JetObject;
    Ref<GameObject> BombPlantCinematic1, BombPlantCinematic2;
    Ref<GameObject> JeepObj, CargoAirPlane, TerrainObj, Enemies;
    Ref<GameObject> EndCanvas, WinCanvas, EndWinManager;
    Ref<GameObject> WaterPartcile;
    // What Wait12 switches (no step of the level starts it).
    Ref<GameObject> Playercinematic, FriendCinematic, Helicopter, ControllerCanvas, CinematicCamera,
        CinematicShotList, Dust;
    bool Wait19Done = false;  // set by Wait19, read by nothing

    // ---- praise ------------------------------------------------------------------------------------
    Ref<AudioSource> AudioSrc;  // the ally's own, taken at start-up
    // Clip 0 is the head-shot line, clips 1 and up the others.
    std::vector<AssetRef<AudioClip>> GoodShotSounds;
    int RandomGoodShotSound = 0;
    bool CanSayGoodShotSound = true;
    std::string BulletHitPointName;

    // ---- guide texts -------------------------------------------------------------------------------
    Ref<GameObject> GuideText1, GuideText2, GuideText3, GuideText4, GuideText5, GuideText6, GuideText7,
        GuideText8, GuideText9, GuideText10, GuideText11, GuideText12;
    bool ShowGuideText1 = true, ShowGuideText2 = true, ShowGuideText3 = true, ShowGuideText4 = true,
         ShowGuideText5 = true, ShowGuideText6 = true, ShowGuideText7 = true, ShowGuideText8 = true,
         ShowGuideText9 = true, ShowGuideText10 = true, ShowGuideText11 = true, ShowGuideText12 = true;

    // ---- music -------------------------------------------------------------------------------------
    Ref<AudioSource> AudioSrc1, AudioSrc2, AudioSrc3;
    bool CanStopAudioSrc1 = false, CanPlayAudioSrc2 = false, CanStopAudioSrc2 = false,
         CanPlayAudioSrc3 = false, CanStopAudioSrc3 = false;
    bool CanPlayAudioSrc2ForOnce = true, CanPlayAudioSrc3ForOnce = true;
    float lerptime1 = 0, lerptime2 = 0, lerptime3 = 0, lerptime4 = 0, lerptime5 = 0;

    // ---- health ------------------------------------------------------------------------------------
    int Friend_Health = 100;
    float Max_Friend_Health = 100;
    Ref<GameObject> FriendHealthBarObj;

    FirstLevelNewFriendNav();
    ~FirstLevelNewFriendNav() override;

    void start() override;
    void fixed_update() override;

    void report_bullet_hit_point(const std::string& part_name) override { BulletHitPointName = part_name; }
    void count_soldier_death() override { DeadLastEnemiesNumberNearAirplane += 1; }

    // Redraws the health bar from the health; repeated by name once a bullet has hit the ally.
    void Calu_Friend_Health();
    // The bar's scale is (FriendHealth, 1, its depth), without clamping.
    void Friend_Health_Bar(float FriendHealth);

    // ---- timed steps (scaled game time) ------------------------------------------------------------
    // The knife kill.
    Routine Wait1();
    Routine Wait2();
    Routine Wait3();
    Routine Wait23();
    Routine Wait26();
    Routine Wait27();
    Routine Wait28();
    // The next legs after an ambush.
    Routine Wait16();
    Routine Wait17();
    Routine Wait18();
    Routine Wait6();
    Routine Wait8();
    Routine Wait7();
    Routine Wait29();
    Routine Wait30();
    Routine Wait31();
    Routine Wait32();
    // The in-level cinematics and the win.
    Routine Wait20();
    Routine Wait21();
    Routine FighterJetLandingCinematicPlayDelay();
    Routine FighterJetLandingCinematicFinishDelay();
    Routine BombPlant1CinematicPlayDelay();
    Routine BombPlant1CinematicFinishDelay();
    Routine BombPlant2CinematicPlayDelay();
    Routine FinishWinDelay();
    Routine WaterParticleActiveDelay();
    Routine WaterParticleDeactiveDelay();
    // Praise, its silence and the guide texts' end.
    Routine Wait24();
    Routine Wait25();
    Routine Wait22();
    // Started by no step of the level; a scene may start them by name.
    Routine Wait5();
    Routine Wait12();
    Routine Wait19();

    // One station pass, as every fixed step runs it after the music.
    void station_pass();
    // The shared distance refresh's own work after each measure: the ally's indicator and the
    // airplane guard check.
    void after_distance_refresh();
    // The music fades of one fixed step of `dt` seconds.
    void music_step(float dt);
    // The shared refresh of DisP and the route's distances, made on first use.
    WaypointDistances& distances();

    // A waypoint the refresh measures, in the route's order; `on_route` is false for T15, which has
    // a distance but no station.
    struct RouteWaypoint {
        float FirstLevelNewFriendNav::*distance;
        Ref<GameObject> FirstLevelNewFriendNav::*waypoint;
        const char* name;
        bool on_route = true;
    };
    static std::span<const RouteWaypoint> route();

    // Content rules of a built scene, one line per broken rule ("Field: what is wrong"):
    // a station without a latch acts whenever the ally is within its radius, so no later leg of
    // the route may pass within it (the ally would be sent back), and a station's waypoint left
    // unset keeps its distance, which must then lie beyond the radius (at 0 the station holds for
    // good);
    void route_problems(std::vector<std::string>& broken) const;
    // the final trigger volume comes back only at a count of exactly six dead airplane guards, so
    // Enemy34 ... Enemy39 must be six soldiers marked LastEnemyNearAirPlane that report to this
    // ally, and no other soldier of the scene may report as one;
    void guard_problems(const GameObject& content, std::vector<std::string>& broken) const;
    // the praise draws from clip 1 up, so GoodShotSounds needs the head-shot line and one more.
    void praise_problems(std::vector<std::string>& broken) const;

    static void reflect(TypeBuilder<FirstLevelNewFriendNav>& t);

    enum class Pose;
    enum class Stance;

private:
    struct Station;
    struct NextLeg;
    struct CinematicStep;
    static std::span<const Station> stations();
    static std::span<const NextLeg> next_legs();
    static std::span<const CinematicStep> cinematic_steps();

    void move(Ref<GameObject> FirstLevelNewFriendNav::*dest, float speed, Pose pose, Stance stance);
    void set_pose(Pose pose);
    void set_stance(Stance stance);
    void set_speed(float speed);
    void set_destination(const Ref<GameObject>& waypoint, const char* field);
    void aim_at(const Ref<GameObject>& soldier);
    void show_guide_text(int number);
    void start_step(const char* name);

    void move_station(const Station& s);
    void single_ambush(const Station& s);
    void pair_ambush(const Station& s);
    void wait_for_player(const Station& s);
    void trigger_gated(const Station& s);
    void knife_kill();
    void station15_trigger_test();
    void report_unreachable_station();
    // What single stations and steps add.
    void mark_jet_landing_trigger();
    void leave_for_jet_landing();
    void start_music_three();
    void start_music_three_fade_out();
    void begin_gerogan_cinematic();
    void show_guide_text_3();
    void leave_for_t48();
    void begin_last_bomb_plant();

    Routine next_leg(int row);
    Routine cinematic_step(int row);

    std::unique_ptr<WaypointDistances> distances_;
    Ref<AimIK> aim_;
};

}  // namespace fps
