#include "levels/one_three/first_level_new_friend_nav.h"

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

using Nav = FirstLevelNewFriendNav;
using ObjectField = Ref<GameObject> Nav::*;

// ---- poses -------------------------------------------------------------------------------------------

enum class Nav::Pose { Unchanged, Run, CrouchRun, Walk, CrouchWalk, Crouch, CrouchAim, Stand, Knife };
enum class Nav::Stance { Unchanged, Standing, Crouched };

namespace {

// The nine bools a pose sets together; "Stabbing" is set true only by the knife kill, "RunAim"
// never.
constexpr std::array<const char*, 9> kPoseParameters = {
    "Knife Idle", "Run", "RunAim", "Crouch", "CrouchRun", "Walk", "CrouchWalk", "CrouchAim", "Stabbing",
};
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

constexpr float kRunSpeed = 3.8f;
constexpr float kCrouchRunSpeed = 2.8f;
constexpr float kWalkSpeed = 1.6f;
constexpr float kCrouchWalkSpeed = 1.2f;
constexpr float kUnchanged = -1;

constexpr float kRefreshPeriod = 0.4f;
constexpr float kIndicatorDistance = 20;
constexpr float kGuideTextDistance = 10;
constexpr float kCatchUpDistance = 6;
constexpr int kAirplaneGuards = 6;
constexpr const char* kHeadPart = "mixamorig:Head";
constexpr const char* kFriendIndicatorName = "TargetIndicator 7(Clone)";
constexpr const char* kTriggerCubeIndicatorName = "TargetIndicator 2(Clone)";

ThirdLevelEnemyFirstLevelNew* soldier_of(const Ref<GameObject>& soldier) {
    GameObject* o = soldier.get();
    return o ? o->get_component<ThirdLevelEnemyFirstLevelNew>() : nullptr;
}
// A missing soldier is neither alive nor dead.
bool exists_alive(const Ref<GameObject>& soldier) {
    const ThirdLevelEnemyFirstLevelNew* s = soldier_of(soldier);
    return s && s->EnemyHealth > 0;
}
bool exists_dead(const Ref<GameObject>& soldier) {
    const ThirdLevelEnemyFirstLevelNew* s = soldier_of(soldier);
    return s && s->EnemyHealth <= 0;
}

constexpr std::array<ObjectField, 12> kGuideTexts = {
    &Nav::GuideText1, &Nav::GuideText2,  &Nav::GuideText3,  &Nav::GuideText4,
    &Nav::GuideText5, &Nav::GuideText6,  &Nav::GuideText7,  &Nav::GuideText8,
    &Nav::GuideText9, &Nav::GuideText10, &Nav::GuideText11, &Nav::GuideText12,
};
constexpr std::array<bool Nav::*, 12> kGuideTextFlags = {
    &Nav::ShowGuideText1, &Nav::ShowGuideText2,  &Nav::ShowGuideText3,  &Nav::ShowGuideText4,
    &Nav::ShowGuideText5, &Nav::ShowGuideText6,  &Nav::ShowGuideText7,  &Nav::ShowGuideText8,
    &Nav::ShowGuideText9, &Nav::ShowGuideText10, &Nav::ShowGuideText11, &Nav::ShowGuideText12,
};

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

// ---- the station table ---------------------------------------------------------------------------------

enum class StationKind {
    Move,
    SingleAmbush,
    PairAmbush,
    PairWithTrigger,
    WaitForPlayer,
    TriggerGated,
    KnifeKill
};

// One station: the test (a distance at most a radius, with a latch when set) and what its kind
// does. A move station (and the release of a wait-for-player or trigger-gated station) writes
// `dest`, `speed`, `pose` and `stance` where they are set; an ambush, wait or trigger station
// halts in `hold_pose` and `hold_stance` while it runs.
struct Nav::Station {
    int number;
    float Nav::*distance;
    float radius;
    bool Nav::*latch = nullptr;
    StationKind kind = StationKind::Move;
    ObjectField dest = nullptr;
    float speed = kUnchanged;
    Pose pose = Pose::Unchanged;
    Stance stance = Stance::Unchanged;
    Pose hold_pose = Pose::Unchanged;
    Stance hold_stance = Stance::Unchanged;
    // Ambushes: the single soldier or the pair's first-tested one, the pair's second, the one
    // aimed at and the one whose life lets the guide text show.
    ObjectField first = nullptr;
    ObjectField second = nullptr;
    ObjectField aim = nullptr;
    ObjectField text_soldier = nullptr;
    int guide_text = 0;
    const char* next_leg = nullptr;
    bool idle_off = false;
    // Trigger-gated: the volume, the second latch and the cinematic step it starts.
    ObjectField trigger = nullptr;
    bool Nav::*once = nullptr;
    const char* cinematic = nullptr;
    // What the station adds when it completes (an ambush) or is released (wait, trigger).
    void (Nav::*extra)() = nullptr;
    bool ends_pass = false;
};

namespace {
using K = StationKind;
using P = Nav::Pose;
using S = Nav::Stance;
}  // namespace

// The script of level one, in the order the stations are tested.
std::span<const Nav::Station> Nav::stations() {
    // clang-format off
    static const Station kStations[] = {
        {.number = 1, .distance = &Nav::Dis1, .radius = 2, .dest = &Nav::T2, .ends_pass = true},
        {.number = 2, .distance = &Nav::Dis2, .radius = 1,
         .dest = &Nav::T3, .speed = kCrouchRunSpeed, .pose = P::CrouchRun, .stance = S::Crouched},
        {.number = 3, .distance = &Nav::Dis3, .radius = 1, .dest = &Nav::T4, .speed = kRunSpeed, .pose = P::Run},
        {.number = 4, .distance = &Nav::Dis4, .radius = 2,
         .dest = &Nav::T5, .speed = kRunSpeed, .pose = P::Run, .stance = S::Standing},
        {.number = 5, .distance = &Nav::Dis5, .radius = 2,
         .dest = &Nav::T6, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 6, .distance = &Nav::Dis6, .radius = 2, .latch = &Nav::DoForOnce, .kind = K::SingleAmbush,
         .hold_pose = P::Crouch, .hold_stance = S::Crouched, .first = &Nav::Enemy1,
         .guide_text = 1, .next_leg = "Wait16"},
        {.number = 7, .distance = &Nav::Dis7, .radius = 2, .dest = &Nav::T8},
        {.number = 8, .distance = &Nav::Dis8, .radius = 2,
         .dest = &Nav::T9, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
        {.number = 9, .distance = &Nav::Dis9, .radius = 2,
         .dest = &Nav::T10, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 10, .distance = &Nav::Dis10, .radius = 2, .latch = &Nav::DoForOnce2, .kind = K::PairAmbush,
         .hold_pose = P::CrouchAim, .hold_stance = S::Crouched,
         .first = &Nav::Enemy3, .second = &Nav::Enemy2, .aim = &Nav::Enemy2,
         .text_soldier = &Nav::Enemy3, .guide_text = 2, .next_leg = "Wait17"},
        {.number = 11, .distance = &Nav::Dis11, .radius = 2, .dest = &Nav::T115, .speed = kWalkSpeed, .pose = P::Walk},
        {.number = 12, .distance = &Nav::Dis115, .radius = 0.5f, .dest = &Nav::T12, .speed = 1},
        {.number = 13, .distance = &Nav::Dis12, .radius = 0.5f, .latch = &Nav::DoForOneTime, .kind = K::KnifeKill},
        {.number = 14, .distance = &Nav::Dis13, .radius = 1, .dest = &Nav::T14},
        {.number = 15, .distance = &Nav::Dis14, .radius = 0.5f, .latch = &Nav::DoForOnce3, .kind = K::PairWithTrigger,
         .hold_pose = P::CrouchAim, .hold_stance = S::Crouched,
         .first = &Nav::Enemy8, .second = &Nav::Enemy7, .aim = &Nav::Enemy7, .next_leg = "Wait18", .idle_off = true},
        {.number = 16, .distance = &Nav::Dis16, .radius = 1, .dest = &Nav::T17},
        {.number = 17, .distance = &Nav::Dis17, .radius = 1,
         .dest = &Nav::T18, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 18, .distance = &Nav::Dis18, .radius = 1, .latch = &Nav::DoForOnce4, .kind = K::PairAmbush,
         .hold_pose = P::CrouchAim, .hold_stance = S::Crouched,
         .first = &Nav::Enemy10, .second = &Nav::Enemy9, .aim = &Nav::Enemy9,
         .text_soldier = &Nav::Enemy10, .guide_text = 4, .next_leg = "Wait6"},
        {.number = 19, .distance = &Nav::Dis19, .radius = 1, .dest = &Nav::T20},
        {.number = 20, .distance = &Nav::Dis20, .radius = 1, .dest = &Nav::T21, .speed = kWalkSpeed, .pose = P::Walk},
        // Latched by the latch of station 27, which clears it.
        {.number = 21, .distance = &Nav::Dis21, .radius = 1, .latch = &Nav::DoForOnce5,
         .dest = &Nav::T22, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
        {.number = 22, .distance = &Nav::Dis22, .radius = 1, .latch = &Nav::DoForOnce6, .kind = K::PairAmbush,
         .hold_pose = P::CrouchAim, .hold_stance = S::Crouched,
         .first = &Nav::Enemy12, .second = &Nav::Enemy11, .aim = &Nav::Enemy11,
         .text_soldier = &Nav::Enemy12, .guide_text = 6, .next_leg = "Wait8"},
        {.number = 23, .distance = &Nav::Dis23, .radius = 1, .dest = &Nav::T24},
        {.number = 24, .distance = &Nav::Dis24, .radius = 1, .dest = &Nav::T25},
        {.number = 25, .distance = &Nav::Dis25, .radius = 1, .dest = &Nav::T26},
        {.number = 26, .distance = &Nav::Dis26, .radius = 1, .dest = &Nav::T27},
        {.number = 27, .distance = &Nav::Dis27, .radius = 1, .latch = &Nav::DoForOnce5, .kind = K::PairAmbush,
         .hold_pose = P::CrouchAim, .hold_stance = S::Crouched,
         .first = &Nav::Enemy13, .second = &Nav::Enemy14, .aim = &Nav::Enemy13,
         .text_soldier = &Nav::Enemy13, .guide_text = 8, .next_leg = "Wait7", .extra = &Nav::mark_jet_landing_trigger},
        {.number = 28, .distance = &Nav::Dis28, .radius = 1, .latch = &Nav::DoForOnce7, .kind = K::TriggerGated,
         .dest = &Nav::T29, .speed = kCrouchRunSpeed, .pose = P::CrouchRun, .hold_pose = P::Stand,
         .trigger = &Nav::TriggerCube, .once = &Nav::DoForOneTime3,
         .cinematic = "FighterJetLandingCinematicPlayDelay", .extra = &Nav::leave_for_jet_landing},
        {.number = 29, .distance = &Nav::Dis29, .radius = 1, .latch = &Nav::DoForOnce8, .kind = K::WaitForPlayer,
         .dest = &Nav::T30, .extra = &Nav::start_music_three},
        {.number = 30, .distance = &Nav::Dis30, .radius = 1, .dest = &Nav::T31},
        {.number = 31, .distance = &Nav::Dis31, .radius = 1, .dest = &Nav::T32},
        {.number = 32, .distance = &Nav::Dis32, .radius = 1,
         .dest = &Nav::T33, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 33, .distance = &Nav::Dis33, .radius = 0.7f, .dest = &Nav::T34},
        {.number = 34, .distance = &Nav::Dis34, .radius = 0.2f, .latch = &Nav::DoForOnce11, .kind = K::PairAmbush,
         .hold_pose = P::Crouch, .hold_stance = S::Crouched,
         .first = &Nav::Enemy21, .second = &Nav::Enemy22, .aim = &Nav::Enemy22,
         .text_soldier = &Nav::Enemy21, .guide_text = 9, .next_leg = "Wait29"},
        {.number = 35, .distance = &Nav::Dis35, .radius = 1, .dest = &Nav::T36},
        {.number = 36, .distance = &Nav::Dis36, .radius = 1, .dest = &Nav::T37},
        {.number = 37, .distance = &Nav::Dis37, .radius = 1, .dest = &Nav::T38},
        {.number = 38, .distance = &Nav::Dis38, .radius = 1, .latch = &Nav::DoForOnce17, .kind = K::WaitForPlayer,
         .dest = &Nav::T39},
        {.number = 39, .distance = &Nav::Dis39, .radius = 1, .dest = &Nav::T40},
        {.number = 40, .distance = &Nav::Dis40, .radius = 1,
         .dest = &Nav::T41, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 41, .distance = &Nav::Dis41, .radius = 1, .latch = &Nav::DoForOnce12, .kind = K::PairAmbush,
         .hold_pose = P::Crouch, .hold_stance = S::Crouched,
         .first = &Nav::Enemy25, .second = &Nav::Enemy26, .aim = &Nav::Enemy26,
         .text_soldier = &Nav::Enemy26, .guide_text = 10, .next_leg = "Wait30"},
        {.number = 42, .distance = &Nav::Dis42, .radius = 1, .dest = &Nav::T43},
        {.number = 43, .distance = &Nav::Dis43, .radius = 1, .latch = &Nav::DoForOnce13, .kind = K::SingleAmbush,
         .hold_pose = P::Stand, .hold_stance = S::Crouched, .first = &Nav::Enemy27,
         .guide_text = 11, .next_leg = "Wait31"},
        {.number = 44, .distance = &Nav::Dis44, .radius = 1,
         .dest = &Nav::T45, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
        {.number = 45, .distance = &Nav::Dis45, .radius = 1, .dest = &Nav::T46},
        {.number = 46, .distance = &Nav::Dis46, .radius = 1,
         .dest = &Nav::T47, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 47, .distance = &Nav::Dis47, .radius = 1, .latch = &Nav::DoForOnce14, .kind = K::TriggerGated,
         .hold_pose = P::Crouch, .trigger = &Nav::TriggerCube3, .once = &Nav::DoForOneTime4,
         .cinematic = "BombPlant1CinematicPlayDelay"},
        {.number = 48, .distance = &Nav::Dis48, .radius = 1, .dest = &Nav::T49, .speed = kRunSpeed, .pose = P::Run},
        {.number = 49, .distance = &Nav::Dis49, .radius = 1, .dest = &Nav::T50},
        {.number = 50, .distance = &Nav::Dis50, .radius = 1,
         .dest = &Nav::T51, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
        {.number = 51, .distance = &Nav::Dis51, .radius = 1, .latch = &Nav::DoForOnce15, .kind = K::SingleAmbush,
         .hold_pose = P::Crouch, .first = &Nav::Enemy40, .guide_text = 12, .next_leg = "Wait32"},
        {.number = 52, .distance = &Nav::Dis52, .radius = 1, .dest = &Nav::T53},
        {.number = 53, .distance = &Nav::Dis53, .radius = 1, .dest = &Nav::T54},
        {.number = 54, .distance = &Nav::Dis54, .radius = 1,
         .dest = &Nav::T55, .speed = kCrouchWalkSpeed, .pose = P::CrouchWalk},
        {.number = 55, .distance = &Nav::Dis55, .radius = 1, .dest = &Nav::T56},
        {.number = 56, .distance = &Nav::Dis56, .radius = 1, .latch = &Nav::DoForOnce16, .kind = K::TriggerGated,
         .hold_pose = P::Crouch, .trigger = &Nav::TriggerCube4, .once = &Nav::DoForOneTime5,
         .cinematic = "BombPlant2CinematicPlayDelay", .extra = &Nav::start_music_three_fade_out},
    };
    // clang-format on
    return kStations;
}

// ---- the next legs -----------------------------------------------------------------------------------

// A timed step that sends the ally on after an ambush: destination, speed and pose of the new leg,
// the standing stance, and the aim given up.
struct Nav::NextLeg {
    const char* name;
    float wait;
    ObjectField dest;
    float speed;
    Pose pose;
    bool clear_aim = true;
    bool idle_off = false;
    bool bridge_on = false;
};

std::span<const Nav::NextLeg> Nav::next_legs() {
    // clang-format off
    static const NextLeg kNextLegs[] = {
        {.name = "Wait16", .wait = 3, .dest = &Nav::T7, .speed = kRunSpeed, .pose = P::Run, .clear_aim = false},
        {.name = "Wait17", .wait = 3, .dest = &Nav::T11, .speed = kRunSpeed, .pose = P::Run},
        {.name = "Wait18", .wait = 3, .dest = &Nav::T16, .speed = kRunSpeed, .pose = P::Run, .idle_off = true},
        {.name = "Wait6", .wait = 2.5f, .dest = &Nav::T19, .speed = kRunSpeed, .pose = P::Run},
        {.name = "Wait8", .wait = 2, .dest = &Nav::T23, .speed = kRunSpeed, .pose = P::Run, .bridge_on = true},
        {.name = "Wait7", .wait = 3, .dest = &Nav::T28, .speed = kRunSpeed, .pose = P::Run},
        {.name = "Wait29", .wait = 3, .dest = &Nav::T35, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
        {.name = "Wait30", .wait = 3, .dest = &Nav::T42, .speed = kRunSpeed, .pose = P::Run},
        // The run pose at the crouch-run speed.
        {.name = "Wait31", .wait = 3, .dest = &Nav::T44, .speed = kCrouchRunSpeed, .pose = P::Run},
        {.name = "Wait32", .wait = 3, .dest = &Nav::T52, .speed = kCrouchRunSpeed, .pose = P::CrouchRun},
    };
    // clang-format on
    return kNextLegs;
}

// ---- the cinematic steps -----------------------------------------------------------------------------

namespace {
struct Switch {
    ObjectField object;
    bool on;
};
enum class View { Keep, Off, On };  // the camera and audio listener on PlayerCamera
constexpr float kKeep = -1;
}  // namespace

// A timed step of the in-level cinematics: after `wait`, the switches in order, the player's view,
// the step's own extra, the fog density and the terrain's base-map distance (where set), then the
// next step.
struct Nav::CinematicStep {
    const char* name;
    float wait;
    std::array<Switch, 14> switches;
    View view = View::Keep;
    void (Nav::*extra)() = nullptr;
    float fog_density = kKeep;
    float base_map_distance = kKeep;
    const char* next = nullptr;
};

std::span<const Nav::CinematicStep> Nav::cinematic_steps() {
    static const CinematicStep kSteps[] = {
        {.name = "Wait20",
         .wait = 1,
         .switches = {{{&Nav::BlackScreenCanvas2, false},
                       {&Nav::GeroganCinematic, true},
                       {&Nav::GeroganCinematicCamera, true},
                       {&Nav::GeroganCharacters, true},
                       {&Nav::BlackScreenCanvas, true},
                       {&Nav::MainControllerCanvas, false},
                       {&Nav::TriggerCube2, false},
                       {&Nav::SniperScopePostPro1, false},
                       {&Nav::SniperScopePostPro2, false},
                       {&Nav::SniperScopePostPro3, false},
                       {&Nav::MainPostPro, true}}},
         .view = View::Off,
         .extra = &Nav::begin_gerogan_cinematic,
         .next = "Wait21"},
        {.name = "Wait21",
         .wait = 28,
         .switches = {{{&Nav::GeroganCinematic, false},
                       {&Nav::GeroganCinematicCamera, false},
                       {&Nav::GeroganCharacters, false},
                       {&Nav::BlackScreenCanvas, false},
                       {&Nav::MainControllerCanvas, true},
                       {&Nav::ShootButton, true}}},
         .view = View::On,
         .extra = &Nav::show_guide_text_3},
        {.name = "FighterJetLandingCinematicPlayDelay",
         .wait = 1,
         .switches = {{{&Nav::BlackScreenCanvas2, false},
                       {&Nav::FighterJetLandingCinematic, true},
                       {&Nav::GeroganCinematicCamera, true},
                       {&Nav::GeroganCharacters, true},
                       {&Nav::BlackScreenCanvas, true},
                       {&Nav::TriggerCube2, false},
                       {&Nav::SniperScopePostPro1, false},
                       {&Nav::SniperScopePostPro2, false},
                       {&Nav::SniperScopePostPro3, false},
                       {&Nav::MainPostPro, true},
                       {&Nav::Su27JetObject, true}}},
         .view = View::Off,
         .fog_density = 0.0035f,
         .base_map_distance = 200,
         .next = "FighterJetLandingCinematicFinishDelay"},
        {.name = "FighterJetLandingCinematicFinishDelay",
         .wait = 38,
         .switches = {{{&Nav::FighterJetLandingCinematic, false},
                       {&Nav::GeroganCinematicCamera, false},
                       {&Nav::GeroganCharacters, false},
                       {&Nav::BlackScreenCanvas, false},
                       {&Nav::MainControllerCanvas, true},
                       {&Nav::Su27JetObject, false}}},
         .view = View::On,
         .fog_density = 0.008f,
         .base_map_distance = 100},
        {.name = "BombPlant1CinematicPlayDelay",
         .wait = 1,
         .switches = {{{&Nav::BlackScreenCanvas2, false},
                       {&Nav::BombPlantCinematic1, true},
                       {&Nav::GeroganCinematicCamera, true},
                       {&Nav::GeroganCharacters, true},
                       {&Nav::JeepObj, false},
                       {&Nav::BlackScreenCanvas, true},
                       {&Nav::MainControllerCanvas, false},
                       {&Nav::TriggerCube3, false},
                       {&Nav::SniperScopePostPro1, false},
                       {&Nav::SniperScopePostPro2, false},
                       {&Nav::SniperScopePostPro3, false},
                       {&Nav::MainPostPro, true}}},
         .view = View::Off,
         .fog_density = 0.004f,
         .next = "BombPlant1CinematicFinishDelay"},
        {.name = "BombPlant1CinematicFinishDelay",
         .wait = 14.25f,
         .switches = {{{&Nav::BombPlantCinematic1, false},
                       {&Nav::GeroganCinematicCamera, false},
                       {&Nav::GeroganCharacters, false},
                       {&Nav::JeepObj, true},
                       {&Nav::BlackScreenCanvas, false},
                       {&Nav::MainControllerCanvas, true}}},
         .view = View::On,
         .extra = &Nav::leave_for_t48,
         .fog_density = 0.008f},
        {.name = "BombPlant2CinematicPlayDelay",
         .wait = 1,
         .switches = {{{&Nav::BlackScreenCanvas2, false},
                       {&Nav::BombPlantCinematic2, true},
                       {&Nav::GeroganCinematicCamera, true},
                       {&Nav::GeroganCharacters, true},
                       {&Nav::JeepObj, false},
                       {&Nav::WhiteScreenCanvas, true},
                       {&Nav::BlackScreenCanvas, true},
                       {&Nav::MainControllerCanvas, false},
                       {&Nav::TriggerCube4, false},
                       {&Nav::SniperScopePostPro1, false},
                       {&Nav::SniperScopePostPro2, false},
                       {&Nav::SniperScopePostPro3, false},
                       {&Nav::MainPostPro, true}}},
         .view = View::Off,
         .extra = &Nav::begin_last_bomb_plant,
         .next = "FinishWinDelay"},
        // Started by no step of the level.
        {.name = "Wait12",
         .wait = 3,
         .switches = {{{&Nav::Player, false},
                       {&Nav::Playercinematic, true},
                       {&Nav::FriendCinematic, true},
                       {&Nav::Helicopter, true},
                       {&Nav::ControllerCanvas, false},
                       {&Nav::BlackScreenCanvas, true},
                       {&Nav::CinematicCamera, true},
                       {&Nav::CinematicShotList, true},
                       {&Nav::SniperScopePostPro1, false},
                       {&Nav::SniperScopePostPro2, false},
                       {&Nav::SniperScopePostPro3, false},
                       {&Nav::MainPostPro, true},
                       {&Nav::Dust, true}}}},
    };
    return kSteps;
}

// ---- the route --------------------------------------------------------------------------------------------

std::span<const Nav::RouteWaypoint> Nav::route() {
    static const RouteWaypoint kRoute[] = {
        {&Nav::Dis1, &Nav::T1, "T1"},    {&Nav::Dis2, &Nav::T2, "T2"},
        {&Nav::Dis3, &Nav::T3, "T3"},    {&Nav::Dis4, &Nav::T4, "T4"},
        {&Nav::Dis5, &Nav::T5, "T5"},    {&Nav::Dis6, &Nav::T6, "T6"},
        {&Nav::Dis7, &Nav::T7, "T7"},    {&Nav::Dis8, &Nav::T8, "T8"},
        {&Nav::Dis9, &Nav::T9, "T9"},    {&Nav::Dis10, &Nav::T10, "T10"},
        {&Nav::Dis11, &Nav::T11, "T11"}, {&Nav::Dis115, &Nav::T115, "T115"},
        {&Nav::Dis12, &Nav::T12, "T12"}, {&Nav::Dis13, &Nav::T13, "T13"},
        {&Nav::Dis14, &Nav::T14, "T14"}, {&Nav::Dis15, &Nav::T15, "T15", false},
        {&Nav::Dis16, &Nav::T16, "T16"}, {&Nav::Dis17, &Nav::T17, "T17"},
        {&Nav::Dis18, &Nav::T18, "T18"}, {&Nav::Dis19, &Nav::T19, "T19"},
        {&Nav::Dis20, &Nav::T20, "T20"}, {&Nav::Dis21, &Nav::T21, "T21"},
        {&Nav::Dis22, &Nav::T22, "T22"}, {&Nav::Dis23, &Nav::T23, "T23"},
        {&Nav::Dis24, &Nav::T24, "T24"}, {&Nav::Dis25, &Nav::T25, "T25"},
        {&Nav::Dis26, &Nav::T26, "T26"}, {&Nav::Dis27, &Nav::T27, "T27"},
        {&Nav::Dis28, &Nav::T28, "T28"}, {&Nav::Dis29, &Nav::T29, "T29"},
        {&Nav::Dis30, &Nav::T30, "T30"}, {&Nav::Dis31, &Nav::T31, "T31"},
        {&Nav::Dis32, &Nav::T32, "T32"}, {&Nav::Dis33, &Nav::T33, "T33"},
        {&Nav::Dis34, &Nav::T34, "T34"}, {&Nav::Dis35, &Nav::T35, "T35"},
        {&Nav::Dis36, &Nav::T36, "T36"}, {&Nav::Dis37, &Nav::T37, "T37"},
        {&Nav::Dis38, &Nav::T38, "T38"}, {&Nav::Dis39, &Nav::T39, "T39"},
        {&Nav::Dis40, &Nav::T40, "T40"}, {&Nav::Dis41, &Nav::T41, "T41"},
        {&Nav::Dis42, &Nav::T42, "T42"}, {&Nav::Dis43, &Nav::T43, "T43"},
        {&Nav::Dis44, &Nav::T44, "T44"}, {&Nav::Dis45, &Nav::T45, "T45"},
        {&Nav::Dis46, &Nav::T46, "T46"}, {&Nav::Dis47, &Nav::T47, "T47"},
        {&Nav::Dis48, &Nav::T48, "T48"}, {&Nav::Dis49, &Nav::T49, "T49"},
        {&Nav::Dis50, &Nav::T50, "T50"}, {&Nav::Dis51, &Nav::T51, "T51"},
        {&Nav::Dis52, &Nav::T52, "T52"}, {&Nav::Dis53, &Nav::T53, "T53"},
        {&Nav::Dis54, &Nav::T54, "T54"}, {&Nav::Dis55, &Nav::T55, "T55"},
        {&Nav::Dis56, &Nav::T56, "T56"},
    };
    return kRoute;
}

// ---- start-up ----------------------------------------------------------------------------------------

FirstLevelNewFriendNav::FirstLevelNewFriendNav() = default;
FirstLevelNewFriendNav::~FirstLevelNewFriendNav() = default;

WaypointDistances& FirstLevelNewFriendNav::distances() {
    if (!distances_) {
        std::vector<WaypointDistances::Row> rows = {{&DisP, &Player, "Player"}};
        for (const RouteWaypoint& w : route())
            rows.push_back({&(this->*w.distance), &(this->*w.waypoint), w.name});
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
    if (Animator* anim = FriendAnim.get()) anim->set_bool("Run", true);
    set_speed(kRunSpeed);
    // 2. Every once-only latch.
    for (const Station& s : stations()) {
        if (s.latch) this->*s.latch = true;
        if (s.once) this->*s.once = true;
    }
    DoForOneTime2 = true;
    DoForOnceTargetIndicator1 = true;
    // 3. The distance refresh.
    distances();
    distances_->start([this] { after_distance_refresh(); });
    // 4. Music, guide texts, praise.
    CanStopAudioSrc1 = CanPlayAudioSrc2 = CanStopAudioSrc2 = CanPlayAudioSrc3 = CanStopAudioSrc3 = false;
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
    FriendIndicator = find_object(kFriendIndicatorName);
    set_active_if_set(FriendIndicator, false);
    // 6. The water effect's timer.
    start_routine(WaterParticleActiveDelay());
    // 7. The airplane guards' components.
    for (const Guard& g : kGuards) {
        GameObject* guard = get_or_report(*this, this->*g.soldier, g.soldier_name,
                                          "this airplane guard is not watched, and the final trigger volume "
                                          "comes back only at a count of 6");
        this->*g.ai = guard ? guard->get_component<ThirdLevelEnemyFirstLevelNew>() : nullptr;
        this->*g.animator = guard ? guard->get_component<Animator>() : nullptr;
    }
    // 8.
    DisableTriggerCube4ForOnce = EnableTriggerCube4ForOnce = true;
    LastEnemiesNearAirPlaneSawPlayer = false;
}

// ---- the distance refresh's own work -------------------------------------------------------------------

void FirstLevelNewFriendNav::after_distance_refresh() {
    set_active_if_set(FriendIndicator, DisP > kIndicatorDistance);
    report_unreachable_station();

    // Part one stays armed after the guards have died: a dead guard's animator is off (its reads
    // give the defaults) and its Saw no longer turns true.
    if (DisableTriggerCube4ForOnce) {
        bool noticed = false;
        for (const Guard& g : kGuards)
            if (const auto* ai = (this->*g.ai).get(); ai && ai->Saw) noticed = true;
        for (const Guard& g : kGuards)
            if (const Animator* anim = (this->*g.animator).get(); anim && anim->get_bool("LookingAround"))
                noticed = true;
        if (noticed) {
            set_active_if_set(TriggerCube4, false);
            DisableTriggerCube4ForOnce = false;
            set_active_if_set(KillSoldiersNearPlaneText, true);
            LastEnemiesNearAirPlaneSawPlayer = true;
        }
    }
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
    if (!agent || !agent->has_path() || !agent->has_arrived()) return;
    for (const Station& s : stations()) {
        if (this->*s.distance <= s.radius) continue;
        for (const RouteWaypoint& w : route()) {
            if (w.distance != s.distance) continue;
            const GameObject* waypoint = (this->*w.waypoint).get();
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
    music_step(Time::delta_time());
    station_pass();
}

void FirstLevelNewFriendNav::station_pass() {
    for (const Station& s : stations()) {
        if (this->*s.distance > s.radius) continue;
        if (s.latch && !(this->*s.latch)) continue;
        switch (s.kind) {
            case K::Move:
                move_station(s);
                break;
            case K::SingleAmbush:
                single_ambush(s);
                break;
            case K::PairWithTrigger:
                station15_trigger_test();
                pair_ambush(s);
                break;
            case K::PairAmbush:
                pair_ambush(s);
                break;
            case K::WaitForPlayer:
                wait_for_player(s);
                break;
            case K::TriggerGated:
                trigger_gated(s);
                break;
            case K::KnifeKill:
                knife_kill();
                break;
        }
        if (s.ends_pass) return;
    }
}

// ---- the station kinds -----------------------------------------------------------------------------------

void FirstLevelNewFriendNav::move_station(const Station& s) {
    move(s.dest, s.speed, s.pose, s.stance);
}

void FirstLevelNewFriendNav::single_ambush(const Station& s) {
    set_speed(0);
    set_pose(s.hold_pose);
    set_stance(s.hold_stance);
    if (exists_alive(this->*s.first) && DisP < kGuideTextDistance) show_guide_text(s.guide_text);
    if (!exists_dead(this->*s.first)) return;
    start_step(s.next_leg);
    start_routine(Wait24());
    this->*s.latch = false;
}

void FirstLevelNewFriendNav::pair_ambush(const Station& s) {
    set_speed(0);
    set_pose(s.hold_pose);
    if (s.idle_off)
        if (Animator* anim = FriendAnim.get()) anim->set_bool("Idle", false);
    set_stance(s.hold_stance);
    aim_at(this->*s.aim);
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
    if (DisP >= kCatchUpDistance) return;
    move(s.dest, kCrouchRunSpeed, Pose::CrouchRun, Stance::Unchanged);
    this->*s.latch = false;
    if (s.extra) (this->*s.extra)();
}

void FirstLevelNewFriendNav::trigger_gated(const Station& s) {
    set_speed(0);
    set_pose(s.hold_pose);
    GameObject* volume = (this->*s.trigger).get();
    const auto* trigger = volume ? volume->get_component<FirstLevelNewTrigger>() : nullptr;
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
    this->*s.once = false;
    set_active_if_set(BlackScreenCanvas2, true);
    start_step(s.cinematic);
    if (s.extra) (this->*s.extra)();
}

void FirstLevelNewFriendNav::knife_kill() {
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
            start_routine(Wait1());
            start_routine(Wait2());
            start_routine(Wait3());
            set_active_if_set(PlayerTrigger2Cube, false);
            DoForOneTime = false;
        }
    }
    if (DoForOneTime2) set_active_if_set(TriggerCube2, true);
}

void FirstLevelNewFriendNav::station15_trigger_test() {
    GameObject* volume = TriggerCube2.get();
    const auto* trigger = volume ? volume->get_component<FirstLevelNewTrigger>() : nullptr;
    if (!trigger || !trigger->PlayerEnter || !DoForOneTime2) return;
    set_active_if_set(DyingEnemy, false);
    set_active_if_set(BlackScreenCanvas2, true);
    DoForOneTime2 = false;
    start_routine(Wait20());
}

// ---- what single stations add ------------------------------------------------------------------------

void FirstLevelNewFriendNav::mark_jet_landing_trigger() {
    if (!DoForOnceTargetIndicator1) return;
    DoForOnceTargetIndicator1 = false;
    if (GameObject* holder = UIIndicatorManager.get())
        if (auto* registry = holder->get_component<UIController>())
            registry->AddTargetIndicator2(TriggerCube.get());
}

void FirstLevelNewFriendNav::leave_for_jet_landing() {
    if (GameObject* indicator = find_object(kTriggerCubeIndicatorName)) indicator->set_active(false);
    set_active_if_set(MainControllerCanvas, false);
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
const char* waypoint_name(ObjectField waypoint) {
    for (const Nav::RouteWaypoint& w : Nav::route())
        if (w.waypoint == waypoint) return w.name;
    return "a waypoint";
}
}  // namespace

void FirstLevelNewFriendNav::move(ObjectField dest, float speed, Pose pose, Stance stance) {
    if (dest) set_destination(this->*dest, waypoint_name(dest));
    if (speed >= 0) set_speed(speed);
    set_pose(pose);
    set_stance(stance);
}

void FirstLevelNewFriendNav::set_destination(const Ref<GameObject>& waypoint, const char* field) {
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
    const unsigned bits = kPoseTable[static_cast<size_t>(pose)];
    for (size_t i = 0; i < kPoseParameters.size(); ++i) anim->set_bool(kPoseParameters[i], (bits >> i) & 1u);
}

void FirstLevelNewFriendNav::set_stance(Stance stance) {
    if (stance == Stance::Unchanged) return;
    const bool standing = stance == Stance::Standing;
    if (Collider* c = FriendCollider1.get()) c->set_enabled(standing);
    if (Collider* c = FriendCollider2.get()) c->set_enabled(!standing);
}

void FirstLevelNewFriendNav::aim_at(const Ref<GameObject>& soldier) {
    if (AimIK* aim = aim_.get()) aim->target = soldier;
}

void FirstLevelNewFriendNav::start_step(const char* name) {
    if (name) start_routine(name);
}

// ---- guide texts -----------------------------------------------------------------------------------

void FirstLevelNewFriendNav::show_guide_text(int number) {
    if (number < 1 || number > 12) return;
    bool& flag = this->*kGuideTextFlags[number - 1];
    if (!flag) return;
    set_active_if_set(this->*kGuideTexts[number - 1], true);
    start_routine(Wait22());
    flag = false;
}

Routine FirstLevelNewFriendNav::Wait22() {
    co_await wait_seconds(7);
    for (ObjectField text : kGuideTexts) set_active_if_set(this->*text, false);
}

// ---- praise ----------------------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::Wait24() {
    co_await wait_seconds(1.5f);
    if (!CanSayGoodShotSound) co_return;
    int clip = 0;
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

void fade_in(AudioSource& music, bool play, bool stop, bool& once, float& progress, float dt) {
    if (!play || music.volume() == 1 || stop) return;
    if (once) {
        music.play();
        once = false;
    }
    music.set_volume(fade_step(progress, dt / kFadeInSeconds, 0, kMusicVolume));
}

void fade_out(AudioSource& music, bool stop, float& progress, float from, float dt) {
    if (!stop || music.volume() == 0) return;
    music.set_volume(fade_step(progress, dt / kFadeOutSeconds, from, 0));
}

}  // namespace

void FirstLevelNewFriendNav::music_step(float dt) {
    static constexpr const char* kSilent = "that music is not faded";
    if (AudioSource* one = get_or_report(*this, AudioSrc1, "AudioSrc1", kSilent)) {
        fade_out(*one, CanStopAudioSrc1, lerptime1, kMusicOneVolume, dt);
        if (one->volume() == 0) one->set_enabled(false);
    }
    if (AudioSource* two = get_or_report(*this, AudioSrc2, "AudioSrc2", kSilent)) {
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
    Friend_Health_Bar(static_cast<float>(Friend_Health) / Max_Friend_Health);
}

void FirstLevelNewFriendNav::Friend_Health_Bar(float FriendHealth) {
    GameObject* bar =
        get_or_report(*this, FriendHealthBarObj, "FriendHealthBarObj", "the ally's bar is not redrawn");
    if (!bar) return;
    bar->set_local_scale(Vec3(FriendHealth, 1, bar->local_scale().z));
}

// ---- the knife kill's steps ------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::Wait1() {
    co_await wait_seconds(2.1f);
    if (Animator* anim = FriendAnim.get()) anim->set_bool("Stabbing", true);
    start_routine(Wait26());
}

Routine FirstLevelNewFriendNav::Wait26() {
    co_await wait_seconds(0.5f);
    if (AudioSource* a = KnifeStabAudioSrc.get()) a->play();
    start_routine(Wait27());
    start_routine(Wait28());
}

Routine FirstLevelNewFriendNav::Wait27() {
    co_await wait_seconds(0.4f);
    if (AudioSource* a = EnemyDeathAudioSrc.get()) a->play();
}

Routine FirstLevelNewFriendNav::Wait28() {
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
    CanStopAudioSrc1 = true;
}

// ---- the next legs -------------------------------------------------------------------------------------

Routine FirstLevelNewFriendNav::next_leg(int row) {
    const NextLeg& leg = next_legs()[static_cast<size_t>(row)];
    co_await wait_seconds(leg.wait);
    set_destination(this->*leg.dest, waypoint_name(leg.dest));
    set_speed(leg.speed);
    set_pose(leg.pose);
    if (leg.idle_off)
        if (Animator* anim = FriendAnim.get()) anim->set_bool("Idle", false);
    if (leg.clear_aim)
        if (AimIK* aim = aim_.get()) aim->target = nullptr;
    set_stance(Stance::Standing);
    if (leg.bridge_on) set_active_if_set(BridgeColliders, true);
}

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
    const CinematicStep& step = cinematic_steps()[static_cast<size_t>(row)];
    co_await wait_seconds(step.wait);
    for (const Switch& s : step.switches)
        if (s.object) set_active_if_set(this->*s.object, s.on);
    if (step.view != View::Keep) {
        const bool on = step.view == View::On;
        if (GameObject* view =
                get_or_report(*this, PlayerCamera, "PlayerCamera", "the player's view stays as it is")) {
            if (auto* camera = view->get_component<Camera>()) camera->set_enabled(on);
            if (auto* listener = view->get_component<AudioListener>()) listener->set_enabled(on);
        }
    }
    if (step.extra) (this->*step.extra)();
    if (step.fog_density >= 0) RenderSettings::current().fog_density = step.fog_density;
    if (step.base_map_distance >= 0) {
        GameObject* holder = get_or_report(*this, TerrainObj, "TerrainObj", "the terrain keeps its settings");
        if (auto* terrain = holder ? holder->get_component<Terrain>() : nullptr)
            terrain->base_map_distance = step.base_map_distance;
    }
    start_step(step.next);
}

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
    CanPlayAudioSrc2 = true;
}

void FirstLevelNewFriendNav::show_guide_text_3() {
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
    if (LastEnemiesNearAirPlaneSawPlayer) set_active_if_set(Enemies, false);
}

Routine FirstLevelNewFriendNav::FinishWinDelay() {
    co_await wait_seconds(75.5f);
    run_story_win(*this, {MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinManager},
                  [this] { set_active_if_set(WhiteScreenCanvas, false); });
}

// ---- the water effect and the steps nothing starts ------------------------------------------------------

Routine FirstLevelNewFriendNav::WaterParticleActiveDelay() {
    co_await wait_seconds(6);
    set_active_if_set(WaterPartcile, true);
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
    const int samples = std::max(1, static_cast<int>(length / 0.05f));
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= samples; ++i) {
        const Vec3 at = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
        if (skip > 0 && distance(at, a) <= skip) continue;
        nearest = std::min(nearest, distance(at, p));
    }
    return nearest;
}

}  // namespace

void FirstLevelNewFriendNav::route_problems(std::vector<std::string>& broken) const {
    std::vector<const RouteWaypoint*> legs;
    for (const RouteWaypoint& w : route())
        if (w.on_route) legs.push_back(&w);
    const auto index_of = [&](float Nav::*distance_field) -> int {
        for (size_t i = 0; i < legs.size(); ++i)
            if (legs[i]->distance == distance_field) return static_cast<int>(i);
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
        if (s.latch) continue;
        const int at = index_of(s.distance);
        const GameObject* own = at >= 0 ? (this->*legs[static_cast<size_t>(at)]->waypoint).get() : nullptr;
        if (!own) continue;
        // The legs after the one that leaves this station's waypoint.
        for (size_t j = static_cast<size_t>(at) + 1; j + 1 < legs.size(); ++j) {
            const GameObject* from = (this->*legs[j]->waypoint).get();
            const GameObject* to = (this->*legs[j + 1]->waypoint).get();
            if (!from || !to) continue;
            // Near the start of a leg a later move station of its own acts after this one and wins.
            const Station* start = station_at(static_cast<int>(j));
            const float covered = start && start->kind == K::Move && !start->latch ? start->radius : 0;
            const float d = leg_distance(own->position(), from->position(), to->position(), covered);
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

void FirstLevelNewFriendNav::guard_problems(const GameObject& content,
                                            std::vector<std::string>& broken) const {
    const GameObject* ally = &game_object();
    for (const Guard& g : kGuards) {
        const GameObject* guard = (this->*g.soldier).get();
        if (!guard) {
            broken.push_back(fmt::format(
                "{}: not set; the final trigger volume needs all six airplane guards", g.soldier_name));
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
    for (const auto* soldier : content.get_components_in_children<ThirdLevelEnemyFirstLevelNew>(true))
        if (soldier->LastEnemyNearAirPlane && soldier->FriendSoldierObj.get() == ally) ++counted;
    if (counted != kAirplaneGuards)
        broken.push_back(
            fmt::format("DeadLastEnemiesNumberNearAirplane: {} soldiers count for this ally; the final "
                        "trigger volume comes back at a count of exactly {}",
                        counted, kAirplaneGuards));
}

void FirstLevelNewFriendNav::praise_problems(std::vector<std::string>& broken) const {
    if (GoodShotSounds.size() < 2)
        broken.push_back(
            fmt::format("GoodShotSounds: holds {} clip(s); the praise needs the head-shot line "
                        "(clip 0) and at least one other",
                        GoodShotSounds.size()));
    for (size_t i = 0; i < GoodShotSounds.size(); ++i)
        if (!GoodShotSounds[i]) broken.push_back(fmt::format("GoodShotSounds[{}]: not set", i));
}

}  // namespace fps
