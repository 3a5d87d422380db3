/*
 * Ends level three once the general is dead. The trigger handler switches him on, and fixed_update
 * polls his health at each step until it is 0 or below, then starts Wait3 and closes the DoForOnce
 * latch. Wait3 swaps the playing scene for the cinematic and starts five routines side by side,
 * the longest of which leads to the story win. The content check at the end reports a general
 * whose setup would upset the death watch or the count of camp soldiers.
 */
#include "levels/one_three/third_level_last_cinematic_manager.h"

#include "combat/third_level_enemy.h"
#include "levels/one_three/third_level_switches.h"
#include "platform/data/content_check.h"
#include "platform/physics/physics.h"
#include "platform/render/render_state.h"
#include "progress/story_win.h"
#include "progress/tags.h"

#include <array>

namespace fps {

using L = ThirdLevelLastCinematicManager;

namespace {

// Applied by Wait3 in this order. The general gives way to EnemyGeneralCinematic, BlackScreen3, up
// since his death, gives way to BlackScreen, and the three SniperScopePostPro objects go off
// whichever of them was on.
const std::array kCinematicStarts{
    FPS_SWITCH(L, LastCinematic, true),        FPS_SWITCH(L, CinematicCamera, true),
    FPS_SWITCH(L, EnemyGeneral, false),        FPS_SWITCH(L, EnemyGeneralCinematic, true),
    FPS_SWITCH(L, PlayerCinematic, true),      FPS_SWITCH(L, PlayerCinematic2, true),
    FPS_SWITCH(L, ControllerCanvas, false),    FPS_SWITCH(L, BlackScreen, true),
    FPS_SWITCH(L, BlackScreen3, false),        FPS_SWITCH(L, LastCinematicGameobjects, true),
    FPS_SWITCH(L, SniperScopePostPro1, false), FPS_SWITCH(L, SniperScopePostPro2, false),
    FPS_SWITCH(L, SniperScopePostPro3, false),
};

void set_fog_density(float density) {
    RenderSettings::current().fog_density = density;
}

}  // namespace

void ThirdLevelLastCinematicManager::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    if (GameObject* general = get_or_report(*this, EnemyGeneral, "EnemyGeneral", "no general comes"))
        general->set_active(true);
    if (auto* mesh = get_component<MeshFilter>()) mesh->clear_mesh();
    hide_indicator("TargetIndicator 2(Clone)");
}

// The general's health is read through his soldier component, his object on or off.
void ThirdLevelLastCinematicManager::fixed_update() {
    if (!DoForOnce) return;
    GameObject* general =
        get_or_report(*this, EnemyGeneral, "EnemyGeneral", "the general's death is not noticed");
    // DoForOnce is still true on this path and on the one below, so the watch tries again at the
    // next fixed step.
    if (!general) return;
    auto* soldier = general->get_component<ThirdLevelEnemy>();
    if (!soldier) {
        report_missing_component(*this, "EnemyGeneral", *general, "ThirdLevelEnemy",
                                 "the general's death is not noticed");
        return;
    }
    // A health of -15 passes just as 0 does, so a hit larger than what was left still counts as
    // the death.
    if (soldier->EnemyHealth > 0) return;
    // Only the component goes off here; the general's object is left alone until the table in
    // Wait3 switches it off 2 s later.
    soldier->set_enabled(false);
    if (GameObject* black = get_or_report(*this, BlackScreen3, "BlackScreen3", "no black screen is shown"))
        black->set_active(true);
    start_routine(Wait3());
    // The health stays at 0 or below after the death, so without this latch each later fixed step
    // would start another Wait3, and with it another cinematic and another win.
    DoForOnce = false;
}

Routine ThirdLevelLastCinematicManager::Wait3() {
    co_await wait_seconds(2);
    // The player's cameras and listeners go off before the table switches the cinematic camera on,
    // so the two views are not on together.
    set_player_view(Player, false);
    apply_switches<L>(*this, kCinematicStarts);
    if (GameObject* volume =
            get_or_report(*this, MainPostPro, "MainPostPro", "the cinematic keeps the view's look")) {
        // The profile is set before the object is switched on, so the volume comes up with the
        // cinematic's look already in place.
        if (auto* v = volume->get_component<PostProcessVolume>()) v->profile = MainPostProProfile;
        volume->set_active(true);
    }
    // None of the five waits for another: their delays all count from this moment, 2 s after the
    // death was noticed. Wait's 48.5 s therefore ends 50.5 s after it.
    start_routine(Wait());
    start_routine(Wait2());
    start_routine(Wait4());
    start_routine(Wait5());
    start_routine(Wait6());
}

