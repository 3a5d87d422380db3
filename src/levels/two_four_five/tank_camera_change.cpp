/*
 * Flips Aim on the frame C goes down, then pushes the new value to both view objects and the
 * crosshairs. Nothing is applied before the first press, so the scene's starting states must agree
 * with Aim.
 */
#include "levels/two_four_five/tank_camera_change.h"

#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "progress/progress_display.h"

namespace fps {

void TankCameraChange::update() {
    if (!Input::get_key_down("C")) return;
    Aim = !Aim;
    set_active_if_set(postTank, !Aim);
    set_active_if_set(postCamera, Aim);
    // Switches just the Image components; the three objects' own active states are left alone.
    for (const Ref<GameObject>* crosshair : {&MainCrosshair, &MainCrosshairChild1, &MainCrosshairChild2})
        if (GameObject* holder = crosshair->get())
            if (auto* image = holder->get_component<Image>()) image->set_enabled(!Aim);
    set_active_if_set(AimCrosshair, Aim);
}

void TankCameraChange::reflect(TypeBuilder<TankCameraChange>& t) {
    FPS_FIELD(t, postTank);
    FPS_FIELD(t, postCamera);
    FPS_FIELD(t, Aim);
    FPS_FIELD(t, TankCamera);
    FPS_FIELD(t, MainCrosshair);
    FPS_FIELD(t, MainCrosshairChild1);
    FPS_FIELD(t, MainCrosshairChild2);
    FPS_FIELD(t, AimCrosshair);
}
FPS_REGISTER_COMPONENT(TankCameraChange)

}  // namespace fps
