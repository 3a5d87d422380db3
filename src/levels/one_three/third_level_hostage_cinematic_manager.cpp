/*
 * Takes one entry of the player through a chain of routines: Wait holds a black screen, then
 * switches the cinematic on and launches Wait2 and Wait4 side by side; Wait2 ends it and launches
 * Wait3, which clears the last screen and switches this object off. Counted from the entry, the
 * gun drops at 2 + 16 = 18 s, the cinematic ends at 2 + 44 = 46 s and the object goes at 48 s.
 * HostageFree is what the mission board reads.
 */
#include "levels/one_three/third_level_hostage_cinematic_manager.h"

#include "levels/one_three/third_level_switches.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/progress_display.h"
#include "progress/tags.h"

#include <array>

namespace fps {

using H = ThirdLevelHostageCinematicManager;

namespace {

// The whole player object goes off here, not just the view. The three sniper scope effects go off
// and MainPostPro comes on, and neither end table reverses that.
const std::array kCinematicStarts{
    FPS_SWITCH(H, MainPlayer, false),
    FPS_SWITCH(H, CinematicCamera, true),
    FPS_SWITCH(H, PlayerCinematic, true),
    FPS_SWITCH(H, WomanSoldierCinematic, true),
    FPS_SWITCH(H, EnemySoldierCinematic, true),
    FPS_SWITCH(H, EnemySoldierCinematic2, true),
    FPS_SWITCH(H, ShotLists, true),
    FPS_SWITCH(H, MainCanvasPanel, false),
    FPS_SWITCH(H, BlackScreen, true),
    FPS_SWITCH(H, BlackScreen3, false),
    FPS_SWITCH(H, BloodSprite, true),
    FPS_SWITCH(H, SniperScopePostPro1, false),
    FPS_SWITCH(H, SniperScopePostPro2, false),
    FPS_SWITCH(H, SniperScopePostPro3, false),
    FPS_SWITCH(H, MainPostPro, true),
};

// Before the animator swap.
const std::array kCinematicEndsFirst{
    FPS_SWITCH(H, MainPlayer, true),
    FPS_SWITCH(H, CinematicCamera, false),
    FPS_SWITCH(H, PlayerCinematic, false),
};

// After it; the captor of the first shots stays in the scene.
const std::array kCinematicEndsThen{
    FPS_SWITCH(H, EnemySoldierCinematic, true),
    FPS_SWITCH(H, EnemySoldierCinematic2, false),
    FPS_SWITCH(H, ShotLists, false),
    FPS_SWITCH(H, MainCanvasPanel, true),
    FPS_SWITCH(H, BlackScreen, false),
    FPS_SWITCH(H, BlackScreen4, true),
    FPS_SWITCH(H, BloodSprite, false),
};

}  // namespace

void ThirdLevelHostageCinematicManager::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player) || !DoForOnce) return;
    // BlackScreen3 covers the 2 s in Wait; kCinematicStarts takes it down again.
    set_active_if_set(BlackScreen3, true);
    start_routine(Wait());
    // Cleared on the first entry, so a player who steps out and in during those 2 s does not start
    // a second cinematic.
    DoForOnce = false;
    hide_indicator("TargetIndicator 5(Clone)");
    if (auto* marker = get_component<RadarMarker>()) marker->active = false;
}

Routine ThirdLevelHostageCinematicManager::Wait() {
    co_await wait_seconds(2);
    apply_switches<H>(*this, kCinematicStarts);
    start_routine(Wait2());
    start_routine(Wait4());
}

Routine ThirdLevelHostageCinematicManager::Wait4() {
    co_await wait_seconds(16);
    drop_with_gravity(EnemyGun);
}

Routine ThirdLevelHostageCinematicManager::Wait2() {
    co_await wait_seconds(44);
    apply_switches<H>(*this, kCinematicEndsFirst);
    // She is in neither end table and stays in the scene; the new controller replaces the one she
    // played the cinematic with.
    if (GameObject* child =
            get_or_report(*this, WomanSoldierChild, "WomanSoldierChild", "her animator stays")) {
        if (auto* animator = child->get_component<Animator>())
            animator->set_controller(WomanSoldierAnimator);
        else
            report_missing_component(*this, "WomanSoldierChild", *child, "Animator", "her animator stays");
    }
    apply_switches<H>(*this, kCinematicEndsThen);
    // Set before Wait3 switches the object off; the component is not destroyed, so the flag keeps
    // its value.
    HostageFree = true;
    start_routine(Wait3());
}

Routine ThirdLevelHostageCinematicManager::Wait3() {
    co_await wait_seconds(2);
    set_active_if_set(BlackScreen4, false);
    // Comes last, as it switches off the object that carries this routine. Wait4 has ended long
    // before, 16 s against 44 + 2.
    game_object().set_active(false);
}

void ThirdLevelHostageCinematicManager::reflect(TypeBuilder<ThirdLevelHostageCinematicManager>& t) {
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, WomanSoldierCinematic);
    FPS_FIELD(t, EnemySoldierCinematic);
    FPS_FIELD(t, EnemySoldierCinematic2);
    FPS_FIELD(t, WomanSoldierChild);
    FPS_FIELD(t, WomanSoldierAnimator);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, ShotLists);
    FPS_FIELD(t, MainPlayer);
    FPS_FIELD(t, MainCanvasPanel);
    FPS_FIELD(t, BlackScreen);
    FPS_FIELD(t, BlackScreen3);
    FPS_FIELD(t, BlackScreen4);
    FPS_FIELD(t, BloodSprite);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, SniperScopePostPro1);
    FPS_FIELD(t, SniperScopePostPro2);
    FPS_FIELD(t, SniperScopePostPro3);
    FPS_FIELD(t, EnemyGun);
    FPS_FIELD(t, DoForOnce);
    FPS_FIELD(t, HostageFree);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
}
FPS_REGISTER_COMPONENT(ThirdLevelHostageCinematicManager)

}  // namespace fps
