/*
 * Plays the opening as a table of timed steps. start() launches four of the five routines side by
 * side; each hands its index to timed_step, which sleeps for that row's wait and then passes the
 * index to run_step. run_step reads the row and applies its object switches, fog, sound and model
 * placement. The fifth routine, Wait2, is chained from the hand-over row, so it runs 34.5 + 1 =
 * 35.5 s after the start. A scene object that is missing is reported and skipped while the rest of
 * its row still runs.
 */
#include "levels/two_four_five/fifth_level_first_cinematic_manager.h"

#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "progress/audio_manager.h"

#include <span>

namespace fps {

namespace {

using Self = FifthLevelFirstCinematicManager;

enum class Act { On, Off, Destroy };

// An entry names its target by pointer to member, so the constant tables hold no objects and
// run_step resolves them on the instance that is playing. The string must spell the same field,
// because it is what a missing-reference report is given.
struct Switch {
    Ref<GameObject> Self::*object;
    const char* field;
    Act act;
};

// One timed step: after `wait` seconds its switches, in order, then the fog (if any), the
// sound-table entry (if any), the ally model's placement, and the next step.
struct Step {
    const char* name;
    float wait;
    std::span<const Switch> switches;
    // Zero counts as a real density, since run_step tests for >= 0; a row that must not touch the
    // fog needs a negative value.
    float fog;          // < 0: unchanged
    const char* sound;  // null: none
    bool place_friend;
    // run_step acts on kWait2 alone; another index here starts nothing until a branch for it is
    // added there.
    int next;  // -1: none
};

constexpr Switch kTitleCard[] = {
    {&Self::FirstIntroManagerObj, "FirstIntroManagerObj", Act::On},
    {&Self::FirstIntroUI, "FirstIntroUI", Act::On},
};

// Both sides of the swap happen in one pass, and BlackScreenCanvas3 stays on until kRideBegins
// turns it off a second later. RifleParentObj is destroyed, not switched off, so no later step can
// bring it back.
constexpr Switch kHandOver[] = {
    {&Self::CinematicHelicopter1, "CinematicHelicopter1", Act::Off},
    {&Self::CinematicHelicopter2, "CinematicHelicopter2", Act::Off},
    {&Self::CinematicHelicopter3, "CinematicHelicopter3", Act::Off},
    {&Self::CinematicHelicopter4, "CinematicHelicopter4", Act::Off},
    {&Self::CinematicCamera, "CinematicCamera", Act::Off},
    {&Self::MainPlayerHelicopter, "MainPlayerHelicopter", Act::On},
    {&Self::MainFriendHelicopter, "MainFriendHelicopter", Act::On},
    {&Self::FriendHelicopter2, "FriendHelicopter2", Act::On},
    {&Self::WhiteScreenObj, "WhiteScreenObj", Act::Off},
    {&Self::ThirtyMinAgoTextObj, "ThirtyMinAgoTextObj", Act::Off},
    {&Self::BlackScreenCanvas, "BlackScreenCanvas", Act::Off},
    {&Self::BlackScreenCanvas3, "BlackScreenCanvas3", Act::On},
    {&Self::PlayerCinematicObj, "PlayerCinematicObj", Act::Off},
    {&Self::CloudObj, "CloudObj", Act::Off},
    {&Self::RifleParentObj, "RifleParentObj", Act::Destroy},
};

constexpr Switch kRideBegins[] = {
    {&Self::MainCanvas, "MainCanvas", Act::On},
    {&Self::FirstCinematic, "FirstCinematic", Act::Destroy},
    {&Self::BlackScreenCanvas3, "BlackScreenCanvas3", Act::Off},
};

// Indexes into kSteps: the order here must match the rows below. It is not the numeric order of
// the names, as Wait2 sits last at index 4.
enum StepIndex { kWait, kWait3, kWait4, kFirstIntroActiveDelay, kWait2 };

// Over the whole sequence the fog goes from 0.002 at the start to 0.0008 at 15 s, 0.0015 at 26.5 s
// and back to 0.002 at 34.5 s.
const Step kSteps[] = {
    {"Wait", 34.5f, kHandOver, Self::kOpeningFog, nullptr, false, kWait2},
    {"Wait3", 15, {}, 0.0008f, nullptr, false, -1},
    {"Wait4", 26.5f, {}, 0.0015f, nullptr, false, -1},
    {"FirstIntroActiveDelay", 17, kTitleCard, -1, "BackGroundSound1", false, -1},
    {"Wait2", 1, kRideBegins, -1, nullptr, true, -1},
};

const Vec3 kFriendRidePosition(413.181f, 260.519f, 832.543f);

}  // namespace

void FifthLevelFirstCinematicManager::start() {
    // These four waits run in parallel, each counted from here, so changing one does not shift the
    // others. Only Wait2 moves along with Wait.
    start_routine(Wait());
    start_routine(Wait3());
    start_routine(Wait4());
    start_routine(FirstIntroActiveDelay());
    if (GameObject* hud = get_or_report(*this, MainCanvas, "MainCanvas", "the HUD is not hidden"))
        hud->set_active(false);
    RenderSettings::current().fog_density = kOpeningFog;
}

Routine FifthLevelFirstCinematicManager::Wait() {
    return timed_step(kWait);
}
Routine FifthLevelFirstCinematicManager::Wait2() {
    return timed_step(kWait2);
}
Routine FifthLevelFirstCinematicManager::Wait3() {
    return timed_step(kWait3);
}
Routine FifthLevelFirstCinematicManager::Wait4() {
    return timed_step(kWait4);
}
Routine FifthLevelFirstCinematicManager::FirstIntroActiveDelay() {
    return timed_step(kFirstIntroActiveDelay);
}

Routine FifthLevelFirstCinematicManager::timed_step(int step) {
    const float wait = kSteps[step].wait;
    co_await wait_seconds(wait);
    run_step(step);
}

void FifthLevelFirstCinematicManager::run_step(int index) {
    const Step& step = kSteps[index];
    for (const Switch& s : step.switches) {
        GameObject* o = get_or_report(*this, this->*s.object, s.field, "the cinematic skips it");
        if (!o) continue;
        if (s.act == Act::Destroy)
            destroy(o);
        else
            o->set_active(s.act == Act::On);
    }
    if (step.fog >= 0) RenderSettings::current().fog_density = step.fog;
    if (step.sound) {
        if (AudioManager* table = find_object_of_type<AudioManager>())
            table->Play(step.sound);
        else
            report_missing_once(*this, "AudioManager",
                                "no sound table in the scene; the opening plays no music");
    }
    if (step.place_friend) {
        if (GameObject* model =
                get_or_report(*this, FriendCinematicObj, "FriendCinematicObj", "the ally stays put")) {
            // The position is in world space but the rotation is relative to the parent, so the
            // model ends up facing the way its parent does.
            model->set_position(kFriendRidePosition);
            model->set_local_rotation(quat_identity());
        }
        if (GameObject* child = get_or_report(*this, FriendCinematicChildObj, "FriendCinematicChildObj",
                                              "the ally's child keeps its turn"))
            child->set_local_rotation(quat_identity());
    }
    if (step.next == kWait2) start_routine(Wait2());
}

void FifthLevelFirstCinematicManager::reflect(TypeBuilder<FifthLevelFirstCinematicManager>& t) {
    FPS_FIELD(t, MainPlayerHelicopter);
    FPS_FIELD(t, MainFriendHelicopter);
    FPS_FIELD(t, FriendHelicopter2);
    FPS_FIELD(t, FirstCinematic);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, BlackScreenCanvas);
    FPS_FIELD(t, BlackScreenCanvas3);
    FPS_FIELD(t, MainCanvas);
    FPS_FIELD(t, CinematicHelicopter1);
    FPS_FIELD(t, CinematicHelicopter2);
    FPS_FIELD(t, CinematicHelicopter3);
    FPS_FIELD(t, CinematicHelicopter4);
    FPS_FIELD(t, WhiteScreenObj);
    FPS_FIELD(t, ThirtyMinAgoTextObj);
    FPS_FIELD(t, PlayerCinematicObj);
    FPS_FIELD(t, FriendCinematicObj);
    FPS_FIELD(t, FriendCinematicChildObj);
    FPS_FIELD(t, CloudObj);
    FPS_FIELD(t, RifleParentObj);
    FPS_FIELD(t, FirstIntroManagerObj);
    FPS_FIELD(t, FirstIntroUI);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, FirstIntroActiveDelay);
}
FPS_REGISTER_COMPONENT(FifthLevelFirstCinematicManager)

}  // namespace fps
