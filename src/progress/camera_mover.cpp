/*
 * Turns its own object by the pointer's movement on each update.
 */
#include "progress/camera_mover.h"

#include "platform/ui/input.h"

namespace fps {

namespace {

// Turns the offset from the pivot and the orientation by the same rotation; a pivot at the
// object's own position leaves it in place.
void rotate_around(GameObject& obj, Vec3 pivot, Vec3 axis, float degrees) {
    const Quat q = angle_axis(degrees, axis);
    obj.set_position(pivot + rotate(q, obj.position() - pivot));
    obj.set_rotation(q * obj.rotation());
}

}  // namespace

void CameraMover::awake() {
    // The mover always turns about its own object, whatever the scene put in the field.
    player = &game_object();
}

void CameraMover::update() {
    const float mx = DesktopInput::get_axis("Mouse X");
    const float my = DesktopInput::get_axis("Mouse Y");
    GameObject& self = game_object();
    const Vec3 pivot = player ? player->position() : self.position();
    rotate_around(self, pivot, vec3_down(), mx * sensitivity);
    // The right axis is read after the first turn, so it already includes this frame's sideways
    // movement.
    rotate_around(self, vec3_zero(), self.right(), my * sensitivity);
}

void CameraMover::reflect(TypeBuilder<CameraMover>& t) {
    FPS_FIELD(t, player);
    FPS_FIELD(t, sensitivity);
}
FPS_REGISTER_COMPONENT(CameraMover)

}  // namespace fps
