/*
 * Lets the tank's hull select an ammunition type on the gun controller when it enters the trigger.
 */
#include "levels/two_four_five/amoo_change_trigger.h"

#include "levels/two_four_five/tags.h"
#include "platform/core/missing_ref.h"
#include "platform/packages/tank_package.h"
#include "platform/physics/physics.h"

namespace fps {

void AmooChangeTrigger::on_trigger_enter(Collider& other) {
    // The tag decides merely whether to act; the gun is then looked up on the PlayerTank
    // reference, since the collider that entered need not be the object carrying the controller.
    if (!other.game_object().compare_tag(tags::PlayerTank)) return;
    GameObject* tank = get_or_report(*this, PlayerTank, "PlayerTank", "the ammunition is not switched");
    if (!tank) return;
    if (auto* gun = tank->get_component<TankGunController>())
        gun->select_ammunition(kAmmunition);
    else
        report_missing_component(*this, "PlayerTank", *tank, "TankGunController",
                                 "the ammunition is not switched");
}

void AmooChangeTrigger::reflect(TypeBuilder<AmooChangeTrigger>& t) {
    FPS_FIELD(t, PlayerTank);
}
FPS_REGISTER_COMPONENT(AmooChangeTrigger)

}  // namespace fps
