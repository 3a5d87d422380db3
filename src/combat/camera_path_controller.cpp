/*
 * Tests whether a camera path has room, either by sweeping its box along the bullet's flight or by
 * overlapping it with the surroundings of the hit object; a path without a box counts as blocked.
 */
#include "combat/camera_path_controller.h"

#include "platform/core/missing_ref.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rigs.h"

#include <algorithm>

namespace fps {

namespace {
constexpr uint32_t kAllLayers = 0xffffffffu;
}

bool BulletCameraPathController::CheckIfPathISClear(GameObject& target, float distance, Quat orientation) {
    BoxCollider* box = get_or_report(*this, boxCollider, "boxCollider", "its path counts as blocked");
    if (!box) return false;
    // The box's centre is read as an offset in the bullet's own axes, and the cast takes half
    // sizes: 2 x 1 x 4 becomes 1 x 0.5 x 2.
    const Vec3 start = target.transform_point(box->center());
    // `mask` is a bit set: the value 4 leaves out layer 2 alone, and 0 tests every layer.
    const auto hit = Physics::box_cast(start, box->size() * 0.5f, target.forward(), orientation, distance,
                                       kAllLayers & ~static_cast<uint32_t>(mask));
    if (!hit) return true;
    log_error("{}", hit->game_object ? hit->game_object->name() : std::string("?"));
    return false;
}

void BulletCameraPathController::reflect(TypeBuilder<BulletCameraPathController>& t) {
    reflect_path(t);
    FPS_FIELD(t, mask);
}
FPS_REGISTER_COMPONENT(BulletCameraPathController)

bool EnemyCameraPathController::CheckIfPathISClear(GameObject& target, float, Quat orientation) {
    BoxCollider* box = get_or_report(*this, boxCollider, "boxCollider", "its path counts as blocked");
    if (!box) return false;
    const auto overlaps =
        Physics::box_overlap(target.position() + box->center(), box->size() * 0.5f, orientation, kAllLayers);
    bool blocked = false;
    // Does not stop at the first blocker, so that each one is named in the log.
    for (Collider* c : overlaps) {
        const int layer = c->game_object().layer();
        // The list holds layer numbers, not bits: {8, 9} blocks on layers 8 and 9, and an empty
        // list never blocks.
        if (std::find(excludedMasks.begin(), excludedMasks.end(), layer) == excludedMasks.end()) continue;
        log_info("{}", c->game_object().name());
        blocked = true;
    }
    if (blocked) log_error("not free");
    return !blocked;
}

void EnemyCameraPathController::reflect(TypeBuilder<EnemyCameraPathController>& t) {
    reflect_path(t);
    FPS_FIELD(t, excludedMasks);
}
FPS_REGISTER_COMPONENT(EnemyCameraPathController)

}  // namespace fps