Routine ThirdLevelLastCinematicManager::Wait2() {
    co_await wait_seconds(4);
    drop_with_gravity(EnemyGeneralGun);
}

Routine ThirdLevelLastCinematicManager::Wait4() {
    co_await wait_seconds(22);
    GameObject* o = get_or_report(*this, TerrainObj, "TerrainObj", "the terrain keeps its distances");
    // A missing terrain ends this routine alone; the fog steps and the win still come.
    if (!o) co_return;
    if (auto* terrain = o->get_component<Terrain>()) {
        terrain->tree_billboard_distance = 85;
        terrain->base_map_distance = 120;
        terrain->waving_grass_strength = 1;
        terrain->waving_grass_speed = 1;
        terrain->waving_grass_amount = 0.45f;
    } else {
        report_missing_component(*this, "TerrainObj", *o, "Terrain", "the terrain keeps its distances");
    }
}

Routine ThirdLevelLastCinematicManager::Wait5() {
    co_await wait_seconds(35);
    set_fog_density(0.004f);
}

Routine ThirdLevelLastCinematicManager::Wait6() {
    co_await wait_seconds(38.58f);
    set_fog_density(0.006f);
}

// Has the longest delay of the five, so the gun, the terrain and both fog steps (4, 22, 35 and
// 38.58 s) come before the win sequence.
Routine ThirdLevelLastCinematicManager::Wait() {
    co_await wait_seconds(48.5f);
    run_story_win(*this, StoryWinObjects{MainPostPro, PausePostPro, EndCanvas, WinCanvas, EndWinManager});
}

void ThirdLevelLastCinematicManager::reflect(TypeBuilder<ThirdLevelLastCinematicManager>& t) {
    FPS_FIELD(t, EnemyGeneral);
    FPS_FIELD(t, EnemyGeneralGun);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, LastCinematic);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, EnemyGeneralCinematic);
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, PlayerCinematic2);
    FPS_FIELD(t, LastCinematicGameobjects);
    FPS_FIELD(t, ControllerCanvas);
    FPS_FIELD(t, BlackScreen);
    FPS_FIELD(t, BlackScreen3);
    FPS_FIELD(t, EndWinManager);
    FPS_FIELD(t, EndCanvas);
    FPS_FIELD(t, WinCanvas);
    FPS_FIELD(t, MainPostPro);
    FPS_FIELD(t, PausePostPro);
    FPS_FIELD(t, MainPostProProfile);
    FPS_FIELD(t, SniperScopePostPro1);
    FPS_FIELD(t, SniperScopePostPro2);
    FPS_FIELD(t, SniperScopePostPro3);
    FPS_FIELD(t, TerrainObj);
    FPS_FIELD(t, DoForOnce);
    FPS_ROUTINE(t, Wait);
    FPS_ROUTINE(t, Wait2);
    FPS_ROUTINE(t, Wait3);
    FPS_ROUTINE(t, Wait4);
    FPS_ROUTINE(t, Wait5);
    FPS_ROUTINE(t, Wait6);
}
FPS_REGISTER_COMPONENT(ThirdLevelLastCinematicManager)

namespace {

// The death watch reads the general's health while his object is still off: a general the scene
// gives no health would end the level at the first fixed step.
[[maybe_unused]] const bool kGeneralCheckRegistered = register_content_check<ThirdLevelLastCinematicManager>(
    [](const ThirdLevelLastCinematicManager& m, std::vector<std::string>& broken) {
        const GameObject* general = m.EnemyGeneral.get();
        if (!general) {
            broken.emplace_back("EnemyGeneral: is not set; the level cannot be won");
            return;
        }
        const auto* soldier = general->get_component<ThirdLevelEnemy>();
        // The chain reports the first problem it meets and no more: a general with EnemyHealth 0
        // and IsEnemyGeneral unset gives the health message, and the other one shows once the
        // health is corrected.
        if (!soldier)
            broken.emplace_back("EnemyGeneral: carries no ThirdLevelEnemy");
        else if (soldier->EnemyHealth <= 0)
            broken.emplace_back(
                "EnemyGeneral: the general's EnemyHealth must be above 0, or the last cinematic "
                "starts at the first fixed step");
        else if (!soldier->IsEnemyGeneral)
            broken.emplace_back(
                "EnemyGeneral: the soldier's IsEnemyGeneral must be set, or his death is counted "
                "as a camp soldier's");
    });

}  // namespace

}  // namespace fps
