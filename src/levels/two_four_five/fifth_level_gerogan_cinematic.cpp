/*
 * Runs the door breach and the later change to the drone view as two chains of timed steps.
 * Contact with the door trigger holds the player, takes over the view and lets the aim bring up
 * the C4 button; pressing that starts Wait3, which fans out into the breach steps. Meanwhile the
 * physics step watches the hostage-taker's health, and his death starts the second chain at
 * Wait10. Each routine goes through timed_step to run_step, where tables switch the objects and a
 * switch on the index does the rest. breach_started_ and DoForOnce2 keep repeated presses and
 * physics steps from starting a chain twice.
 */
#include "levels/two_four_five/fifth_level_gerogan_cinematic.h"

#include "combat/fps_character_controller.h"
#include "levels/two_four_five/fifth_level_breach_tags.h"
#include "levels/two_four_five/fifth_level_gerogan_enemy.h"
#include "platform/animation/animator.h"
#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rigs.h"
#include "progress/progress_display.h"
#include "progress/tags.h"

#include <algorithm>
#include <span>

namespace fps {

namespace {

using Self = FifthLevelGeroganCinematic;

// Entries only switch objects and never destroy them, because later tables use some of them again:
// MainCanvas goes on in kViewBack, off in kDroneCinematicBegins and on once more in kDroneView.
struct Switch {
    Ref<GameObject> Self::*object;
    const char* field;
    bool on;
};

// One timed step: `at` game seconds after the press (or the death), started by the step that
// runs at `started_at`; its switches before and after what the step does besides.
struct Step {
    const char* name;
    // Both times count from the same origin, the press or the death, and timed_step waits for
    // their difference. Wait5 has 10.8 and 1, so it sleeps 9.8 s once Wait3 has run. When a
    // starting step is moved, started_at has to change in each row it launches, or those rows
    // drift from their stated time.
    float at;
    float started_at;
    // The split exists for order: in Wait9 Cam1 goes off only after the camera brain is disabled,
    // and in Wait11 the scopes go off only after the ramp flag is cleared.
    std::span<const Switch> before;
    std::span<const Switch> after;
};

// ---- the breach ----

constexpr Switch kHandsIn[] = {
    {&Self::GeroganCinematic, "GeroganCinematic", true},
    {&Self::C4AnimatedHands, "C4AnimatedHands", true},
};

constexpr Switch kChargePlaced[] = {
    {&Self::C4Animated, "C4Animated", false},
    {&Self::C4Bomb2, "C4Bomb2", true},
};

// EnemyCinematic, switched on here, carries the FifthLevelGeroganEnemy whose health
// watch_hostage_taker reads. Slow motion follows 0.4 s later, when Wait8 runs at 11.2 s.
constexpr Switch kDoorBlows[] = {
    {&Self::Explosion1, "Explosion1", true},
    {&Self::Explosion2, "Explosion2", true},
    {&Self::ExplosionLight, "ExplosionLight", true},
    {&Self::ExplosionDistortion, "ExplosionDistortion", true},
    {&Self::Door, "Door", false},
    {&Self::C4Bomb2, "C4Bomb2", false},
    {&Self::FriendCinematic, "FriendCinematic", true},
    {&Self::EnemyCinematic, "EnemyCinematic", true},
};

// The two pages have separate tables and steps because a page returns only if it was open at the
// press: C4BombButton starts Wait6 for the rifles and Wait7 for the pistols.
constexpr Switch kRiflesBack[] = {{&Self::RiflesAndSniperRiflesPage, "RiflesAndSniperRiflesPage", true}};
constexpr Switch kPistolsBack[] = {{&Self::PistolsAndSMGsPage, "PistolsAndSMGsPage", true}};

constexpr Switch kViewBack[] = {
    {&Self::MainCanvas, "MainCanvas", true},
};
constexpr Switch kBreachCameraOff[] = {
    {&Self::Cam1, "Cam1", false},
};

// ---- after the hostage-taker's death ----

constexpr Switch kBlackScreen[] = {{&Self::BlackScreenCanvas2, "BlackScreenCanvas2", true}};

// The black screen that Wait10 raised a second earlier drops in the same pass that swaps the
// player for the cinematic objects, so the swap itself is made behind it.
constexpr Switch kDroneCinematicBegins[] = {
    {&Self::DroneCinematic, "DroneCinematic", true},
    {&Self::Player, "Player", false},
    {&Self::CinematicCamera, "CinematicCamera", true},
    {&Self::HelicopterCinematic, "HelicopterCinematic", true},
    {&Self::BlackScreenCanvas2, "BlackScreenCanvas2", false},
    {&Self::MainCanvas, "MainCanvas", false},
    {&Self::PlayerCinematic, "PlayerCinematic", true},
    {&Self::PlayerCrosshair, "PlayerCrosshair", false},
    {&Self::DroneCrosshair, "DroneCrosshair", true},
};
constexpr Switch kScopesOff[] = {
    {&Self::SniperScopePostPro1, "SniperScopePostPro1", false},
    {&Self::SniperScopePostPro2, "SniperScopePostPro2", false},
    {&Self::SniperScopePostPro3, "SniperScopePostPro3", false},
    {&Self::SniperRifleScopes, "SniperRifleScopes", false},
    {&Self::MainPostPro, "MainPostPro", true},
};

// MainCanvas returns with PlayerCanvas off and DroneCanvas on, which gives the HUD its drone form.
// MainPostPro, turned on by kScopesOff 43 s earlier, gives way to DronePostPro.
constexpr Switch kDroneView[] = {
    {&Self::CinematicCamera, "CinematicCamera", false},
    {&Self::Drone, "Drone", true},
    {&Self::HelicopterCinematic, "HelicopterCinematic", false},
    {&Self::MainPostPro, "MainPostPro", false},
    {&Self::DronePostPro, "DronePostPro", true},
    {&Self::MainCanvas, "MainCanvas", true},
    {&Self::PlayerCanvas, "PlayerCanvas", false},
    {&Self::DroneCanvas, "DroneCanvas", true},
    {&Self::DroneHUD, "DroneHUD", true},
    {&Self::DroneManager, "DroneManager", true},
    {&Self::FriendCinematic, "FriendCinematic", false},
    {&Self::PlayerCinematic, "PlayerCinematic", false},
    {&Self::EnemyCinematic, "EnemyCinematic", false},
    {&Self::CinematicEnemy1, "CinematicEnemy1", false},
    {&Self::CinematicEnemy2, "CinematicEnemy2", false},
    {&Self::CinematicEnemy3, "CinematicEnemy3", false},
    {&Self::GunUpgradeManage, "GunUpgradeManage", false},
    {&Self::GunsAndBulletsCanvas, "GunsAndBulletsCanvas", false},
    {&Self::DroneMisslesCanvas, "DroneMisslesCanvas", true},
    {&Self::CrouchedSoldierCanvas, "CrouchedSoldierCanvas", false},
    {&Self::StandingSoldierCanvas, "StandingSoldierCanvas", false},
};

enum StepIndex { kWait3, kWait4, kWait5, kWait6, kWait7, kWait8, kWait9, kWait10, kWait11, kWait12, kWait13 };

// Rows must keep the order of StepIndex, since the index is the only link between a routine and
// its row. They follow the names and not the clock: Wait13 runs 18.05 s after the death, well
// before Wait12 at 47 s.
const Step kSteps[] = {
    {"Wait3", 1, 0, kHandsIn, {}},
    {"Wait4", 4.5f, 1, kChargePlaced, {}},
    {"Wait5", 10.8f, 1, kDoorBlows, {}},
    {"Wait6", 12.2f, 0, kRiflesBack, {}},
    {"Wait7", 12.2f, 0, kPistolsBack, {}},
    {"Wait8", 11.2f, 1, {}, {}},
    {"Wait9", 14, 1, {}, kBreachCameraOff},
    {"Wait10", 3, 0, kBlackScreen, {}},
    {"Wait11", 4, 3, kDroneCinematicBegins, kScopesOff},
    {"Wait12", 47, 4, kDroneView, {}},
    {"Wait13", 18.05f, 4, {}, {}},
};

// Where the player is held at the door of the hostage room.
const Vec3 kDoorHold(413.526f, 261.5f, 836.092f);

// The hostage marker the level's director raised at 17 kills.
constexpr char kHostageMarker[] = "TargetIndicator 6(Clone)";

// The guns are grouped by page so that C4BombButton can put away one page's guns, while
// switch_guns_to_breach walks both groups.
struct GunField {
    Ref<GameObject> Self::*object;
    const char* field;
};
constexpr GunField kRifles[] = {
    {&Self::Rifle1, "Rifle1"}, {&Self::Rifle3, "Rifle3"}, {&Self::SniperRifle, "SniperRifle"}};
constexpr GunField kPistols[] = {
    {&Self::Pistol1, "Pistol1"}, {&Self::Pistol2, "Pistol2"}, {&Self::SMG, "SMG"}};

// Entries take effect in table order. A missing object is reported and passed over, so one gap in
// the scene does not stop the rest of the table.
void apply(Self& self, std::span<const Switch> table) {
    for (const Switch& s : table)
        if (GameObject* o = get_or_report(self, self.*s.object, s.field, "the breach does not switch it"))
            o->set_active(s.on);
}

// door_contact turns the brain on to take the view and Wait9 turns it off to give the view back,
// so the two calls have to stay paired.
void set_brain(Self& self, bool on) {
    GameObject* camera =
        get_or_report(self, self.PlayerCamera, "PlayerCamera", "the breach camera cannot take the view");
    if (!camera) return;
    if (auto* brain = camera->get_component<CameraBrain>())
        brain->set_enabled(on);
    else
        report_missing_component(self, "PlayerCamera", *camera, "CameraBrain",
                                 "the breach camera cannot take the view");
}

// Puts the guns of one page away: "Hide" on each that is on.
void hide_guns(Self& self, std::span<const GunField> guns) {
    for (const GunField& g : guns) {
        // An unset gun is passed over without a report here, unlike in switch_guns_to_breach,
        // which does report it.
        GameObject* gun = (self.*g.object).get();
        if (!gun || !gun->active_in_hierarchy()) continue;
        if (auto* animator = gun->get_component<Animator>())
            animator->set_bool("Hide", true);
        else
            report_missing_component(self, g.field, *gun, "Animator", "the gun is not put away");
    }
}

}  // namespace

void FifthLevelGeroganCinematic::start() {
    // Both flags are set whatever value they held before. With CanPlayCinematic off a contact does
    // not hold the player, and with SendRay off the aim check never runs.
    CanPlayCinematic = true;
    SendRay = true;
}

// ---- at the door ------------------------------------------------------------------------------

void FifthLevelGeroganCinematic::on_trigger_enter(Collider& other) {
    door_contact(other);
}

void FifthLevelGeroganCinematic::on_trigger_stay(Collider& other) {
    door_contact(other);
}

// Enter and stay both land here, so the player is put back at kDoorHold on each contact callback
// until Wait9 disables the trigger, 14 s after the press. Taking the view, showing the charge and
// hiding the marker sit behind DoForOnce and happen on the first contact only, while the aim check
// repeats.
void FifthLevelGeroganCinematic::door_contact(Collider& other) {
    if (other.game_object().compare_tag(tags::Player) && CanPlayCinematic) {
        if (GameObject* joystick =
                get_or_report(*this, JoystickCanvas, "JoystickCanvas", "the movement stick stays on"))
            joystick->set_active(false);
        hold_player();
        if (DoForOnce) {
            set_brain(*this, true);
            if (GameObject* cam = get_or_report(*this, Cam1, "Cam1", "the breach camera stays off"))
                cam->set_active(true);
            hold_player();
            if (GameObject* see_through =
                    get_or_report(*this, C4Transparent, "C4Transparent", "no charge shows at the door"))
                see_through->set_active(true);
            if (GameObject* marker = find_object(kHostageMarker)) marker->set_active(false);
            DoForOnce = false;
        }
        if (SendRay) aim_at_charge_spot();
    }
    // Repeated contacts write the same two values into each gun again, so this call needs no flag
    // of its own.
    switch_guns_to_breach();
}

void FifthLevelGeroganCinematic::hold_player() {
    // This is a local position, so kDoorHold is measured from the player's parent and would shift
    // in the world if that parent moved.
    if (GameObject* p = get_or_report(*this, Player, "Player", "the player is not held at the door"))
        p->set_local_position(kDoorHold);
}

// The C4 button shows while the aim meets the charge spot and hides on anything else; with
// nothing ahead it keeps its state. Once the breach has started the button stays hidden.
void FifthLevelGeroganCinematic::aim_at_charge_spot() {
    // The trigger stays live for a while after the press, so without this check the next contact
    // with the aim on the charge spot would show the button again.
    if (breach_started_) return;
    GameObject* from = get_or_report(*this, Ray_Transform, "Ray_Transform", "the C4 button never shows");
    if (!from) return;
    const auto hit = Physics::raycast(from->position(), from->forward(), kRayLength);
    if (!hit) return;
    if (GameObject* button =
            get_or_report(*this, BombPlantCanvas, "BombPlantCanvas", "the C4 button never shows"))
        button->set_active(hit->collider->game_object().compare_tag(tags::C4));
}

// Every one of the six guns, in hand or not, from here on hits the hostage-taker and the hostage.
void FifthLevelGeroganCinematic::switch_guns_to_breach() {
    for (std::span<const GunField> page :
         {std::span<const GunField>(kRifles), std::span<const GunField>(kPistols)})
        for (const GunField& g : page) {
            GameObject* gun =
                get_or_report(*this, this->*g.object, g.field, "that gun keeps hitting soldiers");
            if (!gun) continue;
            if (auto* c = gun->get_component_in_children<FPSCharacterController>(true)) {
                // The two flags are swapped as a pair, so a gun is not left marked for both parts
                // of the level.
                c->Level_FifthLevel = false;
                c->Level_FifthLevelPart2 = true;
            } else {
                report_missing_component(*this, g.field, *gun, "FPSCharacterController",
                                         "that gun keeps hitting soldiers");
            }
        }
}

// ---- the C4 button ------------------------------------------------------------------------------

void FifthLevelGeroganCinematic::C4BombButton() {
    if (breach_started_) {
        log_info("{}: the breach is already under way; the C4 button does nothing", describe());
        return;
    }
    // Set before any step is started, so a second press returns above and cannot launch a second
    // set of timers.
    breach_started_ = true;
    if (GameObject* button = BombPlantCanvas.get()) button->set_active(false);
    if (GameObject* rifles = RiflesAndSniperRiflesPage.get(); rifles && rifles->active_in_hierarchy()) {
        if (GameObject* c4 = C4Transparent.get()) c4->set_active(false);
        // Wait3 reads this flag a second later and only then closes the page, which leaves the
        // guns that second to react to "Hide". Wait6 is started here and not by Wait3, so its full
        // 12.2 s count from the press. If neither page is open, none is closed and none is brought
        // back.
        RiflesPage = true;
        start_routine(Wait6());
        hide_guns(*this, kRifles);
    }
    if (GameObject* pistols = PistolsAndSMGsPage.get(); pistols && pistols->active_in_hierarchy()) {
        if (GameObject* c4 = C4Transparent.get()) c4->set_active(false);
        PistolsPage = true;
        start_routine(Wait7());
        hide_guns(*this, kPistols);
    }
    // The HUD stays off until Wait9 applies kViewBack, 14 game seconds after the press.
    if (GameObject* hud =
            get_or_report(*this, MainCanvas, "MainCanvas", "the HUD stays on through the breach"))
        hud->set_active(false);
    start_routine(Wait3());
}

// ---- physics steps ----------------------------------------------------------------------------------

void FifthLevelGeroganCinematic::fixed_update() {
    if (CanSlowMotionCinematic) ramp_slow_motion();
    watch_hostage_taker();
}

// Raises the time scale from SlowMotionSpeed towards 1, a little on each physics step while
// CanSlowMotionCinematic is set. The gain is proportional to the current speed and to the fixed
// step, which itself shrinks with the speed, so the ramp begins gently and quickens until it is
// capped at 1.
void FifthLevelGeroganCinematic::ramp_slow_motion() {
    // The floor matters because the growth is multiplicative: a speed of 0 would stay 0 and time
    // would never pick up again.
    float s = std::clamp(SlowMotionSpeed, 0.01f, 1.0f);
    s = std::min(1.0f, s + s * Time::fixed_delta_time() * kRampRate);
    SlowMotionSpeed = s;
    Time::set_time_scale(s, "FifthLevelGeroganCinematic");
    // Scaling the step with time keeps physics updates as frequent on the real clock as at normal
    // speed. At a scale of 0.25 each step covers a quarter of the usual game time.
    Time::set_fixed_delta_time(Time::time_scale() * kNormalFixedStep, "FifthLevelGeroganCinematic");
}

// Polled on each physics step until the health is 0 or lower. DoForOnce2 is cleared before Wait10
// starts, which makes the death start the second chain once even though the health stays at or
// below 0 afterwards.
void FifthLevelGeroganCinematic::watch_hostage_taker() {
    if (!DoForOnce2) return;
    GameObject* holder = EnemyCinematic.get();
    if (!holder) {
        report_missing(*this, "EnemyCinematic", "the hostage-taker's death is never seen");
        return;
    }
    auto* taker = holder->get_component<FifthLevelGeroganEnemy>();
    if (!taker) {
        report_missing_component(*this, "EnemyCinematic", *holder, "FifthLevelGeroganEnemy",
                                 "the hostage-taker's death is never seen");
        return;
    }
    if (taker->EnemyHealth > 0) return;
    DoForOnce2 = false;
    start_routine(Wait10());
}

// ---- timed steps -------------------------------------------------------------------------------------

Routine FifthLevelGeroganCinematic::Wait3() {
    return timed_step(kWait3);
}
Routine FifthLevelGeroganCinematic::Wait4() {
    return timed_step(kWait4);
}
Routine FifthLevelGeroganCinematic::Wait5() {
    return timed_step(kWait5);
}
Routine FifthLevelGeroganCinematic::Wait6() {
    return timed_step(kWait6);
}
Routine FifthLevelGeroganCinematic::Wait7() {
    return timed_step(kWait7);
}
Routine FifthLevelGeroganCinematic::Wait8() {
    return timed_step(kWait8);
}
Routine FifthLevelGeroganCinematic::Wait9() {
    return timed_step(kWait9);
}
Routine FifthLevelGeroganCinematic::Wait10() {
    return timed_step(kWait10);
}
Routine FifthLevelGeroganCinematic::Wait11() {
    return timed_step(kWait11);
}
Routine FifthLevelGeroganCinematic::Wait12() {
    return timed_step(kWait12);
}
Routine FifthLevelGeroganCinematic::Wait13() {
    return timed_step(kWait13);
}

Routine FifthLevelGeroganCinematic::timed_step(int step) {
    const float wait = kSteps[step].at - kSteps[step].started_at;
    // The wait runs on game time, so a step that overlaps the slow motion arrives later on the
    // real clock. Wait9 is due at 14 s and the ramp begins at 11.2 s, so its last 2.8 s are
    // stretched.
    co_await wait_seconds(wait);
    run_step(step);
}

void FifthLevelGeroganCinematic::run_step(int index) {
    const Step& step = kSteps[index];
    apply(*this, step.before);
    switch (index) {
        case kWait3:
            // Only the pages noted at the press are closed, matching the ones Wait6 and Wait7 will
            // reopen.
            if (RiflesPage) set_active_if_set(RiflesAndSniperRiflesPage, false);
            if (PistolsPage) set_active_if_set(PistolsAndSMGsPage, false);
            // These four count from this moment, one second after the press: 3.5 s for Wait4, 9.8
            // s for Wait5, 10.2 s for Wait8 and 13 s for Wait9.
            start_routine(Wait4());
            start_routine(Wait5());
            start_routine(Wait8());
            start_routine(Wait9());
            break;
        case kWait8:
            CanSlowMotionCinematic = true;
            break;
        case kWait9:
            // With the collider disabled no further contact arrives to pull the player back to the
            // door, so control can return together with the view.
            if (auto* trigger = get_component<CapsuleCollider>())
                trigger->set_enabled(false);
            else
                report_missing_component(*this, "CapsuleCollider", "the door keeps holding the player");
            apply(*this, kViewBack);
            set_brain(*this, false);
            break;
        case kWait10:
            start_routine(Wait11());
            break;
        case kWait11:
            // This has to be cleared before normal time is restored below; left set, the next
            // fixed_update would write SlowMotionSpeed over the time scale again.
            CanSlowMotionCinematic = false;
            break;
        case kWait12:
            QualitySettings::current().set_lod_bias(kDroneViewLodBias);
            break;
        case kWait13:
            // Despite its number this step comes before Wait12: the cinematic's bias applies from
            // 18.05 s after the death until the drone view's bias replaces it at 47 s.
            QualitySettings::current().set_lod_bias(kCinematicLodBias);
            break;
        default:
            break;
    }
    apply(*this, step.after);
    // Time is put back to normal even if the ramp had not yet reached 1, so the waits started
    // next, 43 s for Wait12 and 14.05 s for Wait13, begin at full speed.
    if (index == kWait11) {
        Time::set_time_scale(1, "FifthLevelGeroganCinematic");
        Time::set_fixed_delta_time(kNormalFixedStep, "FifthLevelGeroganCinematic");
        start_routine(Wait12());
        start_routine(Wait13());
    }
}

void FifthLevelGeroganCinematic::reflect(TypeBuilder<FifthLevelGeroganCinematic>& t) {
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerCamera);
    FPS_FIELD(t, Ray_Transform);
    FPS_FIELD(t, GeroganCinematic);
    FPS_FIELD(t, Cam1);
    FPS_FIELD(t, C4Transparent);
    FPS_FIELD(t, C4Animated);
    FPS_FIELD(t, C4Bomb2);
    FPS_FIELD(t, C4AnimatedHands);
    FPS_FIELD(t, Explosion1);
    FPS_FIELD(t, Explosion2);
    FPS_FIELD(t, ExplosionLight);
    FPS_FIELD(t, ExplosionDistortion);
    FPS_FIELD(t, Door);
    FPS_FIELD(t, FriendCinematic);
    FPS_FIELD(t, EnemyCinematic);
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, CinematicEnemy1);
    FPS_FIELD(t, CinematicEnemy2);
    FPS_FIELD(t, CinematicEnemy3);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, DroneCinematic);
    FPS_FIELD(t, HelicopterCinematic);
    FPS_FIELD(t, Drone);
    FPS_FIELD(t, DroneManager);
    FPS_FIELD(t, DroneHUD);
    FPS_FIELD(t, DroneCrosshair);
    FPS_FIELD(t, DronePostPro);
    FPS_FIELD(t, DroneCanvas);
    FPS_FIELD(t, DroneMisslesCanvas);
    FPS_FIELD(t, MainCanvas);
    FPS_FIELD(t, PlayerCanvas);
    FPS_FIELD(t, JoystickCanvas);
    FPS_FIELD(t, BombPlantCanvas);
    FPS_FIELD(t, BlackScreenCanvas2);
    FPS_FIELD(t, PlayerCrosshair);
    FPS_FIELD(t, GunsAndBulletsCanvas);
    FPS_FIELD(t, CrouchedSoldierCanvas);
    FPS_FIELD(t, StandingSoldierCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, SniperScopePostPro1);
    FPS_FIELD(t, SniperScopePostPro2);
    FPS_FIELD(t, SniperScopePostPro3);
    FPS_FIELD(t, SniperRifleScopes);
    FPS_FIELD(t, GunUpgradeManage);
    FPS_FIELD(t, RiflesAndSniperRiflesPage);
    FPS_FIELD(t, PistolsAndSMGsPage);
    FPS_FIELD(t, Rifle1);
    FPS_FIELD(t, Rifle3);
    FPS_FIELD(t, SniperRifle);
    FPS_FIELD(t, Pistol1);
    FPS_FIELD(t, Pistol2);
    FPS_FIELD(t, SMG);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, DoForOnce2);
    FPS_FIELD(t, SlowMotionSpeed);
    FPS_FIELD(t, CanSlowMotionCinematic);
    FPS_FIELD(t, RiflesPage);
    FPS_FIELD(t, PistolsPage);
    FPS_FIELD(t, CanPlayCinematic);
    FPS_FIELD(t, SendRay);
    // No call in this class leads to C4BombButton; this entry registers it as the handler for the
    // press.
    FPS_METHOD(t, C4BombButton);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
    FPS_ROUTINE(t, Wait7);
    FPS_ROUTINE(t, Wait8);
    FPS_ROUTINE(t, Wait9);
    FPS_ROUTINE(t, Wait10);
    FPS_ROUTINE(t, Wait11);
    FPS_ROUTINE(t, Wait12);
    FPS_ROUTINE(t, Wait13);
}
FPS_REGISTER_COMPONENT(FifthLevelGeroganCinematic)

}  // namespace fps
