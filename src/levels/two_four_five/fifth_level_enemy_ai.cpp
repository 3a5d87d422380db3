#include "levels/two_four_five/fifth_level_enemy_ai.h"

namespace fps {

void FifthLevelEnemyAI::reflect(TypeBuilder<FifthLevelEnemyAI>& t) {
    t.field("EnemyHealth", &FifthLevelEnemyAI::EnemyHealth);
}
FPS_REGISTER_COMPONENT(FifthLevelEnemyAI)

}  // namespace fps
