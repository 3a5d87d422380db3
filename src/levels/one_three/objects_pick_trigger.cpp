/*
 * Shows the pick-up button on the player's entry if CanPick holds, and hides it on exit.
 */
#include "levels/one_three/objects_pick_trigger.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "progress/tags.h"

namespace fps {

void ObjectsPickTrigger::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player) || !CanPick) return;
    if (GameObject* b = get_or_report(*this, PickButton, "PickButton", "no pick-up button shows"))
        b->set_active(true);
}

// CanPick isn't asked here, so a button shown before the item was taken still goes away. An unset
// button is passed over, as the entry handler reports it.
void ObjectsPickTrigger::on_trigger_exit(Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    if (GameObject* b = PickButton.get()) b->set_active(false);
}

void ObjectsPickTrigger::reflect(TypeBuilder<ObjectsPickTrigger>& t) {
    FPS_FIELD(t, PickButton);
    FPS_FIELD(t, CanPick);
}
FPS_REGISTER_COMPONENT(ObjectsPickTrigger)

}  // namespace fps
