/*
 * Runs the timeline as independent routines that switch scene objects through constant tables, so
 * a reference that is not set costs one switch and the rest of its step still happens. The drone
 * phase also raises the tank's health and gives the two radars their targets. From then on the
 * scene is driven by the poll, which reads the kill count, the first spawner's remaining budget
 * and the tank's health. The win ends in `run_story_win`, which gets the pages and a callback for
 * the controls.
 */
#include "levels/two_four_five/second_level_cinematic.h"

#include "levels/two_four_five/fifth_level_enemy_instantiate_manager.h"
#include "levels/two_four_five/player_tank_health.h"
#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "progress/progress_display.h"
#include "progress/story_win.h"

#include <span>

namespace fps {

namespace {

using Self = SecondLevelCinematic;

// One row of a table: which reference of the director to switch, the name to report when it is not
// set, and the state to give it. Nothing ties `field` to `object`, so a renamed member needs its
// string changed by hand.
struct Switch {
    Ref<GameObject> Self::*object;
    const char* field;
    bool on;
};

constexpr Switch kJet[] = {{&Self::F36, "F36", true}};

constexpr Switch kMissileHit[] = {
    {&Self::Explosion1, "Explosion1", true},
    {&Self::Explosion2, "Explosion2", true},
    {&Self::Smoke1, "Smoke1", true},
    {&Self::Missle, "Missle", false},
};

// The drone phase, before its radars turn and after; the health rises first.
constexpr Switch kDronePhase[] = {
    {&Self::Cinematic_Camera, "Cinematic_Camera", false},
    {&Self::DroneCamera, "DroneCamera", true},
    {&Self::TankButtonsCanvas, "TankButtonsCanvas", false},
    {&Self::DroneButtonsCanvas, "DroneButtonsCanvas", true},
    {&Self::DroneHUD, "DroneHUD", true},
    {&Self::TankPostPro, "TankPostPro", false},
    {&Self::DronePostPro, "DronePostPro", true},
    {&Self::Enemy, "Enemy", true},
    {&Self::InstantiateManager, "InstantiateManager", true},
    {&Self::HealthBar, "HealthBar", true},
    {&Self::MainTrackpadCanvas, "MainTrackpadCanvas", false},
    {&Self::MainCanvasController, "MainCanvasController", true},
};
// `Smoke1` came on with the missile's hit at 30 s and goes off here at 42.66 s, so it shows for
// 12.66 s.
constexpr Switch kDronePhaseAfterRadar[] = {
    {&Self::EnemyTanks, "EnemyTanks", false},
    {&Self::Missle_Image, "Missle_Image", false},
    {&Self::SMG_Gun_Image, "SMG_Gun_Image", true},
    {&Self::Smoke1, "Smoke1", false},
};

// Rows take effect in table order. One without an object is reported and skipped.
void apply(Self& self, std::span<const Switch> table) {
    for (const Switch& s : table)
        if (GameObject* o = get_or_report(self, self.*s.object, s.field, "the cinematic does not switch it"))
            o->set_active(s.on);
}

// Null when the reference is not set or its object has no `RadarMap`. Both cases are reported
// here, so callers only have to skip the radar.
RadarMap* radar_on(Self& self, const Ref<GameObject>& holder, const char* field) {
    GameObject* o = get_or_report(self, holder, field, "that radar does not follow the drone phase");
    if (!o) return nullptr;
    RadarMap* radar = o->get_component<RadarMap>();
    if (!radar)
        report_missing_component(self, field, *o, "RadarMap", "that radar does not follow the drone phase");
    return radar;
}

}  // namespace

// The waits run side by side, so each time counts from this call and not from the step before: the
// missile hits 10 s after the jet appears, not 30 s after it.
void SecondLevelCinematic::start() {
    start_routine(JetStep());
    start_routine(MissileHitStep());
    start_routine(DronePhaseStep());
    start_routine(Poll());
}

Routine SecondLevelCinematic::JetStep() {
    co_await wait_seconds(kJetAt);
    apply(*this, kJet);
}

Routine SecondLevelCinematic::MissileHitStep() {
    co_await wait_seconds(kMissileHitAt);
    apply(*this, kMissileHit);
}

Routine SecondLevelCinematic::DronePhaseStep() {
    co_await wait_seconds(kDronePhaseAt);
    if (GameObject* o = get_or_report(*this, PlayerHealthManager, "PlayerHealthManager",
                                      "the tank gets no health for the drone phase")) {
        // The 50 is added to what is left, not set: a tank at 30 goes on with 80. One at 70 gets
        // 120, which the fixed step of `PlayerTankHealth` brings back to 100.
        if (auto* vitals = o->get_component<PlayerTankHealth>())
            vitals->Tank_Health += kDronePhaseHealth;
        else
            report_missing_component(*this, "PlayerHealthManager", *o, "PlayerTankHealth",
                                     "the tank gets no health for the drone phase");
    }
    apply(*this, kDronePhase);
    // The two radars follow different objects: this one the tank's gun, with its distance set to
    // 150, and the one on `MiniMapObj` the drone's camera, with its distance left alone.
    if (RadarMap* radar = radar_on(*this, RadarCanvas, "RadarCanvas")) {
        radar->radar_distance = kRadarDistance;
        radar->target = CinematicTankMainGun;
    }
    apply(*this, kDronePhaseAfterRadar);
    if (RadarMap* radar = radar_on(*this, MiniMapObj, "MiniMapObj")) radar->target = DroneCameraTransform;
    set_active_if_set(F36, false);
}

// The wait comes first, so the first poll is 2 s after the start. The loop has no end of its own
// and also polls during the cinematic, long before the drone phase.
Routine SecondLevelCinematic::Poll() {
    for (;;) {
        co_await wait_seconds(kPollPeriod);
        poll();
    }
}

void SecondLevelCinematic::poll() {
    // Compared with `>=` because several soldiers can die between two polls: the count may go from
    // 23 to 25 and never be seen at 24.
    if (DeadEnemiesNumber >= kKillsToWin) start_routine(WinStep());
    if (GameObject* first = get_or_report(*this, InstantiateManager1, "InstantiateManager1",
                                          "the second spawner never joins")) {
        auto* spawner = first->get_component<CoverSpawner>();
        // The test holds at every later poll too, which just switches the second spawner on again.
        // A first spawner that begins with a budget of 2 or less lets the second join at the first
        // poll.
        if (spawner && spawner->MaxEnemiesCanInstantiate <= kSecondSpawnerBudget)
            set_active_if_set(InstantiateManager2, true);
    }
    glitch();
}

// Above 50 the filter is off and its speed is put back to 10, ready for the next fall. From 50
// down to just above 20 it is only switched on and keeps the speed it has; at 20 or below the
// speed is 16. Health polled at 60, 40 and 15 gives off, on at 10 and on at 16. A rise from 15 to
// 40 keeps 16, since only a poll above 50 resets it.
void SecondLevelCinematic::glitch() {
    GameObject* camera =
        get_or_report(*this, DroneCamera, "DroneCamera", "the drone's picture is never disturbed");
    GameObject* vitals_holder = PlayerHealthManager.get();
    if (!camera || !vitals_holder) return;
    auto* filter = camera->get_component<GlitchFilter>();
    auto* vitals = vitals_holder->get_component<PlayerTankHealth>();
    if (!filter || !vitals) return;
    const float health = vitals->Tank_Health;
    if (health > kGlitchHealth) {
        filter->set_enabled(false);
        filter->interference_speed = kGlitchSpeed;
        filter->max_displacement = kGlitchDisplacement;
    }
    if (health <= kGlitchHealth) filter->set_enabled(true);
    if (health <= kHardGlitchHealth) {
        filter->interference_speed = kHardGlitchSpeed;
        filter->max_displacement = kGlitchDisplacement;
    }
}

Routine SecondLevelCinematic::WinStep() {
    co_await wait_seconds(kWinDelay);
    // The five references share one type and are matched by position, so two swapped ones would
    // still compile. The callback uses `this`, so the director must still exist when it is called.
    run_story_win(*this, {MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinmanager},
                  [this] { set_active_if_set(MainCanvasController, false); });
}

// The times, limits and speeds are constants and not registered, so a scene cannot change them.
void SecondLevelCinematic::reflect(TypeBuilder<SecondLevelCinematic>& t) {
    FPS_FIELD(t, Explosion1);
    FPS_FIELD(t, Explosion2);
    FPS_FIELD(t, Fire1);
    FPS_FIELD(t, Smoke1);
    FPS_FIELD(t, RC_MG_Gun_Manual);
    FPS_FIELD(t, RC_MG_Gun_Automatic);
    FPS_FIELD(t, RC_MG_Gun_Automatic2);
    FPS_FIELD(t, RC_MG_Gun_Automatic3);
    FPS_FIELD(t, RC_MG_Gun_Automatic4);
    FPS_FIELD(t, ShotLists);
    FPS_FIELD(t, Cinematic_Camera);
    FPS_FIELD(t, F36);
    FPS_FIELD(t, Missle);
    FPS_FIELD(t, InstantiateManager);
    FPS_FIELD(t, GunHeatCanvas);
    FPS_FIELD(t, RadarCanvas);
    FPS_FIELD(t, HealthBar);
    FPS_FIELD(t, MainTrackpadCanvas);
    FPS_FIELD(t, TankSMGTrackpadCanvas);
    FPS_FIELD(t, TankSMGRawImageCanvas);
    FPS_FIELD(t, Button_Aim_Tank);
    FPS_FIELD(t, Button_Aim_SMG);
    FPS_FIELD(t, Button_Shoot_Tank);
    FPS_FIELD(t, Button_Shoot_SMG);
    FPS_FIELD(t, MainCanvasController);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, WinCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, PlayerHealthManager);
    FPS_FIELD(t, EnemyTanks);
    FPS_FIELD(t, CinematicTankMainGun);
    FPS_FIELD(t, Missle_Image);
    FPS_FIELD(t, SMG_Gun_Image);
    FPS_FIELD(t, EndWinmanager);
    FPS_FIELD(t, Fader);
    FPS_FIELD(t, DroneCamera);
    FPS_FIELD(t, TankButtonsCanvas);
    FPS_FIELD(t, DroneButtonsCanvas);
    FPS_FIELD(t, DroneHUD);
    FPS_FIELD(t, TankPostPro);
    FPS_FIELD(t, DronePostPro);
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, InstantiateManager1);
    FPS_FIELD(t, InstantiateManager2);
    // Registered like the references, so a value other than 0 in the scene counts as kills already
    // made.
    FPS_FIELD(t, DeadEnemiesNumber);
    FPS_FIELD(t, MiniMapObj);
    FPS_FIELD(t, DroneCameraTransform);
}
FPS_REGISTER_COMPONENT(SecondLevelCinematic)

}  // namespace fps
