/*
 * Flips Aim on the frame of a press and then writes hands and crosshair from it on every update,
 * so a value of Aim set from elsewhere takes effect as well.
 */
#include "levels/two_four_five/grenade_luncher_controller.h"

#include "platform/ui/input.h"
#include "progress/progress_display.h"

namespace fps {

void GrenadeLuncherController::update() {
    if (Input::get_mouse_button_down(1)) Aim = !Aim;
    if (GameObject* hands = GrenadeLuncher.get())
        hands->set_local_position(Aim ? kAimedPosition : kUnaimedPosition);
    set_active_if_set(Crosshair, !Aim);
}

void GrenadeLuncherController::reflect(TypeBuilder<GrenadeLuncherController>& t) {
    FPS_FIELD(t, Crosshair);
    FPS_FIELD(t, GrenadeLuncher);
    FPS_FIELD(t, Aim);
}
FPS_REGISTER_COMPONENT(GrenadeLuncherController)

}  // namespace fps
