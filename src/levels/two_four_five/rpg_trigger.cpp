/*
 * Each tank shell that enters looks the soldier up by tag afresh and raises its `CanDeath`; other
 * colliders are ignored, and a second shell merely sets the flag again.
 */
#include "levels/two_four_five/rpg_trigger.h"

#include "levels/two_four_five/tags.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "platform/core/find_tagged.h"
#include "platform/physics/physics.h"

namespace fps {

void RPGTrigger::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::TankBullet)) return;
    RpgZan = find_tagged<TankLevelRPGZan>(tags::RPGzan, *this, "the shell kills nobody");
    // Null when the lookup finds no soldier.
    if (TankLevelRPGZan* soldier = RpgZan.get()) soldier->CanDeath = true;
}

void RPGTrigger::reflect(TypeBuilder<RPGTrigger>& t) {
    t.looks_up_tag(tags::RPGzan);
    FPS_FIELD(t, RpgZan);
}
FPS_REGISTER_COMPONENT(RPGTrigger)

}  // namespace fps
