/*
 * Follows the missile count of the `DroneController` found on `DroneFirePlace` and only reads it.
 * A key press plays the animation and closes `CanMissleReloadAnimation`, which `Wait` opens again.
 * Without a controller the step ends early, after a report.
 */
#include "levels/two_four_five/drone_missle_reload.h"

#include "levels/two_four_five/drone_controller.h"
#include "platform/core/missing_ref.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace fps {

void DroneMissleReload::start() {
    CanMissleReloadAnimation = true;
}

void DroneMissleReload::fixed_update() {
    static constexpr const char* kSkipped = "the indicator counts no missiles";
    GameObject* holder = get_or_report(*this, DroneFirePlace, "DroneFirePlace", kSkipped);
    const DroneController* drone = holder ? holder->get_component<DroneController>() : nullptr;
    if (holder && !drone)
        report_missing_component(*this, "DroneFirePlace", *holder, "DroneController", kSkipped);
    if (!drone) return;
    // With 2 missiles left the animation plays; with 1 it does not, since no further missile is
    // left to reload.
    if (Input::get_key_down("X") && CanMissleReloadAnimation &&
        drone->RemainMisslesNumber >= kMissilesToPlay) {
        play_drone_reload_animation(game_object());
        CanMissleReloadAnimation = false;
        start_routine("Wait");
    }
    if (drone->RemainMisslesNumber == 0) {
        // Repeated on each step while the count is 0, so the image stays empty.
        if (GameObject* indicator = MissleCoolDownImage.get())
            if (auto* image = indicator->get_component<Image>()) image->set_fill_amount(0);
    }
}

Routine DroneMissleReload::Wait() {
    // The rest is this component's own field, independent of the controller's `kMissileCooldown`.
    co_await wait_seconds(CoolDowntime);
    CanMissleReloadAnimation = true;
}

void DroneMissleReload::reflect(TypeBuilder<DroneMissleReload>& t) {
    FPS_FIELD(t, CanMissleReloadAnimation);
    FPS_FIELD(t, CoolDowntime);
    FPS_FIELD(t, DroneFirePlace);
    FPS_FIELD(t, MissleCoolDownImage);
    FPS_ROUTINE(t, Wait);
}
FPS_REGISTER_COMPONENT(DroneMissleReload)

}  // namespace fps
