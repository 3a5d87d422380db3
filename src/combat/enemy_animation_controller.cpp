/*
 * Looks up the Animator on its own object once, in awake, and lets a caller switch it off later;
 * without one the call does nothing.
 */
#include "combat/enemy_animation_controller.h"

#include "platform/animation/animator.h"

namespace fps {

void EnemyAnimationController::awake() {
    animator_ = get_component<Animator>();
}

void EnemyAnimationController::DisableAnimator() {
    if (Animator* a = animator_.get()) a->set_enabled(false);
}

void EnemyAnimationController::reflect(TypeBuilder<EnemyAnimationController>& t) {
    FPS_METHOD(t, DisableAnimator);
}
FPS_REGISTER_COMPONENT(EnemyAnimationController)

}  // namespace fps
