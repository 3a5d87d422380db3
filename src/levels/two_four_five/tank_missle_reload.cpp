/*
 * Plays the reload animation on a press of the primary button or X, then ignores further presses
 * until the CoolDown routine sets the flag again.
 */
#include "levels/two_four_five/tank_missle_reload.h"

#include "platform/animation/animator.h"
#include "platform/ui/input.h"

namespace fps {

void TankMissleReload::update() {
    if (!(Input::get_mouse_button_down(0) || Input::get_key_down("X")) || !CanMissleReloadAnimation) return;
    if (auto* anim = get_component<Animator>()) {
        anim->play("TankMissleReloadAnimation");
        anim->play("TankMissleReloadAnimation1");
    }
    // Cleared even without an Animator, and before the routine starts, so one press starts one
    // cooldown.
    CanMissleReloadAnimation = false;
    start_routine(CoolDown());
}

Routine TankMissleReload::CoolDown() {
    co_await wait_seconds(CoolDowntime);
    CanMissleReloadAnimation = true;
}

void TankMissleReload::reflect(TypeBuilder<TankMissleReload>& t) {
    FPS_FIELD(t, CanMissleReloadAnimation);
    FPS_FIELD(t, CoolDowntime);
}
FPS_REGISTER_COMPONENT(TankMissleReload)

}  // namespace fps
