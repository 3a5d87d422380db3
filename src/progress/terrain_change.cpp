#include "progress/terrain_change.h"

#include "platform/ui/ui.h"
#include "progress/progress_display.h"

namespace fps {

void TerrainChange::update() {
    Toggle* toggle = TerrainChangeToggle.get();
    if (!toggle) {
        if (!reported_)
            log_warning("{}: no TerrainChangeToggle set; the terrains stay as they are", describe());
        reported_ = true;
        return;
    }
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
