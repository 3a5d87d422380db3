#include "levels/one_three/first_level_new_enemies_respawn.h"

#include "progress/progress_display.h"

namespace fps {

void FirstLevelNewEnemiesRespawn::start() {
    set_active_if_set(Enemies, false);
    start_routine(EnemiesActiveDelay());
}

Routine FirstLevelNewEnemiesRespawn::EnemiesActiveDelay() {
    co_await wait_seconds(27);
    set_active_if_set(Enemies, true);
}

void FirstLevelNewEnemiesRespawn::reflect(TypeBuilder<FirstLevelNewEnemiesRespawn>& t) {
    FPS_FIELD(t, Enemies);
    FPS_ROUTINE(t, EnemiesActiveDelay);
}
FPS_REGISTER_COMPONENT(FirstLevelNewEnemiesRespawn)

}  // namespace fps
