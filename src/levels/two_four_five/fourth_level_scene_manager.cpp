/*
 * Polls the health of both jets each frame and turns each fall into a chain of timed switches read
 * from the table kCut. update drops a latch and starts the first step; cut_step waits, then
 * apply_cut_step works through the row and starts the next one. The drain runs beside this on two
 * flags: CanHitEnemy is dropped at a fall and set again by the step Wait4, while CanHitEnemy2 is
 * dropped by each tick and set again by Wait7.
 */
#include "levels/two_four_five/fourth_level_scene_manager.h"

#include "combat/fps_character_controller.h"
#include "combat/tags.h"
#include "levels/two_four_five/fourth_level_enemy_aircraft.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "progress/bar_refresh.h"
#include "progress/end_lose_menu.h"
#include "progress/progress_display.h"
#include "progress/story_win.h"

#include <array>

namespace fps {

namespace {

using M = FourthLevelSceneManager;
using Step = M::CutStep;

constexpr float kDrainPeriod = 0.75f;

// What a timed step of a cut switches, in the order it does so.
enum class Do {
    None,
    On,                  // `object` on
    Off,                 // `object` off
    PlayerViewOn,        // the camera and the audio listener under MainPlayer on
    PlayerViewOff,       // ... off
    BlackScreenFade,     // the animator of BlackScreenImage1 on: its fade plays
    ClearUnusedLatches,  // Can_Wait2 and Can_Wait3 cleared
    ResumeDrain,         // CanHitEnemy set
    Win,                 // the shared win sequence, MainPlayerCanvas off with it
};

// `object` is read only for On and Off, and those entries must name a member: apply_cut_step goes
// through the pointer without a null test.
struct Switch {
    Do what = Do::None;
    Ref<GameObject> M::*object = nullptr;
};

// Switches run from left to right, and the unused places of the eight stay None. `next` counts
// only when has_next is true; a last step just names itself there.
struct CutRow {
    Step step;
    float wait;  // scaled seconds after the step was started
    std::array<Switch, 8> switches;
    bool has_next;
    Step next;
};

// The two cuts. Wait starts at the first jet's fall (t1), Wait5 at the second's (t2).
const std::array<CutRow, 7> kCut{{
    {Step::Wait, 1, {{{Do::BlackScreenFade}, {Do::ClearUnusedLatches}}}, true, Step::Wait2},
    {Step::Wait2,
     2,
     {{{Do::PlayerViewOff},
       {Do::On, &M::CinematicCamera},
       {Do::Off, &M::ShotList1},
       {Do::On, &M::ShotList2},
       {Do::Off, &M::BlackScreenImage1},
       {Do::On, &M::BlackScreenImage2},
       {Do::On, &M::Su27_2}}},
     true,
     Step::Wait3},
    {Step::Wait3,
     26,
     {{{Do::Off, &M::CinematicCamera},
       {Do::Off, &M::ShotList2},
       {Do::On, &M::ShotList3},
       {Do::PlayerViewOn}}},
     true,
     Step::Wait4},
    {Step::Wait4, 0.5f, {{{Do::On, &M::MainPlayerCanvas}, {Do::ResumeDrain}}}, false, Step::Wait4},
    {Step::Wait5, 1, {{{Do::Off, &M::MainPlayerCanvas}, {Do::On, &M::BlackScreenImage1}}}, true, Step::Wait6},
    {Step::Wait6,
     2,
     {{{Do::PlayerViewOff},
       {Do::On, &M::CinematicCamera},
       {Do::Off, &M::BlackScreenImage1},
       {Do::Off, &M::ShotList3},
       {Do::On, &M::ShotList4}}},
     true,
     Step::Wait8},
    {Step::Wait8, 37, {{{Do::Win}}}, false, Step::Wait8},
}};

// The enum value is the index, so the rows of kCut must keep the order of CutStep: Wait5 has the
// value 4 and picks the fifth row.
const CutRow& row_of(Step step) {
    return kCut[static_cast<size_t>(step)];
}

}  // namespace

// These flags are registered fields, but any stored value is overwritten here, so the level begins
// with the drain on and both falls still to come.
void FourthLevelSceneManager::start() {
    CanHitEnemy = true;
    CanHitEnemy2 = true;
    Can_Wait1 = true;
    Can_Wait2 = true;
    Can_Wait3 = true;
    Can_Wait5 = true;
}

void FourthLevelSceneManager::update() {
    // The tick comes before the fall tests, so the frame that notices a fall can still cost the
    // player one point.
    if (CanHitEnemy && CanHitEnemy2) drain_tick();

    // A fallen jet's health stays at 0 or less, so the latch must drop in the same frame, or every
    // later update would start another cut.
    if (Can_Wait1 && jet_health(Su27, "Su27") <= 0) {
        set_active_if_set(MainPlayerCanvas, false);
        CanHitEnemy = false;
        Can_Wait1 = false;
        start_routine(Wait());
    }
    // This jet is polled from the first frame, not only after the first cut. The player's canvas
    // goes off one second later, in the row Wait5.
    if (Can_Wait5 && jet_health(Su27_2, "Su27_2") <= 0) {
        Can_Wait5 = false;
        start_routine(Wait5());
        CanHitEnemy = false;
    }
}

// The jet's hits left; a jet the scene does not set (or that has no aircraft component) never
// falls, and says so once.
int FourthLevelSceneManager::jet_health(const Ref<GameObject>& jet, const char* field) const {
    static constexpr const char* kSkipped = "that jet never falls";
    GameObject* object = get_or_report(*this, jet, field, kSkipped);
    // 1 fails the test for 0 or less in update, so the jet counts as still flying.
    if (!object) return 1;
    if (auto* aircraft = object->get_component<FourthLevelEnemyAircraft>()) return aircraft->Su27_Health;
    report_missing_component(*this, field, *object, "FourthLevelEnemyAircraft", kSkipped);
    return 1;
}

// A tick drops CanHitEnemy2 whether or not vitals were found, so the pacing stays the same. The
// first tick is immediate: ticks near 0, 0.75, 1.5 and 2.25 s cost four points before the third
// second is over.
void FourthLevelSceneManager::drain_tick() {
    static constexpr const char* kSkipped = "the jet drain hurts nobody";
    GameObject* holder = get_or_report(*this, EndLoseManager, "EndLoseManager", kSkipped);
    EndLoseMenu* vitals = holder ? holder->get_component<EndLoseMenu>() : nullptr;
    if (vitals) {
        vitals->Player_Health -= 1;
        // The bar keeps following the health for the rest of the scene once the drain began.
        start_bar_refresh(*vitals, "Calu_Health");
    } else if (holder) {
        report_missing_component(*this, "EndLoseManager", *holder, "EndLoseMenu", kSkipped);
    }
    // The overlay is looked up by tag on each tick, which replaces what the field held; if none is
    // found, only the tint is skipped.
    BloodScreen = find_with_tag(tags::BloodScreen);
    if (BloodScreen) {
        if (Image* img = BloodScreen->get_component<Image>()) img->color.a += BloodScreenHitAmount;
    }
    CanHitEnemy2 = false;
    start_routine(Wait7());
}

// This wait runs on through a cut, so CanHitEnemy2 is set long before Wait4 sets CanHitEnemy, and
// the drain resumes at the next update.
Routine FourthLevelSceneManager::Wait7() {
    co_await wait_seconds(kDrainPeriod);
    CanHitEnemy2 = true;
}

// update starts only Wait and Wait5 of these routines; the later steps are chained by
// apply_cut_step, which calls cut_step directly.
Routine FourthLevelSceneManager::Wait() {
    return cut_step(Step::Wait);
}
Routine FourthLevelSceneManager::Wait2() {
    return cut_step(Step::Wait2);
}
Routine FourthLevelSceneManager::Wait3() {
    return cut_step(Step::Wait3);
}
Routine FourthLevelSceneManager::Wait4() {
    return cut_step(Step::Wait4);
}
Routine FourthLevelSceneManager::Wait5() {
    return cut_step(Step::Wait5);
}
Routine FourthLevelSceneManager::Wait6() {
    return cut_step(Step::Wait6);
}
Routine FourthLevelSceneManager::Wait8() {
    return cut_step(Step::Wait8);
}

// Each wait begins after the step before it has switched, so the waits add up: 1 + 2 + 26 + 0.5 =
// 29.5 s for the first cut and 1 + 2 + 37 = 40 s for the second.
Routine FourthLevelSceneManager::cut_step(Step step) {
    co_await wait_seconds(row_of(step).wait);
    apply_cut_step(step);
}

void FourthLevelSceneManager::apply_cut_step(Step step) {
    const CutRow& row = row_of(step);
    for (const Switch& s : row.switches) {
        switch (s.what) {
            case Do::None:
                break;
            case Do::On:
            case Do::Off:
                set_active_if_set(this->*s.object, s.what == Do::On);
                break;
            case Do::PlayerViewOn:
            case Do::PlayerViewOff:
                switch_player_view(s.what == Do::PlayerViewOn);
                break;
            case Do::BlackScreenFade:
                if (GameObject* black = BlackScreenImage1.get()) {
                    if (auto* fade = black->get_component<Animator>()) fade->set_enabled(true);
                }
                break;
            case Do::ClearUnusedLatches:
                Can_Wait2 = false;
                Can_Wait3 = false;
                break;
            case Do::ResumeDrain:
                CanHitEnemy = true;
                break;
            case Do::Win:
                run_story_win(*this, {MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinManager},
                              [this] { set_active_if_set(MainPlayerCanvas, false); });
                break;
        }
    }
    if (row.has_next) start_routine(cut_step(row.next));
}

// Only the two components change; the player object itself stays as it is. Rows that swap views
// turn one view off before the other on, so a step does not leave both running between its
// switches.
void FourthLevelSceneManager::switch_player_view(bool on) {
    GameObject* player = get_or_report(*this, MainPlayer, "MainPlayer", "the player's view is not switched");
    if (!player) return;
    if (auto* camera = player->get_component_in_children<Camera>(true)) camera->set_enabled(on);
    if (auto* listener = player->get_component_in_children<AudioListener>(true)) listener->set_enabled(on);
}

void FourthLevelSceneManager::reflect(TypeBuilder<FourthLevelSceneManager>& t) {
    t.may_look_up_tag(tags::BloodScreen);
    FPS_FIELD(t, ShotList1);
    FPS_FIELD(t, ShotList2);
    FPS_FIELD(t, ShotList3);
    FPS_FIELD(t, ShotList4);
    FPS_FIELD(t, MainPlayer);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, Su27);
    FPS_FIELD(t, Su27_2);
    FPS_FIELD(t, BlackScreenImage1);
    FPS_FIELD(t, BlackScreenImage2);
    FPS_FIELD(t, BlackScreenImage3);
    FPS_FIELD(t, MainPlayerCanvas);
    FPS_FIELD(t, Can_Wait1);
    FPS_FIELD(t, Can_Wait2);
    FPS_FIELD(t, Can_Wait3);
    FPS_FIELD(t, Can_Wait5);
    FPS_FIELD(t, FPSCC);
    FPS_FIELD(t, CanHitEnemy);
    FPS_FIELD(t, CanHitEnemy2);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, WinCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, EndWinManager);
    FPS_FIELD(t, EndLoseManager);
    FPS_FIELD(t, EndLoseHealthManager);
    FPS_FIELD(t, BloodScreen);
    FPS_FIELD(t, BloodScreenHitAmount);
    FPS_FIELD(t, ADManager);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, Wait7);
    FPS_ROUTINE(t, Wait8);
}
FPS_REGISTER_COMPONENT(FourthLevelSceneManager)

}  // namespace fps
