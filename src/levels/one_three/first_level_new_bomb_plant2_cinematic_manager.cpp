/*
 * Holds the scene changes that the second bomb plant's animation calls by name. The methods share
 * no state and need no order among themselves; each sets a fixed value, so a repeated call changes
 * nothing more.
 */
#include "levels/one_three/first_level_new_bomb_plant2_cinematic_manager.h"

#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"
#include "progress/progress_display.h"

namespace fps {

// The first call serves only to report a missing reference; the second does the switching.
void FirstLevelNewBombPlant2CinematicManager::EnemiesDeactive() {
    if (get_or_report(*this, Enemies, "Enemies", "the soldiers stay")) set_active_if_set(Enemies, false);
}
// Only the density is written, so the fog keeps its mode and colour.
void FirstLevelNewBombPlant2CinematicManager::FogDensity003() {
    RenderSettings::current().fog_density = 0.003f;
}
void FirstLevelNewBombPlant2CinematicManager::FogDensity005() {
    RenderSettings::current().fog_density = 0.005f;
}
void FirstLevelNewBombPlant2CinematicManager::TerrainSettingChange() {
    GameObject* holder = get_or_report(*this, TerrainObj, "TerrainObj", "the terrain keeps its settings");
    // A missing holder gives a null terrain, and the distance is then left alone.
    if (auto* terrain = holder ? holder->get_component<Terrain>() : nullptr) terrain->base_map_distance = 250;
}

void FirstLevelNewBombPlant2CinematicManager::reflect(
    TypeBuilder<FirstLevelNewBombPlant2CinematicManager>& t) {
    FPS_FIELD(t, Enemies);
    FPS_FIELD(t, TerrainObj);
    FPS_METHOD(t, EnemiesDeactive);
    FPS_METHOD(t, FogDensity003);
    FPS_METHOD(t, FogDensity005);
    FPS_METHOD(t, TerrainSettingChange);
}
FPS_REGISTER_COMPONENT(FirstLevelNewBombPlant2CinematicManager)

}  // namespace fps
