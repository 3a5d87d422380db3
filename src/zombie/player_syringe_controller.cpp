/*
 * Resets the view once in `start`, then runs the shared walk and sprint step each frame with no
 * animator.
 */
#include "zombie/player_syringe_controller.h"

#include "combat/gun_upgrade_manager.h"
#include "combat/tags.h"
#include "combat/weapon_hands.h"

namespace fps {

void PlayerSyringeController::start() {
    hands::snap_field_of_view(*this, kFieldOfView);
    // A missing manager object or component skips `AimOut` without a report, because the reference
    // is optional.
    if (GameObject* manager_object = GunUpgradeManagerObj.get())
        if (auto* manager = manager_object->get_component<GunUpgradeManager>()) manager->AimOut();
}

void PlayerSyringeController::update() {
    const hands::PlayerParts player = hands::player_parts(FirstPersonControllerPlayer.get());
    // The null animator is deliberate: movement and energy are handled, and no walk or run bools
    // are set.
    hands::walk_and_sprint(nullptr, player.controller, hands::find_run_state(), hands::kRationedRunSpeed);
}

void PlayerSyringeController::reflect(TypeBuilder<PlayerSyringeController>& t) {
    t.may_look_up_tag(tags::SceneManager).may_look_up_tag(tags::EnergyBar);
    FPS_FIELD(t, FirstPersonControllerPlayer);
    FPS_FIELD(t, GunUpgradeManagerObj);
}
FPS_REGISTER_COMPONENT(PlayerSyringeController)

}  // namespace fps
