#pragma once
// Small kill-camera helpers: an animator switch on a soldier, and vector copies with one
// component replaced.

#include "platform/core/core.h"

namespace fps {

class Animator;

class EnemyAnimationController : public Component {
public:
    void awake() override;
    // Switches the animator found on the object at creation off.
    void DisableAnimator();

    static void reflect(TypeBuilder<EnemyAnimationController>& t);

private:
    Ref<Animator> animator_;
};

struct Vector3Extentions {
    static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
    static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
};

}  // namespace fps
