/*
 * Runs level three on two clocks that meet in a few shared fields. Wait3 wakes once a second to
 * compare the dead count with the scene's total and to refresh EnemySawMusic from the living
 * soldiers; fixed_update reads the same count and flag to fade four music sources in and out. The
 * pick-up buttons work apart from both, but the taken flags they set decide which indicators the
 * all-dead step adds. Tables of member pointers let one piece of code serve both items and all
 * three background tracks.
 */
#include "levels/one_three/third_level_scene_manager.h"

#include "combat/tags.h"
#include "combat/third_level_enemy.h"
#include "levels/one_three/objects_pick_trigger.h"
#include "levels/one_three/third_level_hostage_cinematic_manager.h"
#include "levels/one_three/third_level_switches.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/data/content_check.h"
#include "progress/fade_step.h"
#include "progress/progress_display.h"
#include "progress/ui_controller.h"

#include <fmt/format.h>

#include <array>

namespace fps {

using M = ThirdLevelSceneManager;

// What the two pick-up buttons take, 0.1 s after the press.
struct ThirdLevelSceneManager::PickUp {
    // Pointers to members rather than to objects, so the tables can be constants and pick() and
    // take() apply them to whichever director is running.
    Ref<GameObject> M::*item;
    const char* item_name;
    bool M::*taken;
    Ref<GameObject> M::*trigger_cube;
    const char* trigger_cube_name;
    Ref<GameObject> M::*button;
    const char* button_name;
    const char* indicator;  // the registry's copy that points at the item
};

// A background track of the music: the count range in which it fades in, the count at which it
// fades out and 6 s later stops for good, its timers and its start latch (none for track 1, which
// the scene plays by itself).
struct ThirdLevelSceneManager::Track {
    Ref<AudioSource> M::*source;
    const char* source_name;
    float M::*fade_in;
    float M::*fade_out;
    // Null means that fade_track never calls play() for this track and only moves its volume.
    bool M::*start_latch;
    int first_count;
    int last_count;
    // One above last_count in each row of kTracks, so a track's fade-in range and its end count
    // never overlap.
    int end_count;
    // Index into stop_started_, so each row needs a slot of its own from 0 to 2.
    int stop_slot;
    Routine (M::*stop)();
    const char* in_text;
    const char* out_text;
};

namespace {

// Both the target of the fade-ins and the value that full() compares with, so the two must stay
// the same number.
constexpr float kFullVolume = 0.6f;
constexpr float kFadeInSeconds = 12;
// Handed to fade_step as dt * 0.25, where the fade-in hands over dt / 12: for a step of 0.02 s
// that is 0.005 against about 0.0017, so the fade-out timer is given steps three times as large.
constexpr float kFadeOutRate = 0.25f;
constexpr float kFadeOutRestart = 0.6f;
constexpr float kStopDelay = 6;
constexpr float kPickDelay = 0.1f;

const M::PickUp kNotebook{&M::Notebook,          "Notebook",
                          &M::NotebookTaken,     &M::NotebookTriggerCube,
                          "NotebookTriggerCube", &M::NotebookPickButton,
                          "NotebookPickButton",  "TargetIndicator 3(Clone)"};
const M::PickUp kDocuments{&M::Documents,          "Documents",
                           &M::DocumentsTaken,     &M::DocumentsTriggerCube,
                           "DocumentsTriggerCube", &M::DocumentPickButton,
                           "DocumentPickButton",   "TargetIndicator 4(Clone)"};

// The ranges join without a gap: at 8 dead, track 1 meets its end count while track 2 enters its
// range, so one fades out as the other fades in. Wait4, Wait5 and Wait6 pick their rows by index,
// so the order of the rows must match the stop routine named in each.
const std::array<M::Track, 3> kTracks{{
    {&M::AudioSrc1, "AudioSrc1", &M::lerptime, &M::lerptime2, nullptr, 0, 7, 8, 0, &M::Wait4,
     "IncreaseVolume", "DecreaseVolume"},
    {&M::AudioSrc2, "AudioSrc2", &M::lerptime3, &M::lerptime4, &M::DoForOnce2, 8, 14, 15, 1, &M::Wait5,
     "IncreaseVolume2", "DecreaseVolume2"},
    {&M::AudioSrc3, "AudioSrc3", &M::lerptime5, &M::lerptime6, &M::DoForOnce3, 15, 24, 25, 2, &M::Wait6,
     "IncreaseVolume3", "DecreaseVolume3"},
}};

// An exact comparison: at 0.59 a source is not yet full and its fade-in goes on.
bool full(const AudioSource& s) {
    return s.volume() == kFullVolume;
}
bool silent(const AudioSource& s) {
    return s.volume() == 0;
}

void fade_in(AudioSource& s, float& timer, float dt, const char* text) {
    s.set_volume(fade_step(timer, dt / kFadeInSeconds, 0, kFullVolume));
    log_info("{}", text);
}

void fade_out(AudioSource& s, float& timer, float dt, const char* text) {
    s.set_volume(fade_step(timer, dt * kFadeOutRate, kFullVolume, 0));
    log_info("{}", text);
}

// Full: the fade-in starts again from 0; silent: the fade-out starts again from 0.6.
void reset_timers(AudioSource* s, float& fade_in_timer, float& fade_out_timer) {
    // The combat source arrives here unchecked and may be null when the scene left it unset.
    if (!s) return;
    // Resetting at the end of a fade readies the timer for the next one. A fade cut short by an
    // alert resets nothing, so its timer keeps its value until the source is next full or silent.
    if (full(*s)) fade_in_timer = 0;
    if (silent(*s)) fade_out_timer = kFadeOutRestart;
}

}  // namespace

// The loop in Wait3 waits before its first check, so the objectives are first looked at 1 s after
// this.
void ThirdLevelSceneManager::start() {
    start_routine(Wait3());
    DoForOnce = DoForOnce2 = DoForOnce3 = DoForOnce4 = true;
    EnemySawMusic = false;
}

// ---- objectives ---------------------------------------------------------------------------------

Routine ThirdLevelSceneManager::Wait3() {
    for (;;) {
        co_await wait_seconds(1);
        all_dead_step();
        alert_scan();
    }
}

void ThirdLevelSceneManager::all_dead_step() {
    // Equality, not "at least": the total must be exactly the number of deaths that get counted.
    // With the default total of 0 and nobody dead, 0 == 0 holds and the hostage point opens at the
    // first check.
    if (DeadEnemiesNumber != AllEnemiesCountInScene || !DoForOnce) return;
    set_active_if_set(HostageCylinderPoint, true);
    set_active_if_set(Door, false);
    UIController* registry = nullptr;
    if (GameObject* holder =
            get_or_report(*this, UIIndicatorManager, "UIIndicatorManager", "no task indicator is made")) {
        registry = holder->get_component<UIController>();
        if (!registry)
            report_missing_component(*this, "UIIndicatorManager", *holder, "UIController",
                                     "no task indicator is made");
    }
    if (registry) {
        // An item taken before the last soldier died gets no indicator, because take() has already
        // run for it and would not come back to hide one.
        if (!NotebookTaken) registry->AddTargetIndicator3(Notebook.get());
        if (!DocumentsTaken) registry->AddTargetIndicator4(Documents.get());
        GameObject* point = HostageCylinderPoint.get();
        // A point without the rescue component counts as not yet rescued, so its indicator is
        // still added.
        auto* rescue = point ? point->get_component<ThirdLevelHostageCinematicManager>() : nullptr;
        if (!rescue || !rescue->HostageFree) registry->AddTargetIndicator5(point);
    }
    // Cleared even when the registry was missing: the point and the door have been switched by
    // then, and the indicators are not tried again.
    DoForOnce = false;
}

// One living soldier who has spotted the player is enough to raise the alert, and it falls at the
// first scan that finds none. The result goes to EnemySawMusic, which fixed_update reads, so the
// music may follow a sighting up to a second late.
void ThirdLevelSceneManager::alert_scan() {
    bool examined = false;
    bool spotted = false;
    for (GameObject* o : find_all_with_tag(tags::ThirdLevelEnemy)) {
        auto* soldier = o->get_component<ThirdLevelEnemy>();
        if (!soldier) continue;
        examined = true;
        // The health test keeps a soldier killed while his Saw was set from holding the alert up.
        if (soldier->Saw && soldier->EnemyHealth > 0) spotted = true;
    }
    // With no soldier to judge by, the last alert state and the cubes are left as they are.
    if (!examined) return;
    EnemySawMusic = spotted;
    // The cubes are on while nobody has spotted the player. A cube is touched only when its state
    // is wrong: spotted and still active means switch it off, not spotted and inactive means
    // switch it on. An unset cube is passed over without a report.
    for (const Ref<GameObject>* cube : {&StealthCube1, &StealthCube2})
        if (GameObject* c = cube->get(); c && c->active_self() == spotted) c->set_active(!spotted);
}

// ---- pick-ups -----------------------------------------------------------------------------------

void ThirdLevelSceneManager::NotebookPick() {
    // The marker and the sound answer the press at once; the item itself goes 0.1 s later, when
    // Wait reaches take().
    pick(kNotebook);
    start_routine(Wait());
}

void ThirdLevelSceneManager::DocumentsPick() {
    pick(kDocuments);
    start_routine(Wait2());
}

void ThirdLevelSceneManager::pick(const PickUp& item) {
    hide_radar_marker(this->*item.item);
    if (AudioSource* sound =
            get_or_report(*this, ObjectPickupAudioSrc, "ObjectPickupAudioSrc", "the pick-up is silent"))
        sound->play();
}

Routine ThirdLevelSceneManager::Wait() {
    co_await wait_seconds(kPickDelay);
    take(kNotebook);
}

Routine ThirdLevelSceneManager::Wait2() {
    co_await wait_seconds(kPickDelay);
    take(kDocuments);
}

// Each part stands alone: an unset object is reported and the rest still runs, so the taken flag
// is set even if the item could not be hidden.
void ThirdLevelSceneManager::take(const PickUp& item) {
    if (GameObject* o = get_or_report(*this, this->*item.item, item.item_name, "it stays in place"))
        o->set_active(false);
    this->*item.taken = true;
    if (GameObject* cube = get_or_report(*this, this->*item.trigger_cube, item.trigger_cube_name,
                                         "its trigger may still show the button")) {
        // Cleared along with the button, since a trigger that still allowed the pick could bring
        // the button back for an item that is gone.
        if (auto* trigger = cube->get_component<ObjectsPickTrigger>())
            trigger->CanPick = false;
        else
            report_missing_component(*this, item.trigger_cube_name, *cube, "ObjectsPickTrigger",
                                     "its trigger may still show the button");
    }
    if (GameObject* b = get_or_report(*this, this->*item.button, item.button_name, "the button stays up"))
        b->set_active(false);
    // Matters when the item is taken after the all-dead step; before it, that step has not yet
    // added the indicator.
    hide_indicator(item.indicator);
}

// ---- music --------------------------------------------------------------------------------------

void ThirdLevelSceneManager::fixed_update() {
    const float dt = Time::delta_time();
    // Count and alert are read once, so all tracks in this step decide on the same values.
    const int count = DeadEnemiesNumber;
    const bool saw = EnemySawMusic;

    AudioSource* combat = get_or_report(*this, AudioSrcEnemyShoot, "AudioSrcEnemyShoot", "no combat music");
    if (combat) {
        if (saw && !full(*combat)) {
            // play() is called at the first alert only. Later alerts just raise the volume again,
            // and the end of an alert lowers it without stopping the source.
            if (DoForOnce4) {
                combat->play();
                DoForOnce4 = false;
            }
            fade_in(*combat, lerptime7, dt, "IncreaseVolumeEnemyShoot");
        } else if (!saw && !silent(*combat)) {
            fade_out(*combat, lerptime8, dt, "DecreaseVolumeEnemyShoot");
        }
    }

    for (const Track& track : kTracks) fade_track(track, count, saw);

    // Runs after all the fades so that it sees the volumes they have just set: a source that
    // became full in this step has its fade-in timer back at 0 before the next step.
    for (const Track& track : kTracks)
        reset_timers((this->*track.source).get(), this->*track.fade_in, this->*track.fade_out);
    reset_timers(combat, lerptime7, lerptime8);
}

void ThirdLevelSceneManager::fade_track(const Track& track, int count, bool saw) {
    const float dt = Time::delta_time();
    if (AudioSource* s =
            get_or_report(*this, this->*track.source, track.source_name, "that track is not played")) {
        // The two conditions exclude each other: this one needs a count inside the range and no
        // alert, the one below the end count or an alert. At 10 dead, track 2 fades in; a sighting
        // turns it to fading out, and once the alert falls it fades in again without a new play().
        if (!full(*s) && count >= track.first_count && count <= track.last_count && !saw) {
            if (track.start_latch && this->*track.start_latch) {
                s->play();
                this->*track.start_latch = false;
            }
            fade_in(*s, this->*track.fade_in, dt, track.in_text);
        }
        if (!silent(*s) && (count == track.end_count || saw))
            fade_out(*s, this->*track.fade_out, dt, track.out_text);
    }
    // Outside the source check, so the stop is scheduled even for an unset source. The count can
    // stay at the end value for many steps, and the flag keeps each of them from starting another
    // stop.
    if (count == track.end_count && !stop_started_[track.stop_slot]) {
        stop_started_[track.stop_slot] = true;
        start_routine((this->*track.stop)());
    }
}

// Stops the source whatever volume the fade has reached. An unset source passes without a report
// here, as fade_track already reports it.
void ThirdLevelSceneManager::stop_track(const Track& track) {
    if (AudioSource* s = (this->*track.source).get()) {
        s->stop();
        s->set_enabled(false);
    }
}

Routine ThirdLevelSceneManager::Wait4() {
    co_await wait_seconds(kStopDelay);
    stop_track(kTracks[0]);
}

Routine ThirdLevelSceneManager::Wait5() {
    co_await wait_seconds(kStopDelay);
    stop_track(kTracks[1]);
}

Routine ThirdLevelSceneManager::Wait6() {
    co_await wait_seconds(kStopDelay);
    stop_track(kTracks[2]);
}

// ---- registration and content -------------------------------------------------------------------

void ThirdLevelSceneManager::reflect(TypeBuilder<ThirdLevelSceneManager>& t) {
    FPS_FIELD(t, Notebook);
    FPS_FIELD(t, Documents);
    FPS_FIELD(t, NotebookTaken);
    FPS_FIELD(t, DocumentsTaken);
    FPS_FIELD(t, NotebookTriggerCube);
    FPS_FIELD(t, DocumentsTriggerCube);
    FPS_FIELD(t, NotebookPickButton);
    FPS_FIELD(t, DocumentPickButton);
    FPS_FIELD(t, UIIndicatorManager);
    FPS_FIELD(t, HostageCylinderPoint);
    FPS_FIELD(t, DeadEnemiesNumber);
    FPS_FIELD(t, AllEnemiesCountInScene);
    FPS_FIELD(t, Door);
    FPS_FIELD(t, ObjectPickupAudioSrc);
    FPS_FIELD(t, AudioSrc1);
    FPS_FIELD(t, AudioSrc2);
    FPS_FIELD(t, AudioSrc3);
    FPS_FIELD(t, AudioSrcEnemyShoot);
    FPS_FIELD(t, lerptime);
    FPS_FIELD(t, lerptime2);
    FPS_FIELD(t, lerptime3);
    FPS_FIELD(t, lerptime4);
    FPS_FIELD(t, lerptime5);
    FPS_FIELD(t, lerptime6);
    FPS_FIELD(t, lerptime7);
    FPS_FIELD(t, lerptime8);
    FPS_FIELD(t, EnemySawMusic);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, DoForOnce3);
    FPS_FIELD(t, DoForOnce4);
    FPS_FIELD(t, StealthCube1);
    FPS_FIELD(t, StealthCube2);
    FPS_METHOD(t, NotebookPick);
    FPS_METHOD(t, DocumentsPick);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
}
FPS_REGISTER_COMPONENT(ThirdLevelSceneManager)

