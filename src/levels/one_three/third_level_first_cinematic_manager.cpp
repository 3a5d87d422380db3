/*
 * Plays level three's opening as a set of timers that run side by side. start launches five of
 * them at once, so their delays count from the same moment and changing one does not shift the
 * others; CinematicFinishDelay alone launches two more. The timers share the grass, the tree
 * materials and the wind zone, which they set through three small helpers, and the last one to
 * write wins. A missing object is reported or passed over, and the rest of the step still runs.
 */
#include "levels/one_three/third_level_first_cinematic_manager.h"

#include "levels/one_three/third_level_switches.h"
#include "platform/packages/first_person_controller.h"
#include "platform/render/particles.h"
#include "platform/render/render_state.h"
#include "progress/progress_display.h"

#include <array>

namespace fps {

using F = ThirdLevelFirstCinematicManager;

namespace {

constexpr const char* kWindQuality = "_WindQuality";

// BlackScreen4 comes on here to cover the change until kCanvasBack removes it. The two actors in
// kCinematicActorsGone are left out, as they stay 90 s longer.
const std::array kHandOver{
    FPS_SWITCH(F, PlayerCinematic, false),
    FPS_SWITCH(F, EnemyGeneralCinematic, false),
    FPS_SWITCH(F, SceneManagerObj, true),
    FPS_SWITCH(F, BlackScreen, false),
    FPS_SWITCH(F, BlackScreen4, true),
    FPS_SWITCH(F, BlackScreen5, false),
    FPS_SWITCH(F, MissionTasksCylinderObj, true),
};

const std::array kCanvasBack{FPS_SWITCH(F, BlackScreen4, false), FPS_SWITCH(F, MainCanvas, true)};
const std::array kCinematicActorsGone{FPS_SWITCH(F, EnemyCinematic, false),
                                      FPS_SWITCH(F, EnemyCinematic1, false)};

}  // namespace

void ThirdLevelFirstCinematicManager::start() {
    // The strongest waving of the sequence. The wind zone is not touched, so it blows with its
    // scene values until 21 s.
    set_grass(0.85f, 0.85f, 0.85f);
    set_wind_quality(5);
    start_routine(Wait1());
    start_routine(TerrainWindNormalDelay());
    start_routine(CigaretteParticlePauseDelay());
    start_routine(CigaretteParticlePlayDelay());
    start_routine(CinematicFinishDelay());
}

void ThirdLevelFirstCinematicManager::set_grass(float strength, float speed, float amount) {
    GameObject* o = get_or_report(*this, TerrainObj, "TerrainObj", "the grass keeps its waving");
    if (!o) return;
    if (auto* terrain = o->get_component<Terrain>()) {
        terrain->waving_grass_strength = strength;
        terrain->waving_grass_speed = speed;
        terrain->waving_grass_amount = amount;
    } else {
        report_missing_component(*this, "TerrainObj", *o, "Terrain", "the grass keeps its waving");
    }
}

void ThirdLevelFirstCinematicManager::set_wind_quality(float quality) {
    // Set on the two materials and not on single trees, so what is drawn with them changes
    // together. An unset material is skipped without a report.
    for (const AssetRef<Material>* m : {&BranchesMaterialWithWind, &FrondsMaterialWithWind})
        if (Material* material = m->get()) material->set_float(kWindQuality, quality);
}

void ThirdLevelFirstCinematicManager::set_wind(float main, float turbulence) {
    GameObject* o = get_or_report(*this, WindZoneObj, "WindZoneObj", "the wind keeps blowing");
    if (!o) return;
    if (auto* wind = o->get_component<WindZone>()) {
        wind->wind_main = main;
        wind->wind_turbulence = turbulence;
    } else {
        report_missing_component(*this, "WindZoneObj", *o, "WindZone", "the wind keeps blowing");
    }
}

Routine ThirdLevelFirstCinematicManager::Wait1() {
    // The canvas stays active for the first moments of the scene and is hidden only then;
    // MainCanvasActiveDelay brings it back.
    co_await wait_seconds(0.05f);
    set_active_if_set(MainCanvas, false);
}

Routine ThirdLevelFirstCinematicManager::TerrainWindNormalDelay() {
    co_await wait_seconds(13.5f);
    set_grass(0.3f, 0.3f, 0.1f);
}

Routine ThirdLevelFirstCinematicManager::CigaretteParticlePauseDelay() {
    co_await wait_seconds(21);
    if (ParticleSystem* smoke =
            get_or_report(*this, CigaretteParticle, "CigaretteParticle", "the smoke is not paused"))
        smoke->pause();
    // Grass, trees and wind stop in the same step as the smoke, and stand still until
    // CigaretteParticlePlayDelay, 36.5 - 21 = 15.5 s later.
    set_grass(0, 0, 0);
    set_wind_quality(0);
    set_wind(0, 0);
}

// The grass and the wind come back; the smoke stays paused.
Routine ThirdLevelFirstCinematicManager::CigaretteParticlePlayDelay() {
    co_await wait_seconds(36.5f);
    // The calmer grass of 13.5 s returns, not the 0.85 of the opening. The wind gets fixed values,
    // as the ones before the pause were not kept.
    set_grass(0.3f, 0.3f, 0.1f);
    set_wind_quality(5);
    set_wind(1, 1);
}

Routine ThirdLevelFirstCinematicManager::CinematicFinishDelay() {
    co_await wait_seconds(43);
    if (GameObject* content = get_or_report(*this, ThirdLevelFirstCinematic, "ThirdLevelFirstCinematic",
                                            "the cinematic's content stays"))
        destroy(content);
    // Off before the player's view comes on, so that the two cameras are not active together.
    set_active_if_set(CinematicCamera, false);
    if (GameObject* player =
            get_or_report(*this, MainCharacter, "MainCharacter", "the player gets no controls back")) {
        if (auto* controller = player->get_component<FirstPersonController>()) controller->set_enabled(true);
        set_player_view(MainCharacter, true);
    }
    // Outside the player check: the scene director and the board come on even when MainCharacter
    // is unset.
    apply_switches<F>(*this, kHandOver);
    start_routine(MainCanvasActiveDelay());
    start_routine(Wait2());
}

Routine ThirdLevelFirstCinematicManager::MainCanvasActiveDelay() {
    co_await wait_seconds(2);
    apply_switches<F>(*this, kCanvasBack);
}

Routine ThirdLevelFirstCinematicManager::Wait2() {
    co_await wait_seconds(90);
    apply_switches<F>(*this, kCinematicActorsGone);
}

void ThirdLevelFirstCinematicManager::reflect(TypeBuilder<ThirdLevelFirstCinematicManager>& t) {
    FPS_FIELD(t, CigaretteParticle);
    FPS_FIELD(t, TerrainObj);
    FPS_FIELD(t, BranchesMaterialWithWind);
    FPS_FIELD(t, FrondsMaterialWithWind);
    FPS_FIELD(t, WindZoneObj);
    FPS_FIELD(t, ThirdLevelFirstCinematic);
    FPS_FIELD(t, CinematicCamera);
    FPS_FIELD(t, MainCharacter);
    FPS_FIELD(t, MainCanvas);
    FPS_FIELD(t, PlayerCinematic);
    FPS_FIELD(t, EnemyCinematic);
    FPS_FIELD(t, EnemyCinematic1);
    FPS_FIELD(t, EnemyGeneralCinematic);
    FPS_FIELD(t, SceneManagerObj);
    FPS_FIELD(t, BlackScreen);
    FPS_FIELD(t, BlackScreen4);
    FPS_FIELD(t, BlackScreen5);
    FPS_FIELD(t, MissionTasksCylinderObj);
    FPS_ROUTINE(t, Wait1);
    FPS_ROUTINE(t, TerrainWindNormalDelay);
    FPS_ROUTINE(t, CigaretteParticlePauseDelay);
    FPS_ROUTINE(t, CigaretteParticlePlayDelay);
    FPS_ROUTINE(t, CinematicFinishDelay);
    FPS_ROUTINE(t, MainCanvasActiveDelay);
    FPS_ROUTINE(t, Wait2);
}
FPS_REGISTER_COMPONENT(ThirdLevelFirstCinematicManager)

}  // namespace fps
