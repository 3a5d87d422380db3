/*
 * Sets a dolly cart at the start of a camera path and, if asked, aims its virtual camera at a
 * target, using the components awake found.
 */
#include "combat/camera_cart_controller.h"

#include "platform/core/missing_ref.h"
#include "platform/render/camera_rigs.h"

namespace fps {

// InitDolly relies on both, so this has to run first.
void CameraCartController::awake() {
    cart = get_component<DollyCart>();
    virtualCamera = get_component_in_children<VirtualCamera>(true);
}

void CameraCartController::InitDolly(SmoothPath* dollyTrack, GameObject* target, float speed) {
    DollyCart* c = cart.get();
    if (!c) {
        report_missing_component(*this, "DollyCart", "the camera does not ride the path");
    } else {
        if (speed != 0) c->speed = speed;
        c->path = dollyTrack;
        c->position = 0;
        // Comes after path and position, which it depends on.
        c->place();
    }
    // Without followTarget the template's own look_at stays, and a missing camera goes unreported.
    if (!followTarget) return;
    if (VirtualCamera* v = virtualCamera.get())
        v->look_at = target;
    else
        report_missing_component(*this, "VirtualCamera", "the camera does not look at the target");
}

void CameraCartController::reflect(TypeBuilder<CameraCartController>& t) {
    FPS_FIELD(t, followTarget);
    FPS_FIELD(t, cart);
    FPS_FIELD(t, virtualCamera);
}
FPS_REGISTER_COMPONENT(CameraCartController)

}  // namespace fps