namespace {

// The all-dead step tests the count for equality: a scene whose setting is not the number of
// soldiers that report to this director never opens the hostage point.
void check_enemy_count(const GameObject& root, const std::string& file, bool is_scene,
                       std::vector<std::string>& problems) {
    if (!is_scene) return;
    const auto soldiers = root.get_components_in_children<ThirdLevelEnemy>(true);
    const std::string root_path = root.path() + "/";
    for (const ThirdLevelSceneManager* director :
         root.get_components_in_children<ThirdLevelSceneManager>(true)) {
        // Counted afresh for each director, so only the soldiers that point to it are held against
        // its own total. The general is left out: with 25 reporting soldiers and the general, the
        // setting must be 25, not 26.
        int reporting = 0;
        for (const ThirdLevelEnemy* s : soldiers)
            if (!s->IsEnemyGeneral && s->ThirdLevelSceneManagerObj.get() == &director->game_object())
                ++reporting;
        if (reporting != director->AllEnemiesCountInScene)
            problems.push_back(
                fmt::format("{}: {}: ThirdLevelSceneManager.AllEnemiesCountInScene: is {}, but {} "
                            "soldiers other than the general report to this director",
                            file, director->game_object().path().substr(root_path.size()),
                            director->AllEnemiesCountInScene, reporting));
    }
}

// The comma expression yields true after the call, which lets the initializer of a constant
// register the check at start-up.
const bool kEnemyCountCheckAdded = (add_content_check(&check_enemy_count), true);

}  // namespace

}  // namespace fps
