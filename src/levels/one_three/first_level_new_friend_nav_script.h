#pragma once
// The shape of the ally's script: its poses and stances, the kinds of station and the rows of
// the station, next-leg and cinematic tables. Read by the ally's two sources only: the script
// (first_level_new_friend_nav_script.cpp) and the mechanism that runs it.

#include "levels/one_three/first_level_new_friend_nav.h"

#include <array>

namespace fps {

enum class FirstLevelNewFriendNav::Pose {
    Unchanged,
    Run,
    CrouchRun,
    Walk,
    CrouchWalk,
    Crouch,
    CrouchAim,
    Stand,
    Knife
};
enum class FirstLevelNewFriendNav::Stance { Unchanged, Standing, Crouched };

namespace friend_nav {

using Nav = FirstLevelNewFriendNav;
using ObjectField = Ref<GameObject> Nav::*;

constexpr float kRunSpeed = 3.8f;
constexpr float kCrouchRunSpeed = 2.8f;
constexpr float kWalkSpeed = 1.6f;
constexpr float kCrouchWalkSpeed = 1.2f;
constexpr float kUnchanged = -1;

enum class StationKind {
    Move,
    SingleAmbush,
    PairAmbush,
    PairWithTrigger,
    WaitForPlayer,
    TriggerGated,
    KnifeKill
};

struct Switch {
    ObjectField object;
    bool on;
};
enum class View { Keep, Off, On };  // the camera and audio listener on PlayerCamera
constexpr float kKeep = -1;

}  // namespace friend_nav

// One station: the test (a distance at most a radius, with a latch when set) and what its kind
// does. A move station (and the release of a wait-for-player or trigger-gated station) writes
// `dest`, `speed`, `pose` and `stance` where they are set; an ambush, wait or trigger station
// halts in `hold_pose` and `hold_stance` while it runs.
struct FirstLevelNewFriendNav::Station {
    int number;
    float FirstLevelNewFriendNav::*distance;
    float radius;
    bool FirstLevelNewFriendNav::*latch = nullptr;
    friend_nav::StationKind kind = friend_nav::StationKind::Move;
    friend_nav::ObjectField dest = nullptr;
    float speed = friend_nav::kUnchanged;
    Pose pose = Pose::Unchanged;
    Stance stance = Stance::Unchanged;
    Pose hold_pose = Pose::Unchanged;
    Stance hold_stance = Stance::Unchanged;
    // Ambushes: the single soldier or the pair's first-tested one, the pair's second, the one
    // aimed at and the one whose life lets the guide text show.
    friend_nav::ObjectField first = nullptr;
    friend_nav::ObjectField second = nullptr;
    friend_nav::ObjectField aim = nullptr;
    friend_nav::ObjectField text_soldier = nullptr;
    int guide_text = 0;
    const char* next_leg = nullptr;
    bool idle_off = false;
    // Trigger-gated: the volume, the second latch and the cinematic step it starts.
    friend_nav::ObjectField trigger = nullptr;
    bool FirstLevelNewFriendNav::*once = nullptr;
    const char* cinematic = nullptr;
    // What the station adds when it completes (an ambush) or is released (wait, trigger).
    void (FirstLevelNewFriendNav::*extra)() = nullptr;
    bool ends_pass = false;
};

// A timed step that sends the ally on after an ambush: destination, speed and pose of the new leg,
// the standing stance, and the aim given up.
struct FirstLevelNewFriendNav::NextLeg {
    const char* name;
    float wait;
    friend_nav::ObjectField dest;
    float speed;
    Pose pose;
    bool clear_aim = true;
    bool idle_off = false;
    bool bridge_on = false;
};

// A timed step of the in-level cinematics: after `wait`, the switches in order, the player's view,
// the step's own extra, the fog density and the terrain's base-map distance (where set), then the
// next step.
struct FirstLevelNewFriendNav::CinematicStep {
    const char* name;
    float wait;
    std::array<friend_nav::Switch, 14> switches;
    friend_nav::View view = friend_nav::View::Keep;
    void (FirstLevelNewFriendNav::*extra)() = nullptr;
    float fog_density = friend_nav::kKeep;
    float base_map_distance = friend_nav::kKeep;
    const char* next = nullptr;
};

}  // namespace fps
