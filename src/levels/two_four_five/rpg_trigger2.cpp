/*
 * The zone reacts to a physical collision, not to a trigger overlap: each tank shell that strikes
 * it looks the soldier up by tag and raises its `CanDeath`.
 */
#include "levels/two_four_five/rpg_trigger2.h"

#include "levels/two_four_five/tags.h"
#include "levels/two_four_five/tank_level_rpg_zan.h"
#include "platform/core/find_tagged.h"
#include "platform/physics/physics.h"

namespace fps {

void RPGTrigger2::on_collision_enter(const Collision& collision) {
    // The object is tested first because its tag is read through it.
    if (!collision.game_object || !collision.game_object->compare_tag(tags::TankBullet)) return;
    RpgZan2 = find_tagged<TankLevelRPGZan>(tags::RPGzan2, *this, "the shell kills nobody");
    if (TankLevelRPGZan* soldier = RpgZan2.get()) soldier->CanDeath = true;
}

void RPGTrigger2::reflect(TypeBuilder<RPGTrigger2>& t) {
    t.looks_up_tag(tags::RPGzan2);
    FPS_FIELD(t, RpgZan2);
}
FPS_REGISTER_COMPONENT(RPGTrigger2)

}  // namespace fps
