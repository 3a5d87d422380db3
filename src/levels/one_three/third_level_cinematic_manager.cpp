/*
 * Registers the captor's death flag, which start clears and the trigger override sets.
 */
#include "levels/one_three/third_level_cinematic_manager.h"

namespace fps {

void ThirdLevelCinematicManager::reflect(TypeBuilder<ThirdLevelCinematicManager>& t) {
    FPS_FIELD(t, DieCinematicEnemy);
}
FPS_REGISTER_COMPONENT(ThirdLevelCinematicManager)

}  // namespace fps
