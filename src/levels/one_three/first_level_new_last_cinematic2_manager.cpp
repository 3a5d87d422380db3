/*
 * Applies two fixed scene settings, one per parameterless method, and registers both methods by
 * reflection so that they can be called by name.
 */
#include "levels/one_three/first_level_new_last_cinematic2_manager.h"

#include "platform/core/missing_ref.h"
#include "platform/render/render_state.h"

namespace fps {

void FirstLevelNewLastCinematic2Manager::Fog0035Density() {
    // This writes to the current render settings, not to this component, and nothing here puts the
    // earlier density back.
    RenderSettings::current().fog_density = 0.0035f;
}
void FirstLevelNewLastCinematic2Manager::TerrainSettingChange() {
    // An unset TerrainObj is reported, while an object without a Terrain is passed over silently.
    GameObject* holder = get_or_report(*this, TerrainObj, "TerrainObj", "the terrain keeps its settings");
    if (auto* terrain = holder ? holder->get_component<Terrain>() : nullptr) terrain->base_map_distance = 200;
}

void FirstLevelNewLastCinematic2Manager::reflect(TypeBuilder<FirstLevelNewLastCinematic2Manager>& t) {
    FPS_FIELD(t, TerrainObj);
    FPS_METHOD(t, Fog0035Density);
    FPS_METHOD(t, TerrainSettingChange);
}
FPS_REGISTER_COMPONENT(FirstLevelNewLastCinematic2Manager)

}  // namespace fps
