/*
 * Records the player's presence from the stay event; repeated writes on later steps are harmless,
 * because the value stored is the same.
 */
#include "levels/one_three/player_trigger_enter_check2.h"

#include "platform/physics/physics.h"
#include "progress/tags.h"

namespace fps {

void PlayerTriggerEnterCheck2::on_trigger_stay(Collider& other) {
    if (other.game_object().compare_tag(tags::Player)) PlayerInsideTrigger = true;
}

void PlayerTriggerEnterCheck2::reflect(TypeBuilder<PlayerTriggerEnterCheck2>& t) {
    FPS_FIELD(t, PlayerInsideTrigger);
}
FPS_REGISTER_COMPONENT(PlayerTriggerEnterCheck2)

}  // namespace fps
