/*
 * Makes the component and its fields known to the engine by name; it overrides no start or update,
 * so it runs no logic.
 */
#include "tutorial/tutorial_player.h"

#include "platform/animation/animator.h"

namespace fps {

void TutorialPlayer::reflect(TypeBuilder<TutorialPlayer>& t) {
    FPS_FIELD(t, Anim);
    FPS_FIELD(t, ShootDelay);
    FPS_FIELD(t, FirePlace);
    FPS_FIELD(t, MuzzleFlash);
    FPS_FIELD(t, MuzzlePoint);
    FPS_FIELD(t, Bullet);
    FPS_FIELD(t, BulletSpeed);
    FPS_FIELD(t, FirstPersonControllerPlayer);
}
FPS_REGISTER_COMPONENT(TutorialPlayer)

}  // namespace fps
