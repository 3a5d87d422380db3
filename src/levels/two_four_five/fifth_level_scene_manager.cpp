/*
 * Drives the level's music and raises the hostage point from one table of rows, walked on each
 * physics step. A row passes its gate first, then its kill-count bounds, and then moves its
 * track's volume one step towards the end value. The routines cover what is timed outside the
 * table: Wait1 starts track 1, Wait2 plays a background sound, and Wait3 opens the gate for track
 * 5. Rows and routines meet in the component's flags, with the DoForOnce ones keeping one-time
 * steps from repeating.
 */
#include "levels/two_four_five/fifth_level_scene_manager.h"

#include "levels/two_four_five/drone_cinematic_manager.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "levels/two_four_five/next_enemy_instantiate_active.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "progress/audio_manager.h"
#include "progress/fade_step.h"
#include "progress/ui_controller.h"

namespace fps {

namespace {

using Self = FifthLevelSceneManager;
using Gate = Self::Gate;
using Counter = Self::Counter;

// Rates are progress per second. At a 0.02 s step a fade-in gains 0.0025 a step and needs 400
// steps; a fade-out gains 0.005 and needs 200.
constexpr float kFadeIn = 0.125f;  // 8 s of steps
constexpr float kFadeOut = 0.25f;  // 4 s of steps
constexpr int kNoBound = -1;

// One row of the music table. A fade row runs on a step on which its gate holds, its counter
// meets the bound (at most / exactly) and its track is not yet at the fade's end volume.
struct Row {
    Gate gate;
    Counter counter;
    int at_most;   // kNoBound: none
    int equals;    // kNoBound: none
    int at_least;  // kNoBound: none (the hostage point's row)
    const char* track;
    Ref<AudioSource> Self::*source;
    float Self::*progress;
    float from, to, rate;
    // Null where the row must not start the track: fade-outs only lower it, and track 1 is started
    // by Wait1.
    bool Self::*once;  // the once-flag of the row's first step: it plays the track (or raises the point)
    bool starts_track5_delay;
    const char* log;
};

// A track's two rows have bounds that never overlap, such as at most 7 and exactly 8 for track 1,
// so they cannot pull its volume both ways on one step. Track 4 has no fade-out row.
const Row kMusic[] = {
    {Gate::Landed, Counter::Level, 7, kNoBound, kNoBound, "AudioSrc1", &Self::AudioSrc1, &Self::lerptime, 0,
     1, kFadeIn, nullptr, false, "IncreaseVolume"},
    {Gate::None, Counter::Level, kNoBound, 8, kNoBound, "AudioSrc1", &Self::AudioSrc1, &Self::lerptime2, 1, 0,
     kFadeOut, nullptr, false, "DecreaseVolume"},
    {Gate::Gate6Reached, Counter::Level, 13, kNoBound, kNoBound, "AudioSrc2", &Self::AudioSrc2,
     &Self::lerptime3, 0, 1, kFadeIn, &Self::DoForOnce2, false, "IncreaseVolume2"},
    {Gate::None, Counter::Level, kNoBound, 14, kNoBound, "AudioSrc2", &Self::AudioSrc2, &Self::lerptime4, 1,
     0, kFadeOut, nullptr, false, "DecreaseVolume2"},
    {Gate::Gate7Reached, Counter::Level, 16, kNoBound, kNoBound, "AudioSrc3", &Self::AudioSrc3,
     &Self::lerptime5, 0, 1, kFadeIn, &Self::DoForOnce3, false, "IncreaseVolume3"},
    {Gate::None, Counter::Level, kNoBound, 17, kNoBound, "AudioSrc3", &Self::AudioSrc3, &Self::lerptime6, 1,
     0, kFadeOut, nullptr, false, "DecreaseVolume3"},
    // The hostage point: once the count has reached 17, even if two deaths on one step carried it
    // past 17 before this director looked.
    {Gate::None, Counter::Level, kNoBound, kNoBound, Self::kHostagePointKills, nullptr, nullptr, nullptr, 0,
     0, 0, &Self::DoForOnce6, false, nullptr},
    {Gate::HostageTakerDead, Counter::Level, kNoBound, kNoBound, kNoBound, "AudioSrc4", &Self::AudioSrc4,
     &Self::lerptime7, 0, 0.75f, kFadeIn, &Self::DoForOnce4, true, "IncreaseVolume4"},
    {Gate::Track5Allowed, Counter::Escort, 17, kNoBound, kNoBound, "AudioSrc5", &Self::AudioSrc5,
     &Self::lerptime8, 0, 0.8f, kFadeIn, &Self::DoForOnce5, false, "IncreaseVolume5"},
    {Gate::None, Counter::Escort, kNoBound, 18, kNoBound, "AudioSrc5", &Self::AudioSrc5, &Self::lerptime9,
     0.8f, 0, kFadeOut, nullptr, false, "DecreaseVolume6"},
};

}  // namespace

// Both routines wait before they touch anything, so the flags are armed in time although they are
// set last. This also overwrites any flag values stored with the component.
void FifthLevelSceneManager::start() {
    start_routine(Wait1());
    start_routine(Wait2());
    DoForOnce1 = DoForOnce2 = DoForOnce3 = DoForOnce4 = DoForOnce5 = DoForOnce6 = true;
}

// The loop keeps waking after the landing, and DoForOnce1 turns the later wakes into no-ops. The
// table's first row can raise the volume before play is called: with the landing 0.3 s after a
// wake, play follows 0.7 s later, when lerptime is near 0.09.
Routine FifthLevelSceneManager::Wait1() {
    for (;;) {
        co_await wait_seconds(kLandingPollPeriod);
        if (HelicopterLand && DoForOnce1) {
            if (AudioSource* track = get_or_report(*this, AudioSrc1, "AudioSrc1", "track 1 never plays"))
                track->play();
            DoForOnce1 = false;
        }
    }
}

Routine FifthLevelSceneManager::Wait2() {
    co_await wait_seconds(kBackgroundSoundDelay);
    if (AudioManager* table = find_object_of_type<AudioManager>())
        table->Play("BackGroundSound2");
    else
        report_missing_once(*this, "AudioManager",
                            "no sound table in the scene; \"BackGroundSound2\" is not played");
}

// Started by track 4's first fade step. Nothing here clears the flag again, so the gate stays open
// from then on.
Routine FifthLevelSceneManager::Wait3() {
    co_await wait_seconds(kTrack5Delay);
    CanPlayAudioSrc5 = true;
}

// False covers both a missing link and a gate not yet reached, so a broken reference holds back
// one track and leaves the others running.
bool FifthLevelSceneManager::gate_reached(const Ref<GameObject>& gate, const char* field) {
    GameObject* holder = get_or_report(*this, gate, field, "its music track never starts");
    auto* check = holder ? holder->get_component<NextEnemyInstantiateActive>() : nullptr;
    if (holder && !check)
        report_missing_component(*this, field, *holder, "NextEnemyInstantiateActive",
                                 "its music track never starts");
    return check && check->PlayerReached;
}

bool FifthLevelSceneManager::gate_holds(Gate gate) {
    switch (gate) {
        case Gate::Landed:
            return HelicopterLand;
        case Gate::Gate6Reached:
            return gate_reached(Instantiate6, "Instantiate6");
        case Gate::Gate7Reached:
            return gate_reached(Instantiate7, "Instantiate7");
        case Gate::HostageTakerDead: {
            GameObject* holder = get_or_report(*this, HostageEnemy, "HostageEnemy", "track 4 never starts");
            auto* taker = holder ? holder->get_component<FifthLevelGeroganEnemy>() : nullptr;
            if (holder && !taker)
                report_missing_component(*this, "HostageEnemy", *holder, "FifthLevelGeroganEnemy",
                                         "track 4 never starts");
            // Health is read directly, so track 4 can start on the first physics step after the
            // fatal hit, without waiting for the commander's own poll.
            return taker && taker->EnemyHealth <= 0;
        }
        case Gate::Track5Allowed:
            return CanPlayAudioSrc5;
        case Gate::None:
            return true;
    }
    return false;
}

// A missing escort counts as 0 kills, which meets the bound of at most 17 but not that of exactly
// 18: track 5 still fades in and does not fade out.
int FifthLevelSceneManager::count(Counter counter) {
    if (counter == Counter::Level) return DeadEnemiesNumber;
    GameObject* holder =
        get_or_report(*this, DroneSceneManager, "DroneSceneManager", "track 5 follows no escort kills");
    auto* escort = holder ? holder->get_component<DroneCinematicManager>() : nullptr;
    if (holder && !escort)
        report_missing_component(*this, "DroneSceneManager", *holder, "DroneCinematicManager",
                                 "track 5 follows no escort kills");
    return escort ? escort->DeadEnemies : 0;
}

void FifthLevelSceneManager::fixed_update() {
    const float dt = Time::fixed_delta_time();
    for (const Row& row : kMusic) {
        if (!gate_holds(row.gate)) continue;
        // The escort's count is read only where the row's gate already holds, so that a scene
        // without the escort is not asked for it before track 5 is allowed.
        const bool counted = row.at_most != kNoBound || row.equals != kNoBound || row.at_least != kNoBound;
        const int n = counted ? count(row.counter) : 0;
        // With 8 kills, the row bounded at 7 is skipped, the row for exactly 8 runs, and the row
        // bounded at 13 runs too if its gate is reached, so track 1 falls while track 2 rises.
        if (row.at_most != kNoBound && n > row.at_most) continue;
        if (row.equals != kNoBound && n != row.equals) continue;
        if (row.at_least != kNoBound && n < row.at_least) continue;
        // The hostage point's row has no track, so it must leave before the lookup below, which
        // would go through a null member pointer.
        if (!row.source) {
            if (this->*row.once) raise_hostage_point();
            continue;
        }
        AudioSource* track = get_or_report(*this, this->*row.source, row.track, "its fades are skipped");
        // Reaching the end volume exactly ends the fade. The test stands before play, so a track
        // already at that volume is not started by this row.
        if (!track || track->volume() == row.to) continue;
        // Clearing the flag in the same step keeps the track from restarting on each step and
        // Wait3 from being started twice.
        if (row.once && this->*row.once) {
            track->play();
            if (row.starts_track5_delay) start_routine(Wait3());
            this->*row.once = false;
        }
        // The fixed step shrinks in the breach's slow motion, so fades follow game time: at a time
        // scale of 0.2 the step is 0.004 s and a fade-in gains 0.0005.
        track->set_volume(fade_step(this->*row.progress, dt * row.rate, row.from, row.to));
        log_info("{}", row.log);
    }
}

void FifthLevelSceneManager::raise_hostage_point() {
    GameObject* point = get_or_report(*this, HostageCinematicCylinder, "HostageCinematicCylinder",
                                      "the hostage point is not shown");
    if (point) point->set_active(true);
    GameObject* holder =
        get_or_report(*this, UIindicatorManager, "UIindicatorManager", "the hostage point gets no indicator");
    if (holder) {
        holder->set_active(true);
        if (auto* registry = holder->get_component<UIController>())
            registry->AddTargetIndicator6(point);
        else
            report_missing_component(*this, "UIindicatorManager", *holder, "UIController",
                                     "the hostage point gets no indicator");
    }
    // Cleared even when a reference was missing, so the failed step is not repeated on each
    // physics step.
    DoForOnce6 = false;
}

void FifthLevelSceneManager::reflect(TypeBuilder<FifthLevelSceneManager>& t) {
    FPS_FIELD(t, DeadEnemiesNumber);
    FPS_FIELD(t, HelicopterLand);
    FPS_FIELD(t, CanPlayAudioSrc5);
    FPS_FIELD(t, AudioSrc1);
    FPS_FIELD(t, AudioSrc2);
    FPS_FIELD(t, AudioSrc3);
    FPS_FIELD(t, AudioSrc4);
    FPS_FIELD(t, AudioSrc5);
    FPS_FIELD(t, Instantiate6);
    FPS_FIELD(t, Instantiate7);
    FPS_FIELD(t, HostageEnemy);
    FPS_FIELD(t, DroneSceneManager);
    FPS_FIELD(t, HostageCinematicCylinder);
    FPS_FIELD(t, UIindicatorManager);
    FPS_FIELD(t, lerptime);
    FPS_FIELD(t, lerptime2);
    FPS_FIELD(t, lerptime3);
    FPS_FIELD(t, lerptime4);
    FPS_FIELD(t, lerptime5);
    FPS_FIELD(t, lerptime6);
    FPS_FIELD(t, lerptime7);
    FPS_FIELD(t, lerptime8);
    FPS_FIELD(t, lerptime9);
    FPS_FIELD(t, DoForOnce1);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, DoForOnce3);
    FPS_FIELD(t, DoForOnce4);
    FPS_FIELD(t, DoForOnce5);
    FPS_FIELD(t, DoForOnce6);
    FPS_ROUTINE(t, Wait1);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
}
FPS_REGISTER_COMPONENT(FifthLevelSceneManager)

}  // namespace fps
