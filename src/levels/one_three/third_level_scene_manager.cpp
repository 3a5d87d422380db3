/*
 * Registers the level's dead-soldier count with the reflection system by name.
 */
#include "levels/one_three/third_level_scene_manager.h"

namespace fps {

void ThirdLevelSceneManager::reflect(TypeBuilder<ThirdLevelSceneManager>& t) {
    FPS_FIELD(t, DeadEnemiesNumber);
}
FPS_REGISTER_COMPONENT(ThirdLevelSceneManager)

}  // namespace fps
