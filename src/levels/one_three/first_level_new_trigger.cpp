/*
 * Latches the player's arrival in PlayerEnter and then switches its own object off, which makes
 * the trigger work once; colliders with other tags leave it armed.
 */
#include "levels/one_three/first_level_new_trigger.h"

#include "platform/physics/physics.h"
#include "progress/tags.h"

namespace fps {

void FirstLevelNewTrigger::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    PlayerEnter = true;
    game_object().set_active(false);
}

void FirstLevelNewTrigger::reflect(TypeBuilder<FirstLevelNewTrigger>& t) {
    FPS_FIELD(t, PlayerEnter);
}
FPS_REGISTER_COMPONENT(FirstLevelNewTrigger)

}  // namespace fps
