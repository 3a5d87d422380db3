/*
 * Turns its object about the Y axis during a mouse drag, by the sideways movement times RotSpeed
 * in degrees.
 */
#include "menu/menu_guns_rotate.h"

#include "platform/ui/input.h"

#include <numbers>

namespace fps {

void MenuGunsRotate::OnMouseDrag() {
    // The factor converts degrees to radians and reverses the direction: 10 degrees becomes about
    // -0.175.
    const float radians =
        DesktopInput::get_axis("Mouse X") * RotSpeed * (-std::numbers::pi_v<float> / 180.0f);
    GameObject& object = game_object();
    object.set_rotation(glm::angleAxis(radians, Vec3(0, 1, 0)) * object.rotation());
}

void MenuGunsRotate::reflect(TypeBuilder<MenuGunsRotate>& t) {
    FPS_FIELD(t, RotSpeed);
    FPS_METHOD(t, OnMouseDrag);
}
FPS_REGISTER_COMPONENT(MenuGunsRotate)

}  // namespace fps
