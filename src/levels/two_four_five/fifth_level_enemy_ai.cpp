/*
 * Registers the soldier's health with the reflection system by name.
 */
#include "levels/two_four_five/fifth_level_enemy_ai.h"

namespace fps {

void FifthLevelEnemyAI::reflect(TypeBuilder<FifthLevelEnemyAI>& t) {
    FPS_FIELD(t, EnemyHealth);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemyAI)

}  // namespace fps
