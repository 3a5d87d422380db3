/*
 * Keeps a cover point's free flag and its last visitor, and offers cover_of as the null-tolerant
 * way from an object to that state.
 */
#include "levels/two_four_five/cover_situation_check.h"

#include "levels/two_four_five/tags.h"
#include "platform/physics/physics.h"

namespace fps {

void CoverSituationCheck::start() {
    Empty = true;
}

void CoverSituationCheck::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    // A later soldier replaces the earlier one, and leaving the trigger does not clear the
    // reference.
    if (o.tag() == tags::FifthLevelEnemy) inTriggerObj = &o;
}

CoverSituationCheck* cover_of(const GameObject* point) {
    return point ? point->get_component<CoverSituationCheck>() : nullptr;
}

void CoverSituationCheck::reflect(TypeBuilder<CoverSituationCheck>& t) {
    FPS_FIELD(t, Empty);
    FPS_FIELD(t, inTriggerObj);
}
FPS_REGISTER_COMPONENT(CoverSituationCheck)

}  // namespace fps
