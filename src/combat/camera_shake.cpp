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
        cam->set_local_position(StartPosition + Random::inside_unit_sphere() * Power);
        Duration -= Time::delta_time() * SlowDownAmount;
    } else {
        ShouldShake = false;
        Duration = InitialDuration;
        cam->set_local_position(StartPosition);
    }
}

void CameraShake::reflect(TypeBuilder<CameraShake>& t) {
    t.field("Power", &CameraShake::Power);
    t.field("Duration", &CameraShake::Duration);
    t.field("SlowDownAmount", &CameraShake::SlowDownAmount);
    t.field("camera", &CameraShake::camera);
    t.field("ShouldShake", &CameraShake::ShouldShake);
    t.field("StartPosition", &CameraShake::StartPosition);
    t.field("InitialDuration", &CameraShake::InitialDuration);
}
FPS_REGISTER_COMPONENT(CameraShake)

}  // namespace fps
