#include "progress/ui_arrow_rotate.h"

#include "platform/render/camera.h"

#include <cmath>

namespace fps {

void UIArrowRotate::fixed_update() {
    Camera* cam = Camera::main();
    GameObject* enemy = Enemy.get();
    GameObject* arrow = Arrow.get();
    if (!cam || !enemy || !arrow) return;
    const Vec3 v = cam->world_to_viewport_point(enemy->position());
    if (cam->near_clip_plane > v.z + DistanceZ) {
        arrow->set_active(false);
        return;
    }
    arrow->set_active(true);
    arrow->set_local_euler_angles(Vec3(0, 0, -std::atan2(v.x - 0.5f, v.y - 0.25f) * 57.29578f));
}

void UIArrowRotate::reflect(TypeBuilder<UIArrowRotate>& t) {
    FPS_FIELD(t, Enemy);
    FPS_FIELD(t, Player);
    FPS_FIELD(t, Arrow);
    FPS_FIELD(t, DistanceZ);
}
FPS_REGISTER_COMPONENT(UIArrowRotate)

}  // namespace fps
