/*
 * Jitters a game object on physics steps while a flag is up, drawing on a budget that start saves
 * so that fixed_update can refill it.
 */
#include "combat/camera_shake.h"

#include "platform/core/missing_ref.h"

namespace fps {

void CameraShake::start() {
    if (GameObject* cam = camera.get()) StartPosition = cam->local_position();
    InitialDuration = Duration;
}

void CameraShake::fixed_update() {
    if (!ShouldShake) return;
    GameObject* cam = get_or_report(*this, camera, "camera", "nothing is shaken");
    if (!cam) return;
    if (Duration > 0) {
        // The offset is added to the saved rest position, not to the current one, so successive
        // steps cannot drift away from it.
        cam->set_local_position(StartPosition + Random::inside_unit_sphere() * Power);
        Duration -= Time::delta_time() * SlowDownAmount;
    } else {
        ShouldShake = false;
        Duration = InitialDuration;
        cam->set_local_position(StartPosition);
    }
}

void CameraShake::reflect(TypeBuilder<CameraShake>& t) {
    FPS_FIELD(t, Power);
    FPS_FIELD(t, Duration);
    FPS_FIELD(t, SlowDownAmount);
    FPS_FIELD(t, camera);
    FPS_FIELD(t, ShouldShake);
    FPS_FIELD(t, StartPosition);
    FPS_FIELD(t, InitialDuration);
}
FPS_REGISTER_COMPONENT(CameraShake)

}  // namespace fps
