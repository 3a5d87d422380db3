/*
 * Projects the enemy into the main camera's viewport on each fixed step, then either hides the
 * arrow by depth or shows it and turns it about z.
 */
#include "progress/ui_arrow_rotate.h"

#include "platform/core/missing_ref.h"
#include "platform/render/camera.h"

#include <cmath>

namespace fps {

void UIArrowRotate::fixed_update() {
    static constexpr const char* kSkipped = "the arrow points at nothing";
    GameObject* enemy = get_or_report(*this, Enemy, "Enemy", kSkipped);
    GameObject* arrow = get_or_report(*this, Arrow, "Arrow", kSkipped);
    if (!enemy || !arrow) return;
    Camera* cam = Camera::main();
    if (!cam) return;  // without a main camera the arrow stays as it is
    const Vec3 v = cam->world_to_viewport_point(enemy->position());
    // With a near plane of 0.3 and DistanceZ 5, the arrow hides once the depth falls below -4.7.
    if (cam->near_clip_plane > v.z + DistanceZ) {
        arrow->set_active(false);
        return;
    }
    arrow->set_active(true);
    // The reference point is (0.5, 0.25). An enemy at (1, 0.25) gives atan2(0.5, 0), so -90
    // degrees: the arrow points right.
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
