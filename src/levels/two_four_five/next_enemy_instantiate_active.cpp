/*
 * Polls the distance to the player in a single routine and, once it is small enough, activates the
 * next group and leaves the loop.
 */
#include "levels/two_four_five/next_enemy_instantiate_active.h"

#include "platform/core/missing_ref.h"

namespace fps {

void NextEnemyInstantiateActive::start() {
    start_routine(Wait());
}

Routine NextEnemyInstantiateActive::Wait() {
    for (;;) {
        co_await wait_seconds(kPollPeriod);
        GameObject* player = get_or_report(*this, Player, "Player", "the gate never opens");
        // Keeps polling, so a player assigned later can still open the gate.
        if (!player) continue;
        PlayerDis = glm::length(game_object().position() - player->position());
        // At 15.1 m another half second passes before the next look; at 15 m the loop ends.
        if (PlayerDis <= kReachDistance) break;
    }
    if (GameObject* next =
            get_or_report(*this, NextInstantiateManager, "NextInstantiateManager", "no next group comes"))
        next->set_active(true);
    // Set even when no next group was found, so whoever reads the flag still learns that the
    // player arrived.
    PlayerReached = true;
}

void NextEnemyInstantiateActive::reflect(TypeBuilder<NextEnemyInstantiateActive>& t) {
    FPS_FIELD(t, CurrentInstantiateManager);
    FPS_FIELD(t, NextInstantiateManager);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, PlayerDis);
    FPS_FIELD(t, PlayerReached);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(NextEnemyInstantiateActive)

}  // namespace fps
