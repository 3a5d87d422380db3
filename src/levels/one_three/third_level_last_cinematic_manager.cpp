/*
 * Polls the general's health on each physics step and, once he is found dead, runs his ending. The
 * latch general_down_ is set before any part of that ending, so later steps return at once and the
 * delayed removal is started a single time.
 */
#include "levels/one_three/third_level_last_cinematic_manager.h"

#include "combat/third_level_enemy.h"
#include "platform/core/missing_ref.h"

namespace fps {

void ThirdLevelLastCinematicManager::fixed_update() {
    if (general_down_) return;
    GameObject* general =
        get_or_report(*this, EnemyGeneral, "EnemyGeneral", "the general's fall is not noticed");
    if (!general) return;
    auto* soldier = general->get_component<ThirdLevelEnemy>();
    if (!soldier || soldier->EnemyHealth > 0) return;
    general_down_ = true;
    soldier->set_enabled(false);
    if (GameObject* black = get_or_report(*this, BlackScreen, "BlackScreen", "no black screen is shown"))
        black->set_active(true);
    start_routine(GeneralDownDelay());
}

Routine ThirdLevelLastCinematicManager::GeneralDownDelay() {
    co_await wait_seconds(2);
    // Looked up again after the wait, because the object may have been destroyed in the meantime.
    if (GameObject* general = EnemyGeneral.get()) general->set_active(false);
}

void ThirdLevelLastCinematicManager::reflect(TypeBuilder<ThirdLevelLastCinematicManager>& t) {
    FPS_FIELD(t, EnemyGeneral);
    FPS_FIELD(t, BlackScreen);
    FPS_ROUTINE(t, GeneralDownDelay);
}
FPS_REGISTER_COMPONENT(ThirdLevelLastCinematicManager)

}  // namespace fps
