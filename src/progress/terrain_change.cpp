/*
 * Writes one reading of the toggle to both terrains each frame, so they get opposite states and
 * outside changes to them last a frame at most. Without a toggle neither terrain is touched.
 */
#include "progress/terrain_change.h"

#include "platform/core/missing_ref.h"
#include "platform/ui/ui.h"
#include "progress/progress_display.h"

namespace fps {

void TerrainChange::update() {
    Toggle* toggle =
        get_or_report(*this, TerrainChangeToggle, "TerrainChangeToggle", "the terrains stay as they are");
    if (!toggle) return;
    const bool first = toggle->is_on();
    set_active_if_set(Terrain1, first);
    set_active_if_set(Terrain2, !first);
}

void TerrainChange::reflect(TypeBuilder<TerrainChange>& t) {
    FPS_FIELD(t, Terrain1);
    FPS_FIELD(t, Terrain2);
    FPS_FIELD(t, TerrainChangeToggle);
}
FPS_REGISTER_COMPONENT(TerrainChange)

}  // namespace fps
