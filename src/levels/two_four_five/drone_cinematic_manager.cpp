#include "levels/two_four_five/drone_cinematic_manager.h"

namespace fps {

void DroneCinematicManager::reflect(TypeBuilder<DroneCinematicManager>& t) {
    FPS_FIELD(t, DeadEnemies);
}
FPS_REGISTER_COMPONENT(DroneCinematicManager)

}  // namespace fps
