#pragma once
// Camera-path templates of the kill camera. Each carries a smooth path and a box describing the
// space its camera needs; before a path is used, the template tests whether that space is free.
// The box is read for its centre and size only (keep it disabled or a trigger in the scene, so
// that it blocks nothing itself).

#include "platform/core/core.h"

#include <vector>

namespace fps {

class BoxCollider;
class SmoothPath;

class CameraPathController : public Component {
public:
    Ref<SmoothPath> path;
    Ref<BoxCollider> boxCollider;

    // Whether the space the camera needs is free, seen from `target` turned by `orientation`;
    // `distance` is the length of the flight where the path rides the bullet.
    virtual bool CheckIfPathISClear(GameObject& target, float distance, Quat orientation) = 0;

protected:
    // Each kind registers itself with these fields first (the base is never placed alone).
    template <typename C>
    static void reflect_path(TypeBuilder<C>& t) {
        FPS_FIELD(t, path);
        FPS_FIELD(t, boxCollider);
    }
};

// The flight path: a box swept from the bullet along its forward axis for the flight's length.
// Anything hit on a layer outside `mask` blocks (its name is logged as an error).
class BulletCameraPathController : public CameraPathController {
public:
    int mask = 0;  // layers that never block

    bool CheckIfPathISClear(GameObject& target, float distance, Quat orientation) override;

    static void reflect(TypeBuilder<BulletCameraPathController>& t);
};

// The view of the enemy: a box around the hit body part. An overlapping object whose layer is
// one of `excludedMasks` blocks (its name and "not free" are logged as errors).
class EnemyCameraPathController : public CameraPathController {
public:
    std::vector<int> excludedMasks;

    bool CheckIfPathISClear(GameObject& target, float distance, Quat orientation) override;

    static void reflect(TypeBuilder<EnemyCameraPathController>& t);
};

}  // namespace fps
